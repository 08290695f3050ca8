/*
 * Draws a PNG sketch of a level with cairo. The level's width, taken from the start point and the
 * ground vertices, is cut into strips of kRowSpan level pixels that are stacked as image rows.
 * Each row clips to its own band, sets a transform from level to image coordinates and redraws
 * every element, so only what falls inside the strip shows. Document y is negated throughout so
 * that drawing happens in game space, with y pointing down. The layers are painted in a fixed
 * order, so pickups, checkpoints and the start sit on top of ground and scenery.
 */
#include "tools/levelgen/Overview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace levelgen {

namespace {

// Line widths below are divided by this, so they come out in image pixels; for example, 1 / kScale
// draws a line one image pixel wide.
constexpr double kScale = 0.1;   // image pixels per level pixel
// At kScale 0.1, a row is 1200 image pixels wide, plus a 20 pixel margin.
constexpr int kRowSpan = 12000;  // level pixels per image row

struct Rgb {
    double r, g, b;
};

void colour(cairo_t* cr, Rgb c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Prefix tests use rfind(prefix, 0) == 0. The tests run in order, so a name matching several
// groups takes the first; for example, "railBit" contains "ail" and comes out grey.
Rgb spriteColour(const std::string& s) {
    if (s == "ground8" || s.rfind("ground", 0) == 0 || s.rfind("corner", 0) == 0)
        return {0.2, 0.6, 0.2};
    if (s.find("ail") != std::string::npos || s == "railBit" || s == "railStart")
        return {0.4, 0.45, 0.5};
    if (s.rfind("tree", 0) == 0)
        return {0.1, 0.35, 0.1};
    if (s.rfind("oil", 0) == 0)
        return {0.1, 0.1, 0.1};
    return {0.9, 0.3, 0.6};  // gum
}

}  // namespace

void drawOverview(const LevelDocument& doc, const RampProfiles& profiles,
                  const std::string& pngPath) {
    // Level extent in game space (y downwards, as drawn).
    // The generator starts every level at whole pixels.
    const int startX = static_cast<int>(doc.start.x), startY = static_cast<int>(doc.start.y);
    // The extent is seeded with the start point, so a level with no grounds still gets a one-row
    // image.
    int minX = startX, maxX = startX, minY = -startY, maxY = -startY;
    for (const LevelDocument::Ground& g : doc.grounds)
        for (const Pt& p : g.points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, -p.y), maxY = std::max(maxY, -p.y);
        }
    // minY is the top in game space, so this adds 500 level pixels of room above the highest point
    // and 120 below the lowest.
    minY -= 500;
    maxY += 120;
    // For example, a width of 25000 gives 25000 / 12000 = 2, plus 1, which is 3 rows; an exact
    // 12000 also gives 2 rows.
    const int rows = (maxX - minX) / kRowSpan + 1;
    // For example, a vertical extent of 3000 level pixels gives a row 320 image pixels high.
    const double rowH = (maxY - minY) * kScale + 20;
    const int width = int(kRowSpan * kScale) + 20, height = int(rows * rowH) + 10;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.86, 0.93, 1.0);
    cairo_paint(cr);

    for (int row = 0; row < rows; ++row) {
        const int x0 = minX + row * kRowSpan;
        cairo_save(cr);
        // The band is 4 pixels shorter than the row, which leaves a visible gap between strips.
        cairo_rectangle(cr, 0, row * rowH, width, rowH - 4);
        cairo_clip(cr);
        // cairo composes these steps in order. The first translate is in image pixels (the
        // margin), and after the scale the last translate is in level pixels, putting x0 at the
        // left edge and minY at the top.
        cairo_translate(cr, 10, row * rowH + 10);
        cairo_scale(cr, kScale, kScale);
        cairo_translate(cr, -x0, -minY);
        cairo_set_line_width(cr, 1 / kScale);

        // Ground: filled polygons closed 500 below their lowest vertex, outlines on the collision
        // line.
        for (const LevelDocument::Ground& g : doc.grounds) {
            // A ground with a single vertex is drawn as a red dot 4 image pixels across its
            // radius, not as a path.
            if (g.points.size() == 1) {
                colour(cr, {0.8, 0, 0});
                cairo_arc(cr, g.points[0].x, -g.points[0].y, 4 / kScale, 0, 2 * std::numbers::pi);
                cairo_fill(cr);
                continue;
            }
            // lowest takes the largest game-space y, which is the point furthest down on screen.
            int lowest = -g.points[0].y, left = g.points[0].x, right = g.points[0].x;
            for (const Pt& p : g.points)
                lowest = std::max(lowest, -p.y), left = std::min(left, p.x),
                right = std::max(right, p.x);
            cairo_move_to(cr, g.points[0].x, -g.points[0].y);
            for (const Pt& p : g.points)
                cairo_line_to(cr, p.x, -p.y);
            if (g.filled) {
                // A filled ground is closed 500 level pixels below its lowest vertex.
                // fill_preserve keeps the path, so the outline stroke then also traces that bottom
                // edge.
                cairo_line_to(cr, right, lowest + 500);
                cairo_line_to(cr, left, lowest + 500);
                cairo_close_path(cr);
                colour(cr, {0.72, 0.55, 0.36});
                cairo_fill_preserve(cr);
            }
            colour(cr, g.filled ? Rgb{0.1, 0.3, 0.1} : Rgb{0, 0, 0.9});
            // The width is set for each ground, and after the loop it is reset for scenery.
            cairo_set_line_width(cr, (g.filled ? 1.5 : 3) / kScale);
            cairo_stroke(cr);
        }

        // Scenery rectangles, ramp profiles inside them.
        cairo_set_line_width(cr, 0.6 / kScale);
        for (const LevelDocument::Object& o : doc.objects) {
            auto it = profiles.find(o.sprite);
            cairo_save(cr);
            cairo_translate(cr, o.x, -o.y);
            // The angle is in degrees. With y pointing down, a positive angle turns clockwise on
            // screen.
            cairo_rotate(cr, o.angle * std::numbers::pi / 180);
            cairo_scale(cr, o.scaleX, o.scaleY);
            // Size comes from the ramp profile if there is one, else from the table, else a 40 by
            // 40 default.
            double w = 40, h = 40;
            static const std::pair<const char*, std::pair<int, int>> sizes[] = {
                {"flatRail", {44, 14}}, {"flatRailStart", {21, 80}}, {"railStart", {21, 80}},
                {"railBit", {44, 36}},  {"tree", {10, 51}},          {"tree1", {170, 107}},
                {"tree2", {101, 64}},   {"tree3", {62, 86}},         {"treebase", {52, 56}},
                {"gum1", {27, 15}},     {"gum2", {47, 21}},          {"gum4", {28, 14}},
                {"oil1", {24, 10}},     {"oil2", {82, 26}},          {"oil3", {83, 27}},
                {"oil4", {20, 8}}};
            if (it != profiles.end()) {
                w = it->second.width, h = it->second.height;
            } else {
                for (const auto& [name, size] : sizes)
                    if (o.sprite == name)
                        w = size.first, h = size.second;
            }
            // With scaleX -1 the local x axis is mirrored, so starting at -w keeps the box on the
            // same side of the anchor as an unmirrored one. The box rises h from the anchor.
            const double bx = o.scaleX == -1 ? -w : 0;
            cairo_rectangle(cr, bx, -h, w, h);
            colour(cr, spriteColour(o.sprite), 0.25);
            cairo_fill_preserve(cr);
            colour(cr, spriteColour(o.sprite), 0.9);
            cairo_stroke(cr);
            if (it != profiles.end()) {
                const auto& top = it->second.top;
                // Profile points are taken relative to the box's top-left corner, hence the bx and
                // -h offsets.
                cairo_move_to(cr, bx + top[0].x, -h + top[0].y);
                for (const Pt& p : top)
                    cairo_line_to(cr, bx + p.x, -h + p.y);
                colour(cr, {1, 0.9, 0});
                cairo_set_line_width(cr, 1.2 / kScale);
                cairo_stroke(cr);
                cairo_set_line_width(cr, 0.6 / kScale);
            }
            cairo_restore(cr);
        }

        // Rails.
        colour(cr, {0.3, 0.3, 0.35});
        cairo_set_line_width(cr, 3 / kScale);
        for (const auto& rail : doc.rails) {
            cairo_move_to(cr, rail[0].x, -rail[0].y);
            for (const Pt& p : rail)
                cairo_line_to(cr, p.x, -p.y);
            cairo_stroke(cr);
        }

        // Hazards.
        cairo_set_line_width(cr, 1.5 / kScale);
        for (const LevelDocument::Danger& d : doc.dangers) {
            colour(cr, {0.85, 0, 0});
            // An emptycrash gets a fixed-size circle outline. Other dangers get a filled rectangle
            // centred on x that rises height from y.
            if (d.type == "emptycrash") {
                cairo_arc(cr, d.x, -d.y, 25.5, 0, 2 * std::numbers::pi);
                cairo_stroke(cr);
            } else {
                cairo_rectangle(cr, d.x - d.width / 2, -d.y - d.height, d.width, d.height);
                cairo_fill(cr);
            }
        }
        // Each car is a 40 by 40 square centred on x above y, with a line from its start to endX,
        // endY drawn at half height. Birds are purple and the rest are orange.
        for (const LevelDocument::Car& c : doc.cars) {
            colour(cr, c.sprite == "bird" ? Rgb{0.5, 0, 0.6} : Rgb{1, 0.45, 0});
            cairo_rectangle(cr, c.x - 20, -c.y - 40, 40, 40);
            cairo_fill(cr);
            cairo_move_to(cr, c.x, -c.y - 20);
            cairo_line_to(cr, c.endX, -c.endY - 20);
            cairo_stroke(cr);
        }

        // Pickups, zones, checkpoints, start.
        for (const LevelDocument::Pickup& p : doc.pickups) {
            if (p.type == "arrow") {
                colour(cr, {1, 0, 1});
                const double r = p.rotation * std::numbers::pi / 180;
                cairo_move_to(cr, p.x, -p.y);
                // The line is force / 2 long along the rotation in degrees; for example, rotation
                // 0 and force 100 give a 50 pixel line to the right. Positive angles point down on
                // screen.
                cairo_line_to(cr, p.x + std::cos(r) * p.force / 2,
                              -p.y + std::sin(r) * p.force / 2);
                cairo_stroke(cr);
                cairo_arc(cr, p.x, -p.y, 14, 0, 2 * std::numbers::pi);
                cairo_fill(cr);
            } else {
                colour(cr, p.type == "star" ? Rgb{1, 0.8, 0} : Rgb{0, 0.8, 0.9});
                cairo_arc(cr, p.x, -p.y, p.type == "star" ? 12 : 22, 0, 2 * std::numbers::pi);
                cairo_fill(cr);
            }
        }
        for (const LevelDocument::Speed& s : doc.speeds) {
            colour(cr, s.slow ? Rgb{0.5, 0.2, 0.8} : Rgb{0, 0.4, 1});
            cairo_arc(cr, s.x, -s.y, s.radius, 0, 2 * std::numbers::pi);
            cairo_stroke(cr);
        }
        for (const LevelDocument::CheckPoint& c : doc.checkPoints) {
            colour(cr, c.type == "finish" ? Rgb{0, 0, 0} : Rgb{0, 0.7, 0});
            // Set inside the loop and not reset, so the width is still 4 image pixels after the
            // last checkpoint.
            cairo_set_line_width(cr, 4 / kScale);
            cairo_move_to(cr, c.x, -c.y);
            cairo_line_to(cr, c.x, -c.y - 240);
            cairo_stroke(cr);
        }
        colour(cr, {0, 0, 0});
        cairo_arc(cr, doc.start.x, -doc.start.y, 30, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        // Undoes this row's clip and transform, so the next row starts from the plain image space.
        cairo_restore(cr);
    }
    // The context is destroyed before writing and the surface before throwing, so a failed write
    // still frees both.
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, pngPath.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + pngPath);
}

}  // namespace levelgen
