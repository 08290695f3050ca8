/*
 * Draws the icon art with cairo in one flat style: each motif builds cairo paths in a 256 x 256
 * space and paints them with the shared helpers, which fill a path and then stroke it with one
 * dark outline colour and width. drawMotif looks a motif up by name and calls its function with
 * the icon's background and foreground; drawClose paints the 50 x 50 close image. The helpers only
 * add to the current path, and every fill or stroke clears it, so each motif alternates building a
 * path and painting it. Parts drawn later cover earlier ones, so the order of steps inside a motif
 * sets what lies on top.
 */
#include "tools/appicons/Motifs.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>

namespace appicons {

namespace {

constexpr double kPi = std::numbers::pi;
// The outline colour and width of the game's art.
const Rgb kOutline = Rgb::parse("#2d2a32");
// Outline width in icon units; a stroke is centred on the path, so half of it (3) lies outside the
// filled shape and half inside.
constexpr double kLine = 6;
const Rgb kWhite{1, 1, 1};

// Sets a solid or translucent source colour from an Rgb; alpha defaults to opaque.
void source(cairo_t* cr, Rgb c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Fills the current path and draws the outline around it.
void fillOutlined(cairo_t* cr, Rgb fill, double width = kLine) {
    source(cr, fill);
    // The preserve form keeps the path after filling, so the stroke below traces exactly the same
    // shape; a plain fill would leave nothing to outline.
    cairo_fill_preserve(cr);
    source(cr, kOutline);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Unlike fillOutlined, sets round caps too, since open lines such as limbs, whiskers and trails
// have visible ends.
void stroke(cairo_t* cr, Rgb colour, double width) {
    source(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void circle(cairo_t* cr, double x, double y, double r) {
    // Starting a new sub-path stops cairo_arc from joining the circle to the previous point with a
    // line, so several circles can gather in one path and be painted by a single fill, as the pips
    // and the robot's eyes are.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    // Four quarter arcs, clockwise from the top right; cairo joins each arc to the previous one
    // with a straight line, which gives the four straight sides. With r equal to half the height
    // the ends become half circles, as in tank's track: h 50, r 25.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// A closed three-cornered path.
void triangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_close_path(cr);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// Ten points, 36 degrees apart, alternating outer and inner radius; i 0 is at -90 degrees,
// straight up in cairo's downward y, so the first outer tip points up, and i 1 is the inner corner
// at -54 degrees.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = i % 2 == 0 ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The game's stick-figure rider: head, body, arms and legs as thick dark strokes.
void stickRider(cairo_t* cr, double headX, double headY, double hipX, double hipY, double handX,
                double handY, double footX, double footY) {
    // The torso starts 14 below the head's centre, inside its 17-radius circle, so the head drawn
    // last hides the join.
    line(cr, headX, headY + 14, hipX, hipY);
    // The arm leaves the torso's midpoint shifted 2 right and 4 up, roughly a shoulder.
    line(cr, (headX + hipX) / 2 + 2, (headY + hipY) / 2 - 4, handX, handY);
    // The knee is the hip-foot midpoint pushed 12 right and 6 up; the line_to below continues the
    // same sub-path to the foot, so the leg bends there.
    line(cr, hipX, hipY, (hipX + footX) / 2 + 12, (hipY + footY) / 2 - 6);
    cairo_line_to(cr, footX, footY);
    // All limbs are stroked together before the head, so the white head covers the torso's top
    // end.
    stroke(cr, kOutline, 9);
    circle(cr, headX, headY, 17);
    fillOutlined(cr, kWhite, 6);
}

void wheel(cairo_t* cr, double x, double y, double r) {
    circle(cr, x, y, r);
    // The tyre is a stroked ring, not a filled disc, so the background shows through the wheel;
    // the hub is then filled solid.
    stroke(cr, kOutline, 9);
    circle(cr, x, y, 5);
    source(cr, kOutline);
    cairo_fill(cr);
}

// The bike's frame and fork; the outline also reaches out to the handlebar.
void bikeFrame(cairo_t* cr, bool handlebar) {
    // The frame ends at (72, 178) and (184, 178), the two wheel centres used by bike.
    cairo_move_to(cr, 72, 178);
    cairo_line_to(cr, 112, 138);
    cairo_line_to(cr, 164, 138);
    cairo_line_to(cr, 184, 178);
    cairo_move_to(cr, 112, 138);
    cairo_line_to(cr, 126, 178);
    cairo_line_to(cr, 164, 138);
    cairo_move_to(cr, 164, 138);
    cairo_line_to(cr, 158, 110);
    if (handlebar)
        cairo_line_to(cr, 174, 104);
}

void bike(cairo_t* cr, Rgb, Rgb fg) {
    wheel(cr, 72, 178, 34);
    wheel(cr, 184, 178, 34);
    // The frame is built twice: first with the handlebar and stroked 14 wide in the outline
    // colour, then without it and stroked 7 wide in the foreground, which leaves a dark border 3.5
    // wide on each side and a handlebar that is all dark.
    bikeFrame(cr, true);
    stroke(cr, kOutline, 14);
    bikeFrame(cr, false);
    stroke(cr, fg, 7);
    // The hand (168, 106) sits near the handlebar and the foot (126, 178) on the frame's lowest
    // joint.
    stickRider(cr, 138, 52, 108, 124, 168, 106, 126, 178);
}

// The game's own: the rider on his bike high over a dirt ramp, tilted back in a jump, with the
// speed lines behind him.
void jump(cairo_t* cr, Rgb bg, Rgb fg) {
    // The ramp starts at x -10, off the canvas, so its outline shows no edge at the icon's left
    // border.
    cairo_move_to(cr, -10, 262);
    cairo_line_to(cr, -10, 196);
    cairo_curve_to(cr, 40, 200, 78, 222, 104, 262);
    cairo_close_path(cr);
    fillOutlined(cr, Rgb::parse("#b5713b"));
    for (const auto& [x, y, length] :
         {std::tuple{30.0, 84.0, 44.0}, {18.0, 112.0, 60.0}, {34.0, 140.0, 40.0}}) {
        line(cr, x, y, x + length, y - 14);
        stroke(cr, kWhite, 7);
    }
    cairo_save(cr);
    // Reading the transforms from the last one back: the bike's centre (128, 128) is moved to the
    // origin, shrunk to 0.8, turned by -0.32 radians (counterclockwise on screen) and moved to
    // (150, 122). The rear wheel (72, 178) thus becomes (-56, 50), then (-44.8, 40) before the
    // turn.
    cairo_translate(cr, 150, 122);
    cairo_rotate(cr, -0.32);
    cairo_scale(cr, 0.8, 0.8);
    cairo_translate(cr, -128, -128);
    bike(cr, bg, fg);
    // Restoring drops the transform, so nothing drawn after this is tilted or shrunk.
    cairo_restore(cr);
}

void skate(cairo_t* cr, Rgb, Rgb fg) {
    cairo_save(cr);
    // The board and its wheels are turned together about (128, 176); restore comes before the
    // rider, so the rider stands upright on the tilted board.
    cairo_translate(cr, 128, 176);
    cairo_rotate(cr, -0.18);
    roundedRect(cr, -86, -10, 172, 20, 10);
    fillOutlined(cr, fg);
    circle(cr, -52, 20, 12);
    circle(cr, 52, 20, 12);
    // Both wheel circles are in one path and get one fill and outline.
    fillOutlined(cr, Rgb::parse("#ffd23f"), 5);
    cairo_restore(cr);
    // stickRider draws one leg and one arm; the two lines below add the second leg from the hip
    // and the second arm.
    stickRider(cr, 122, 46, 122, 116, 176, 74, 92, 168);
    line(cr, 122, 116, 154, 158);
    stroke(cr, kOutline, 9);
    line(cr, 128, 80, 74, 90);
    stroke(cr, kOutline, 9);
}

void fish(cairo_t* cr, Rgb, Rgb fg) {
    // The tail is drawn first so the body covers its base.
    triangle(cr, 190, 128, 232, 92, 232, 164);
    fillOutlined(cr, fg);
    cairo_save(cr);
    cairo_translate(cr, 120, 128);
    // The vertical scale applies only while the path is built; restore comes before fillOutlined,
    // so the stroke uses the plain matrix and the outline stays 6 wide instead of being squashed
    // with the ellipse.
    cairo_scale(cr, 1.0, 0.62);
    circle(cr, 0, 0, 82);
    cairo_restore(cr);
    fillOutlined(cr, fg);
    circle(cr, 76, 116, 11);
    fillOutlined(cr, kWhite, 4);
    // The pupil sits 2 to the right of the eye's centre.
    circle(cr, 78, 116, 5);
    source(cr, kOutline);
    cairo_fill(cr);
    cairo_arc(cr, 150, 128, 30, -kPi / 3, kPi / 3);
    stroke(cr, kOutline, 5);
    for (const auto& [x, y, r] :
         {std::tuple{44.0, 62.0, 10.0}, {66.0, 36.0, 7.0}, {40.0, 24.0, 5.0}}) {
        circle(cr, x, y, r);
        stroke(cr, kWhite, 4);
    }
}

void rocket(cairo_t* cr, Rgb, Rgb fg) {
    for (int i = 0; i < 6; ++i) {
        // The modulo spreads six dots over the sky: for i 5, 5 * 41 = 205 and 205 % 200 = 5, so x
        // is 35 and y is 24 + 335 % 180 = 179.
        circle(cr, 30 + i * 41 % 200, 24 + i * 67 % 180, 3);
        source(cr, kWhite, 0.8);
        cairo_fill(cr);
    }
    triangle(cr, 108, 196, 128, 244, 148, 196);
    fillOutlined(cr, Rgb::parse("#ffb020"), 4);
    // The fins are two open sub-paths; cairo's fill closes each one, but the stroke does not, so
    // their inner edge stays unoutlined and the body drawn next covers it.
    cairo_move_to(cr, 100, 150);
    cairo_line_to(cr, 72, 204);
    cairo_line_to(cr, 104, 196);
    cairo_move_to(cr, 156, 150);
    cairo_line_to(cr, 184, 204);
    cairo_line_to(cr, 152, 196);
    fillOutlined(cr, fg);
    cairo_move_to(cr, 128, 22);
    cairo_curve_to(cr, 170, 60, 162, 150, 154, 200);
    cairo_line_to(cr, 102, 200);
    cairo_curve_to(cr, 94, 150, 86, 60, 128, 22);
    cairo_close_path(cr);
    fillOutlined(cr, kWhite);
    circle(cr, 128, 104, 20);
    fillOutlined(cr, Rgb::parse("#56ccf2"), 5);
}

void tank(cairo_t* cr, Rgb, Rgb fg) {
    line(cr, 144, 108, 232, 84);
    stroke(cr, kOutline, 16);
    // The foreground barrel ends at (228, 85), short of the dark stroke's end at (232, 84), so the
    // dark stroke shows as a rim at the muzzle.
    line(cr, 144, 108, 228, 85);
    stroke(cr, fg, 7);
    roundedRect(cr, 92, 84, 84, 52, 20);
    fillOutlined(cr, fg);
    roundedRect(cr, 32, 130, 192, 48, 14);
    fillOutlined(cr, fg);
    roundedRect(cr, 26, 168, 204, 50, 25);
    fillOutlined(cr, Rgb::parse("#3b444a"));
    for (int i = 0; i < 5; ++i) {
        // Five road wheels 36 apart, centred from x 56 to 200 along the track.
        circle(cr, 56 + i * 36, 193, 12);
        fillOutlined(cr, Rgb::parse("#b9c2c9"), 4);
    }
    starPath(cr, 104, 154, 14, 6);
    source(cr, kWhite);
    cairo_fill(cr);
}

void bird(cairo_t* cr, Rgb, Rgb fg) {
    // The beak is drawn before the body so the body covers its base.
    triangle(cr, 190, 118, 236, 134, 188, 150);
    fillOutlined(cr, Rgb::parse("#ffb020"));
    circle(cr, 124, 136, 72);
    fillOutlined(cr, fg);
    cairo_move_to(cr, 66, 132);
    cairo_curve_to(cr, 90, 190, 140, 186, 144, 150);
    cairo_curve_to(cr, 120, 154, 96, 146, 66, 132);
    cairo_close_path(cr);
    fillOutlined(cr, kWhite, 5);
    circle(cr, 160, 112, 18);
    fillOutlined(cr, kWhite, 5);
    circle(cr, 166, 112, 8);
    source(cr, kOutline);
    cairo_fill(cr);
}

void star(cairo_t* cr, Rgb, Rgb fg) {
    starPath(cr, 128, 134, 96, 40);
    fillOutlined(cr, fg, 7);
    // Both eyes are in one path and share one fill.
    circle(cr, 110, 126, 8);
    circle(cr, 146, 126, 8);
    source(cr, kOutline);
    cairo_fill(cr);
    cairo_arc(cr, 128, 146, 16, 0.2, kPi - 0.2);
    stroke(cr, kOutline, 5);
    for (const auto& [x, y] : {std::pair{40.0, 44.0}, {218.0, 40.0}, {220.0, 210.0}}) {
        starPath(cr, x, y, 16, 6);
        // The three small stars are slightly translucent (0.9) over the background.
        source(cr, kWhite, 0.9);
        cairo_fill(cr);
    }
}

void blocks(cairo_t* cr, Rgb, Rgb fg) {
    const Rgb colours[] = {fg,
                           Rgb::parse("#ffd23f"),
                           Rgb::parse("#e8412c"),
                           Rgb::parse("#27ae60"),
                           Rgb::parse("#9b51e0"),
                           fg};
    const double xs[] = {42, 130, 86, 52, 140, 96};
    const double ys[] = {158, 158, 92, 26, 26, 26};
    // Each block is 84 x 62 with a 50 % white highlight strip inset 10 and 8 from its top left
    // corner.
    for (int i = 0; i < 4; ++i) {
        roundedRect(cr, xs[i], ys[i], 84, 62, 8);
        fillOutlined(cr, colours[i]);
        roundedRect(cr, xs[i] + 10, ys[i] + 8, 30, 10, 5);
        source(cr, kWhite, 0.5);
        cairo_fill(cr);
    }
}

void mountain(cairo_t* cr, Rgb, Rgb fg) {
    // The sun comes first so the mountain drawn over it hides its lower part.
    circle(cr, 196, 62, 28);
    fillOutlined(cr, Rgb::parse("#ffd23f"));
    // The mountain reaches x -10 and 270, past both sides of the icon, so its outline shows only
    // along the ridges.
    cairo_move_to(cr, -10, 226);
    cairo_line_to(cr, 96, 74);
    cairo_line_to(cr, 160, 160);
    cairo_line_to(cr, 196, 118);
    cairo_line_to(cr, 270, 226);
    cairo_close_path(cr);
    fillOutlined(cr, Rgb::parse("#6d7a84"));
    // The snow cap starts at the summit (96, 74) and zigzags back, in the foreground colour with a
    // thinner outline.
    cairo_move_to(cr, 96, 74);
    cairo_line_to(cr, 124, 114);
    cairo_line_to(cr, 108, 106);
    cairo_line_to(cr, 94, 120);
    cairo_line_to(cr, 80, 104);
    cairo_line_to(cr, 68, 114);
    cairo_close_path(cr);
    fillOutlined(cr, fg, 4);
    // A skier's track down the snow.
    cairo_move_to(cr, 40, 250);
    cairo_curve_to(cr, 120, 200, 60, 180, 150, 160);
    stroke(cr, fg, 6);
}

void wave(cairo_t* cr, Rgb, Rgb fg) {
    circle(cr, 186, 70, 34);
    fillOutlined(cr, Rgb::parse("#ff8a1f"));
    // The wave's body starts and ends off the canvas at the left, right and bottom; the middle
    // curves turn back on themselves to form the curl.
    cairo_move_to(cr, -10, 250);
    cairo_line_to(cr, -10, 170);
    cairo_curve_to(cr, 40, 60, 170, 60, 170, 130);
    cairo_curve_to(cr, 170, 160, 130, 164, 120, 140);
    cairo_curve_to(cr, 150, 140, 146, 110, 120, 112);
    cairo_curve_to(cr, 90, 114, 80, 170, 150, 190);
    cairo_curve_to(cr, 200, 200, 240, 180, 270, 170);
    cairo_line_to(cr, 270, 250);
    cairo_close_path(cr);
    fillOutlined(cr, fg);
    cairo_move_to(cr, 20, 214);
    cairo_curve_to(cr, 60, 200, 90, 230, 130, 214);
    stroke(cr, kWhite, 6);
}

void ghost(cairo_t* cr, Rgb, Rgb fg) {
    circle(cr, 198, 52, 24);
    // The sun here is filled with no outline.
    source(cr, Rgb::parse("#ffd23f"));
    cairo_fill(cr);
    cairo_move_to(cr, 58, 220);
    cairo_line_to(cr, 58, 118);
    // In cairo's downward y, the arc from pi to 2 pi runs from the left through the top to the
    // right, giving the dome.
    cairo_arc(cr, 128, 118, 70, kPi, 2 * kPi);
    cairo_line_to(cr, 198, 220);
    for (int i = 0; i < 4; ++i) {
        // Four scallops, each 35 wide, start at x 198, 163, 128 and 93; the last ends at 93 - 35 =
        // 58, the left side's x, so the hem closes on the body's start. Each one dips up to 204
        // and then down to 236.
        const double x = 198 - i * 35;
        cairo_curve_to(cr, x - 6, 204, x - 18, 204, x - 17.5, 220);
        cairo_curve_to(cr, x - 18, 236, x - 30, 236, x - 35, 220);
    }
    cairo_close_path(cr);
    fillOutlined(cr, fg);
    circle(cr, 104, 116, 14);
    circle(cr, 152, 116, 14);
    source(cr, kOutline);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 128, 162);
    cairo_scale(cr, 1, 1.4);
    circle(cr, 0, 0, 12);
    cairo_restore(cr);
    // The mouth's oval is built under a scale and filled after restore; the source is still the
    // outline colour set for the eyes.
    cairo_fill(cr);
}

void robot(cairo_t* cr, Rgb, Rgb fg) {
    line(cr, 128, 60, 128, 30);
    stroke(cr, kOutline, 7);
    circle(cr, 128, 28, 12);
    fillOutlined(cr, Rgb::parse("#ffd23f"), 5);
    roundedRect(cr, 56, 60, 144, 120, 22);
    fillOutlined(cr, fg);
    roundedRect(cr, 30, 96, 26, 50, 8);
    // Both side panels share one path, one fill and one outline.
    roundedRect(cr, 200, 96, 26, 50, 8);
    fillOutlined(cr, Rgb::parse("#6d7a84"));
    circle(cr, 98, 112, 20);
    circle(cr, 158, 112, 20);
    fillOutlined(cr, kWhite, 5);
    circle(cr, 98, 112, 8);
    circle(cr, 158, 112, 8);
    source(cr, Rgb::parse("#56ccf2"));
    cairo_fill(cr);
    roundedRect(cr, 92, 146, 72, 18, 6);
    fillOutlined(cr, kWhite, 5);
    // Two lines split the mouth into three parts and are stroked together.
    line(cr, 116, 146, 116, 164);
    line(cr, 140, 146, 140, 164);
    stroke(cr, kOutline, 4);
    roundedRect(cr, 84, 180, 88, 40, 8);
    fillOutlined(cr, Rgb::parse("#6d7a84"));
}

void plane(cairo_t* cr, Rgb, Rgb fg) {
    cairo_move_to(cr, 30, 40);
    // The trail is drawn first so the plane covers its start.
    cairo_curve_to(cr, 40, 90, 20, 140, 60, 190);
    stroke(cr, kWhite, 5);
    // All three triangles share the nose at (232, 60); the grey one, drawn last, lies over the
    // seam of the first two.
    triangle(cr, 232, 60, 40, 132, 104, 150);
    fillOutlined(cr, fg);
    triangle(cr, 232, 60, 104, 150, 130, 214);
    fillOutlined(cr, fg);
    triangle(cr, 104, 150, 116, 188, 232, 60);
    fillOutlined(cr, Rgb::parse("#b9c2c9"));
}

void cat(cairo_t* cr, Rgb, Rgb fg) {
    // The ears are two open sub-paths that fill closes; they are drawn before the head so the head
    // covers their base.
    cairo_move_to(cr, 58, 110);
    cairo_line_to(cr, 62, 34);
    cairo_line_to(cr, 116, 76);
    cairo_move_to(cr, 198, 110);
    cairo_line_to(cr, 194, 34);
    cairo_line_to(cr, 140, 76);
    fillOutlined(cr, fg);
    circle(cr, 128, 140, 82);
    fillOutlined(cr, fg);
    for (double x : {96.0, 160.0}) {
        cairo_save(cr);
        cairo_translate(cr, x, 128);
        cairo_scale(cr, 1, 1.4);
        circle(cr, 0, 0, 12);
        cairo_restore(cr);
        source(cr, kOutline);
        cairo_fill(cr);
    }
    triangle(cr, 118, 156, 138, 156, 128, 168);
    fillOutlined(cr, Rgb::parse("#ff9ecd"), 4);
    for (int side : {-1, 1}) {
        // side -1 and 1 mirror the whiskers about x 128, two per side, all stroked together after
        // the loop.
        line(cr, 128 + side * 34, 162, 128 + side * 90, 150);
        line(cr, 128 + side * 34, 170, 128 + side * 90, 176);
    }
    stroke(cr, kOutline, 4);
}

void pips(cairo_t* cr, double x, double y, double side, int n) {
    // layout[n] lists the (column, row) grid cells of n pips, each 0 to 2; row 0 is empty, so n
    // must lie from 0 to 6.
    static const int layout[7][6][2] = {{},
                                        {{1, 1}},
                                        {{0, 0}, {2, 2}},
                                        {{0, 0}, {1, 1}, {2, 2}},
                                        {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
                                        {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
                                        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}}};
    for (int i = 0; i < n; ++i) {
        // Cells fall at 25 %, 50 % and 75 % of the side, with a radius of 8 % of it. For the first
        // die (side 120 from -60) and n 5, cell (2, 0) lands at (30, -30) with radius 9.6.
        circle(cr, x + side * (0.25 + 0.25 * layout[n][i][0]),
               y + side * (0.25 + 0.25 * layout[n][i][1]), side * 0.08);
    }
    source(cr, kOutline);
    cairo_fill(cr);
}

void dice(cairo_t* cr, Rgb, Rgb fg) {
    cairo_save(cr);
    cairo_translate(cr, 88, 92);
    cairo_rotate(cr, -0.25);
    roundedRect(cr, -60, -60, 120, 120, 20);
    fillOutlined(cr, fg);
    // The pips are drawn inside the die's transform, so they turn with it.
    pips(cr, -60, -60, 120, 5);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 170, 166);
    cairo_rotate(cr, 0.2);
    roundedRect(cr, -56, -56, 112, 112, 20);
    fillOutlined(cr, fg);
    pips(cr, -56, -56, 112, 3);
    cairo_restore(cr);
}

void flower(cairo_t* cr, Rgb, Rgb fg) {
    // The stem starts at the flower's centre, so the petals drawn later cover its top.
    cairo_move_to(cr, 128, 130);
    cairo_curve_to(cr, 120, 180, 136, 210, 128, 250);
    stroke(cr, Rgb::parse("#27ae60"), 12);
    cairo_save(cr);
    cairo_translate(cr, 168, 206);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1, 0.45);
    circle(cr, 0, 0, 34);
    cairo_restore(cr);
    fillOutlined(cr, Rgb::parse("#27ae60"), 5);
    // Six petals, 60 degrees apart at radius 50 around (128, 104), each filled and outlined on its
    // own, so every petal's outline shows over the one before; the centre drawn last covers their
    // inner ends.
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3;
        circle(cr, 128 + 50 * std::cos(a), 104 + 50 * std::sin(a), 34);
        fillOutlined(cr, fg);
    }
    circle(cr, 128, 104, 32);
    fillOutlined(cr, Rgb::parse("#ffd23f"));
}

void moon(cairo_t* cr, Rgb bg, Rgb fg) {
    circle(cr, 118, 122, 86);
    fillOutlined(cr, fg);
    // The shadowed part, cut out of the disc and outlined only inside it.
    cairo_save(cr);
    // The clip circle has radius 86 - 3 = 83, the inner edge of the disc's 6-wide outline, so the
    // shadow and its outline cannot cover the disc's own outline or spill outside it.
    circle(cr, 118, 122, 86 - kLine / 2);
    cairo_clip(cr);
    circle(cr, 162, 98, 74);
    // The shadow is painted in the icon's background colour, so the cut-out matches what lies
    // behind the moon; only this motif reads the background.
    source(cr, bg);
    cairo_fill_preserve(cr);
    source(cr, kOutline);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
    cairo_restore(cr);
    circle(cr, 72, 150, 10);
    circle(cr, 96, 188, 7);
    source(cr, kOutline, 0.35);
    cairo_fill(cr);
    for (const auto& [x, y, r] :
         {std::tuple{196.0, 180.0, 14.0}, {220.0, 40.0, 10.0}, {40.0, 40.0, 8.0}}) {
        // The inner radius is 0.4 of the outer one, so these stars keep the same shape at each
        // size.
        starPath(cr, x, y, r, r * 0.4);
        source(cr, kWhite);
        cairo_fill(cr);
    }
}

void crown(cairo_t* cr, Rgb, Rgb fg) {
    cairo_move_to(cr, 40, 190);
    cairo_line_to(cr, 28, 76);
    cairo_line_to(cr, 84, 124);
    cairo_line_to(cr, 128, 52);
    cairo_line_to(cr, 172, 124);
    cairo_line_to(cr, 228, 76);
    cairo_line_to(cr, 216, 190);
    cairo_close_path(cr);
    fillOutlined(cr, fg);
    roundedRect(cr, 36, 182, 184, 34, 8);
    fillOutlined(cr, fg);
    const Rgb jewels[] = {Rgb::parse("#e8412c"), Rgb::parse("#56ccf2"), Rgb::parse("#27ae60")};
    // Three jewels on the band, centred at x 80, 128 and 176.
    for (int i = 0; i < 3; ++i) {
        circle(cr, 80 + i * 48, 199, 10);
        fillOutlined(cr, jewels[i], 4);
    }
    // The balls sit exactly on the three peaks of the crown's outline.
    for (const auto& [x, y] : {std::pair{28.0, 76.0}, {128.0, 52.0}, {228.0, 76.0}}) {
        circle(cr, x, y, 12);
        fillOutlined(cr, kWhite, 5);
    }
}

void gem(cairo_t* cr, Rgb, Rgb fg) {
    cairo_move_to(cr, 68, 60);
    cairo_line_to(cr, 188, 60);
    cairo_line_to(cr, 232, 108);
    cairo_line_to(cr, 128, 226);
    cairo_line_to(cr, 24, 108);
    cairo_close_path(cr);
    fillOutlined(cr, fg, 7);
    // The facet lines form one open path with three sub-paths and are stroked without a fill.
    cairo_move_to(cr, 24, 108);
    cairo_line_to(cr, 232, 108);
    cairo_move_to(cr, 68, 60);
    cairo_line_to(cr, 96, 108);
    cairo_line_to(cr, 128, 60);
    cairo_line_to(cr, 160, 108);
    cairo_line_to(cr, 188, 60);
    cairo_move_to(cr, 96, 108);
    cairo_line_to(cr, 128, 226);
    cairo_line_to(cr, 160, 108);
    stroke(cr, kOutline, 5);
    triangle(cr, 76, 70, 92, 98, 44, 98);
    source(cr, kWhite, 0.6);
    cairo_fill(cr);
}

void car(cairo_t* cr, Rgb, Rgb fg) {
    // The driver's head comes first so the car's body covers its lower half.
    circle(cr, 120, 86, 26);
    fillOutlined(cr, kWhite);
    roundedRect(cr, 118, 74, 30, 14, 5);
    fillOutlined(cr, Rgb::parse("#56ccf2"), 4);
    cairo_move_to(cr, 28, 170);
    cairo_line_to(cr, 44, 120);
    cairo_line_to(cr, 160, 112);
    cairo_line_to(cr, 230, 136);
    cairo_line_to(cr, 232, 170);
    cairo_close_path(cr);
    fillOutlined(cr, fg);
    roundedRect(cr, 20, 96, 20, 40, 4);
    fillOutlined(cr, kOutline, 2);
    // The tyre and hub of each wheel are filled and outlined one after another.
    for (double x : {66.0, 192.0}) {
        circle(cr, x, 176, 30);
        fillOutlined(cr, Rgb::parse("#3b444a"));
        circle(cr, x, 176, 11);
        fillOutlined(cr, Rgb::parse("#b9c2c9"), 4);
    }
    circle(cr, 204, 142, 8);
    source(cr, Rgb::parse("#ffd23f"));
    cairo_fill(cr);
}

void boat(cairo_t* cr, Rgb, Rgb fg) {
    line(cr, 128, 30, 128, 170);
    stroke(cr, kOutline, 8);
    triangle(cr, 136, 36, 210, 150, 136, 150);
    fillOutlined(cr, fg);
    triangle(cr, 120, 60, 120, 150, 62, 150);
    fillOutlined(cr, Rgb::parse("#e8412c"));
    cairo_move_to(cr, 36, 166);
    cairo_line_to(cr, 220, 166);
    cairo_line_to(cr, 192, 210);
    cairo_line_to(cr, 64, 210);
    cairo_close_path(cr);
    fillOutlined(cr, Rgb::parse("#6d4c2f"));
    cairo_move_to(cr, 0, 226);
    // Four curves, each 64 wide, run from x 0 to 256 and span the icon's whole width.
    for (int i = 0; i < 4; ++i)
        cairo_curve_to(cr, i * 64 + 16, 210, i * 64 + 48, 242, i * 64 + 64, 226);
    stroke(cr, kWhite, 7);
}

void ball(cairo_t* cr, Rgb, Rgb fg) {
    cairo_save(cr);
    cairo_translate(cr, 128, 226);
    // The shadow is a circle of radius 70 flattened to 0.22, about 15 tall, under the ball.
    cairo_scale(cr, 1, 0.22);
    circle(cr, 0, 0, 70);
    cairo_restore(cr);
    source(cr, kOutline, 0.3);
    cairo_fill(cr);
    circle(cr, 128, 116, 86);
    fillOutlined(cr, fg, 7);
    line(cr, 42, 116, 214, 116);
    line(cr, 128, 30, 128, 202);
    stroke(cr, kOutline, 6);
    // After the previous stroke there is no current point, so each arc starts a path of its own
    // with no line leading in; the second arc mirrors the first about x 128.
    cairo_arc(cr, 20, 116, 76, -0.9, 0.9);
    stroke(cr, kOutline, 6);
    cairo_arc_negative(cr, 236, 116, 76, kPi + 0.9, kPi - 0.9);
    stroke(cr, kOutline, 6);
    circle(cr, 92, 72, 16);
    source(cr, kWhite, 0.45);
    cairo_fill(cr);
}

// The maker's arcade: a grid of four small tiles, each with a shape of one of the games.
void grid(cairo_t* cr, Rgb, Rgb fg) {
    const Rgb tiles[] = {Rgb::parse("#2f80ed"), Rgb::parse("#27ae60"), Rgb::parse("#9b51e0"),
                         Rgb::parse("#e8412c")};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row: for i 3, x 134 and y 130. Tiles are 88 wide at
        // a pitch of 100, leaving a gap of 12.
        const double x = 34 + (i % 2) * 100;
        const double y = 30 + (i / 2) * 100;
        roundedRect(cr, x, y, 88, 88, 18);
        fillOutlined(cr, tiles[i]);
        const double cx = x + 44, cy = y + 44;
        // The tile's index chooses its shape; default covers the last tile.
        switch (i) {
            case 0:
                starPath(cr, cx, cy, 30, 13);
                break;
            case 1:
                circle(cr, cx, cy, 26);
                break;
            case 2:
                triangle(cr, cx, cy - 28, cx + 28, cy + 22, cx - 28, cy + 22);
                break;
            default:
                roundedRect(cr, cx - 24, cy - 24, 48, 48, 8);
        }
        fillOutlined(cr, fg, 5);
    }
}

}  // namespace

Rgb Rgb::parse(const std::string& hex) {
    // An optional leading "#" is skipped and the rest read as hexadecimal; text that is not
    // hexadecimal reads as 0, which gives black.
    const long v = std::strtol(hex.c_str() + (hex.starts_with("#") ? 1 : 0), nullptr, 16);
    // The bytes above the low three are masked off. For "#ff8000" this gives r 1, g 128 / 255
    // (about 0.502) and b 0.
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

bool drawMotif(cairo_t* cr, const std::string& motif, Rgb background, Rgb foreground) {
    // The table is built once, on the first call, and matched by exact name.
    static const std::map<std::string, void (*)(cairo_t*, Rgb, Rgb)> motifs = {
        {"bike", bike},         {"skate", skate}, {"fish", fish},   {"rocket", rocket},
        {"tank", tank},         {"bird", bird},   {"star", star},   {"blocks", blocks},
        {"mountain", mountain}, {"wave", wave},   {"ghost", ghost}, {"robot", robot},
        {"plane", plane},       {"cat", cat},     {"dice", dice},   {"flower", flower},
        {"moon", moon},         {"crown", crown}, {"gem", gem},     {"car", car},
        {"boat", boat},         {"ball", ball},   {"grid", grid},   {"jump", jump},
    };
    const auto found = motifs.find(motif);
    // An unknown name draws nothing and leaves the icon as it was.
    if (found == motifs.end())
        return false;
    found->second(cr, background, foreground);
    return true;
}

void drawClose(cairo_t* cr) {
    // A disc of radius 22 centred in the 50 x 50 image leaves a margin of 3; the preserve keeps
    // its path for the white ring.
    circle(cr, 25, 25, 22);
    source(cr, kOutline, 0.9);
    cairo_fill_preserve(cr);
    source(cr, kWhite);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // Both strokes of the cross form one path, stroked together with round caps.
    line(cr, 17, 17, 33, 33);
    line(cr, 33, 17, 17, 33);
    stroke(cr, kWhite, 4.5);
}

}  // namespace appicons
