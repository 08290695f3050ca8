// appicons: draws the 256 x 256 icon of every entry of the more-apps catalogue and of the game
// itself from their "icon" fields, and the sheet's 50 x 50 close image, as PNG files the build
// embeds.
// Usage: appicons CATALOGUE_DIR   (reads apps.json there, writes icons/NN.png, game.png and
// close.png; the committed files live in extension/native/catalogue/)
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/appicons/Motifs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kIconSide = 256;
constexpr int kCloseSide = 50;

bool writePng(cairo_surface_t* surface, const fs::path& file) {
    const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok)
        std::cerr << "appicons: cannot write " << file << "\n";
    return ok;
}

// The flat background: the entry's colour, a lighter band across the top and a darker ground
// strip at the bottom, like the game's panels.
void drawBackground(cairo_t* cr, appicons::Rgb bg) {
    cairo_set_source_rgb(cr, bg.r, bg.g, bg.b);
    cairo_paint(cr);
    cairo_rectangle(cr, 0, 0, kIconSide, 96);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.14);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 214, kIconSide, 42);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.16);
    cairo_fill(cr);
}

// One icon from its "icon" fields (motif, background, foreground); `what` names it in an error.
bool drawIcon(const nlohmann::json& icon, const std::string& what, const fs::path& file) {
    const std::string motif = icon.at("motif");
    const auto bg = appicons::Rgb::parse(icon.at("background"));
    const auto fg = appicons::Rgb::parse(icon.at("foreground"));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kIconSide, kIconSide);
    cairo_t* cr = cairo_create(surface);
    drawBackground(cr, bg);
    const bool known = appicons::drawMotif(cr, motif, bg, fg);
    cairo_destroy(cr);
    if (!known) {
        cairo_surface_destroy(surface);
        std::cerr << "appicons: " << what << " has an unknown motif \"" << motif << "\"\n";
        return false;
    }
    return writePng(surface, file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: appicons CATALOGUE_DIR\n";
        return 2;
    }
    const fs::path dir = argv[1];
    std::ifstream in(dir / "apps.json");
    if (!in) {
        std::cerr << "appicons: cannot read " << dir / "apps.json"
                  << "\n";
        return 1;
    }
    const nlohmann::json doc = nlohmann::json::parse(in);
    const auto& apps = doc.at("apps");
    fs::create_directories(dir / "icons");
    for (std::size_t i = 0; i < apps.size(); ++i) {
        std::string name = std::to_string(i);
        if (name.size() < 2)
            name.insert(name.begin(), '0');
        if (!drawIcon(apps[i].at("icon"), "entry " + name, dir / "icons" / (name + ".png")))
            return 1;
    }
    if (!drawIcon(doc.at("game").at("icon"), "the game", dir / "game.png"))
        return 1;
    cairo_surface_t* close =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCloseSide, kCloseSide);
    cairo_t* cr = cairo_create(close);
    appicons::drawClose(cr);
    cairo_destroy(cr);
    return writePng(close, dir / "close.png") ? 0 : 1;
}
