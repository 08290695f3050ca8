/*
 * Builds contact-sheet PNGs of the game's content. writeSymbolSheets registers the symbol classes,
 * walks the library catalogue and sorts each symbol into lists of Cells, each with its own scale.
 * Clips give one cell per frame and buttons one cell per state. Screens come from a fixed list
 * instead, with the level select, play screen and paused view assembled by hand, and each is
 * flattened by onStage to an 800 x 480 bitmap. writeSheet then flows each list's cells into rows
 * on a fixed-width page and renders them with their names into one PNG.
 */
#include "game/symbols/SymbolSheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "game/symbols/BitmapSymbols.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/content/SymbolLibrary.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/PixelBuffer.h"
#include "runtime/display/RuntimeClasses.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Renderer.h"

namespace {

using rt::content::Symbol;
using rt::content::SymbolKind;
using rt::content::SymbolLibrary;

// Page width in pixels: the renderer is this wide, and a row wraps when the next cell would pass
// this width less one gap.
constexpr double kPageWidth = 1600;
// Spacing between cells and rows and around the page edge; each label is also one gap wider than
// its cell.
constexpr double kGap = 12;
// Height of the name strip under each picture, added to every cell's height.
constexpr double kLabel = 18;

// One picture of the sheet: an object drawn at a scale, with its name under it.
struct Cell {
    std::string label;
    std::shared_ptr<rt::DisplayObject> object;
    // Drawing scale of the object; the cell's size follows from its bounds times this.
    double scale = 1;
};

// A filled rectangle from (0,0) to (w,h), used for the page background and for the panel behind
// each picture.
std::shared_ptr<rt::DisplayObject> box(double w, double h, std::uint32_t colour) {
    auto s = std::make_shared<rt::Sprite>();
    s->graphics().beginFill(colour);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

// A centred text field kLabel high; writeSheet passes the cell width plus one gap and shifts it
// half a gap left, so the name is centred on its cell.
std::shared_ptr<rt::TextField> label(const std::string& text, double width) {
    auto t = std::make_shared<rt::TextField>();
    rt::TextFormat f(std::string("DejaVu Sans"), 11.0, 0x202020u, false);
    f.align = "center";
    t->setDefaultTextFormat(f);
    t->setWidth(width);
    t->setHeight(kLabel);
    t->setText(text);
    return t;
}

// Lays cells out in rows and draws them into one PNG.
std::filesystem::path writeSheet(const std::filesystem::path& file,
                                 const std::vector<Cell>& cells) {
    // A cell with its place: bounds measured in the object's own space, x and y the cell's
    // top-left on the page, w and h the cell size including the name strip.
    struct Placed {
        const Cell* cell;
        rt::Rectangle bounds;
        double x, y, w, h;
    };
    std::vector<Placed> placed;
    // Cursor that flows cells left to right; rowHeight is the tallest cell so far in the current
    // row and sets where the next row starts.
    double x = kGap, y = kGap, rowHeight = 0;
    for (const Cell& c : cells) {
        // Bounds in the object's own coordinates, so x and y are negative when content lies left
        // of or above its origin.
        rt::Rectangle b = c.object->getBounds(c.object.get());
        // An empty object still gets an 8 x 8 cell, so its name shows.
        if (b.width <= 0 || b.height <= 0)
            b = rt::Rectangle(0, 0, 8, 8);
        // Cells are at least 90 wide to leave room for their names. Example: bounds 40 x 30 at
        // scale 2 give w = max(80, 90) = 90 and h = 60 + 18 = 78.
        double w = std::max(std::ceil(b.width * c.scale), 90.0),
               h = std::ceil(b.height * c.scale) + kLabel;
        // Wrap when the cell would pass the right margin, but not when it is first in its row (x
        // == kGap), so a cell wider than the page is still placed, alone on its row.
        if (x + w > kPageWidth - kGap && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        // The pointer stays valid because cells is not changed while placed is in use.
        placed.push_back({&c, b, x, y, w, h});
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    // Height covers the last row plus the bottom gap; with no cells it is 12 + 0 + 12 = 24.
    int height = static_cast<int>(y + rowHeight + kGap);
    rt::Renderer renderer(static_cast<int>(kPageWidth), std::max(height, 1));
    // The background is drawn before any cell.
    renderer.draw(*box(kPageWidth, height, 0xF4F1EA), rt::Matrix());
    for (const Placed& p : placed) {
        // Height of the picture panel, without the name strip under it.
        double drawnH = p.h - kLabel;
        renderer.draw(*box(p.w, drawnH, 0xC9D6DE), rt::Matrix(1, 0, 0, 1, p.x, p.y));
        // Centres the scaled bounds across the cell and cancels their own x. Example: p.x 12, w
        // 90, bounds x -10 and width 40 at scale 2 give ox = 12 + 5 + 20 = 37, so the content's
        // left edge lands at 37 - 20 = 17, five in from the cell.
        double ox = p.x + (p.w - p.bounds.width * p.cell->scale) / 2 - p.bounds.x * p.cell->scale;
        // Vertically the top of the bounds goes to the top of the cell; it is not centred.
        double oy = p.y - p.bounds.y * p.cell->scale;
        renderer.draw(*p.cell->object, rt::Matrix(p.cell->scale, 0, 0, p.cell->scale, ox, oy));
        // The name sits under the panel, starting half a gap left of the cell.
        renderer.draw(*label(p.cell->label, p.w + kGap),
                      rt::Matrix(1, 0, 0, 1, p.x - kGap / 2, p.y + drawnH));
    }
    renderer.writePng(file);
    return file;
}

// A new instance of the registered class of that name, stopped on the frame; for clips that are
// classes, where contentClip builds from catalogue entries.
std::shared_ptr<rt::MovieClip> clipAt(const std::string& name, int frame) {
    auto clip = rt::getDefinitionByName(name).create<rt::MovieClip>();
    clip->gotoAndStop(frame);
    return clip;
}

// An empty MovieClip filled by the shared library from the catalogue entry of that name, then
// stopped on the frame, the first by default.
std::shared_ptr<rt::MovieClip> contentClip(const std::string& name, int frame = 1) {
    auto clip = std::make_shared<rt::MovieClip>();
    SymbolLibrary::shared().buildFromCatalogue(*clip, name);
    clip->gotoAndStop(frame);
    return clip;
}

// Names for the rider sheet: three exact names and any name starting with "quorvex_fla." (rfind at
// 0 is a starts-with test).
bool isRider(const std::string& name) {
    return name == "bmx_mc" || name == "tricks_mc" || name.rfind("quorvex_fla.", 0) == 0 ||
           name == "bikerDead_mc";
}

// The play screen as a player sees it: background, HUD and the touch pad over it.
std::shared_ptr<rt::DisplayObject> playScreen() {
    // The screen's children bg_mc and gameArea must exist as MovieClips for the calls below.
    auto screen = contentClip("GAMESCREEN");
    auto bg = std::dynamic_pointer_cast<rt::MovieClip>(screen->getChildByName("bg_mc"));
    bg->addChild(std::make_shared<rt::Bitmap>(std::make_shared<bg_pack1>(800, 480)));
    auto area = std::dynamic_pointer_cast<rt::MovieClip>(screen->getChildByName("gameArea"));
    auto ground = std::make_shared<rt::Bitmap>(std::make_shared<ground8>());
    // Three ground strips 368 apart from x = -100: at -100, 268 and 636, all at y 330.
    for (int i = 0; i < 3; ++i) {
        auto strip = std::make_shared<rt::Bitmap>(std::make_shared<ground8>());
        strip->setX(i * 368 - 100);
        strip->setY(330);
        area->addChild(strip);
    }
    // The bike is made here but added last, after the trick clip and the wheels, so it is the top
    // child of the area.
    auto bike = clipAt("bmx_mc", 1);
    bike->setX(200);
    bike->setY(321);
    auto trick = clipAt("tricks_mc", 1);
    trick->setVisible(false);  // shown only during a trick, when the bike clip is hidden
    area->addChild(trick);
    // One wheel at the bike's x and one 56 to its right, both at the bike's y.
    for (double wx : {200.0, 256.0}) {
        auto w = rt::getDefinitionByName("wheel_mc").create<rt::Sprite>();
        w->setX(wx);
        w->setY(321);
        area->addChild(w);
    }
    area->addChild(bike);
    // The pad is added after the screen, so it is the upper of the two children.
    auto holder = std::make_shared<rt::Sprite>();
    holder->addChild(screen);
    auto pad = contentClip("KeyMode");
    pad->getChildByName("LeftBtn")->setVisible(false);  // the pad hides its two unused buttons
    pad->getChildByName("DownBtn")->setVisible(false);
    holder->addChild(pad);
    return holder;
}

// The level select with its fifteen buttons laid out as the screen lays them out.
std::shared_ptr<rt::DisplayObject> levelSelect() {
    auto screen = contentClip("LEVELSELECT");
    // The first six buttons use frame 2, get their number and show score_sml_mc on even indices
    // (levels 1, 3 and 5); the other nine stay on frame 1.
    for (int i = 0; i < 15; ++i) {
        auto button = contentClip("level_mc", i < 6 ? 2 : 1);
        if (i < 6) {
            auto num = std::dynamic_pointer_cast<rt::TextField>(button->getChildByName("num_txt"));
            num->setText(std::to_string(i + 1));
            button->getChildByName("score_sml_mc")->setVisible(i % 2 == 0);
        }
        // Five columns 133 apart and three rows 114 apart. Example: i = 7 is column 2, row 1, so x
        // = 409.5 and y = 192.5.
        button->setX((i % 5) * 133 + 143.5);
        button->setY((i / 5) * 114 + 78.5);
        screen->addChild(button);
    }
    return screen;
}

// What the 800 x 480 stage shows of an object placed at its origin.
std::shared_ptr<rt::DisplayObject> onStage(const rt::DisplayObject& object) {
    // Renders the object at its origin, then copies the pixels into a PixelBuffer wrapped as a
    // Bitmap, so every screen cell is 800 x 480 whatever the object's own bounds.
    rt::Renderer renderer(800, 480);
    renderer.draw(object, rt::Matrix());
    auto pixels = std::make_shared<rt::PixelBuffer>(800, 480);
    for (int y = 0; y < 480; ++y) {
        // Copied row by row because the renderer's stride, the bytes between its rows, need not
        // equal 800 * 4.
        std::memcpy(pixels->row(y), renderer.pixels() + y * renderer.stride(), 800 * 4);
    }
    return std::make_shared<rt::Bitmap>(
        std::make_shared<rt::BitmapData>(std::shared_ptr<const rt::PixelBuffer>(pixels)));
}

}  // namespace

std::vector<std::filesystem::path> writeSymbolSheets(const std::filesystem::path& dir) {
    // Registration comes first, so clipAt can look classes up by name.
    registerSymbols();
    // Creates the folder and any parents; an existing folder is accepted.
    std::filesystem::create_directories(dir);
    auto& library = SymbolLibrary::shared();
    std::vector<Cell> bitmaps, objects, rider, buttons, parts;
    for (const Symbol& s : library.catalogue().symbols()) {
        switch (s.kind) {
            case SymbolKind::Bitmap:
                // Bitmaps are named with their size, and those wider than 400 drawn at half scale.
                // Example: a 1000 x 300 bitmap takes 500 x 150 plus its name strip.
                bitmaps.push_back(
                    {s.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height),
                     library.create(s.name), s.width > 400 ? 0.5 : 1.0});
                break;
            case SymbolKind::Sprite:
                (s.internal ? parts : objects)
                    .push_back({s.name, library.create(s.name), s.internal ? 0.5 : 2.0});
                break;
            case SymbolKind::Button:
                // One cell per state, each from a fresh instance, showing that state's face, the
                // hit state included.
                for (const char* state : {"up", "over", "down", "hit"}) {
                    auto b = std::dynamic_pointer_cast<rt::SimpleButton>(library.create(s.name));
                    auto face = std::string(state) == "up"     ? b->upState()
                                : std::string(state) == "over" ? b->overState()
                                : std::string(state) == "down" ? b->downState()
                                                               : b->hitTestState();
                    buttons.push_back({s.name + " " + state, face, 1.0});
                }
                break;
            case SymbolKind::Clip: {
                // A single-frame internal clip whose drawing is at least 800 wide counts as a
                // screen; screens, GAMESCREEN and KeyMode are left off the object sheets.
                bool screen = s.frames.size() == 1 && s.internal && s.frames[0].drawing &&
                              library.drawing(*s.frames[0].drawing)->bounds()->width >= 800;
                if (screen || s.name == "GAMESCREEN" || s.name == "KeyMode")
                    break;
                // Names starting "game_fla:" are pad clips.
                bool pad = s.name.rfind("game_fla:", 0) == 0;
                // Rider names win first, then pad or internal clips go to buttons, the rest to
                // objects; scale follows the same order, e.g. an internal non-pad clip at 1.0, an
                // external non-rider clip at 1.5.
                auto& into = isRider(s.name) ? rider : pad || s.internal ? buttons : objects;
                double scale = isRider(s.name) ? 1.0 : pad ? 0.7 : s.internal ? 1.0 : 1.5;
                // One cell per frame, numbered from 1; internal clips are built from the
                // catalogue, the others made from their class.
                for (std::size_t f = 1; f <= s.frames.size(); ++f) {
                    auto clip = s.internal ? contentClip(s.name, static_cast<int>(f))
                                           : clipAt(s.name, static_cast<int>(f));
                    into.push_back({s.name + " " + std::to_string(f), clip, scale});
                }
                break;
            }
            // Sounds have nothing to draw.
            case SymbolKind::Sound:
                break;
        }
    }
    std::vector<std::filesystem::path> written;
    // Each list becomes its own sheet, written even when empty, and the returned paths keep this
    // order.
    written.push_back(writeSheet(dir / "bitmaps.png", bitmaps));
    written.push_back(writeSheet(dir / "objects.png", objects));
    written.push_back(writeSheet(dir / "rider.png", rider));
    written.push_back(writeSheet(dir / "buttons.png", buttons));
    // The paused view goes in at index 4: after PAUSESCREEN, before RESULT.
    std::vector<std::pair<std::string, std::shared_ptr<rt::DisplayObject>>> screens = {
        {"MAINMENU", contentClip("MAINMENU")}, {"LEVELSELECT", levelSelect()},
        {"GAMESCREEN", playScreen()},          {"PAUSESCREEN", contentClip("PAUSESCREEN")},
        {"RESULT", contentClip("RESULT")},     {"GAMEOVER", contentClip("GAMEOVER")},
        {"Main", contentClip("Main")}};
    // The paused view is a second, separate play screen with the pause screen added over it.
    auto paused = std::make_shared<rt::Sprite>();
    paused->addChild(playScreen());
    paused->addChild(contentClip("PAUSESCREEN"));
    screens.insert(screens.begin() + 4, {"GAMESCREEN paused", paused});
    std::vector<Cell> stage;
    // Every screen cell is 800 + 0 wide and 498 high, so they go one to a row: a second at x = 824
    // would pass 1588.
    for (auto& [name, object] : screens)
        stage.push_back({name, onStage(*object), 1.0});
    written.push_back(writeSheet(dir / "screens.png", stage));
    return written;
}
