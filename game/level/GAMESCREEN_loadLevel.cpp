// Level building: turns one level document into drawn ground, collision and rail geometry,
// scenery bitmaps, level objects and the rider. Documents have y pointing up; everything built
// here lives in gameArea space, y pointing down.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "game/app/Main.h"
#include "game/objects/arrow.h"
#include "game/objects/car.h"
#include "game/objects/checkPoint2.h"
#include "game/objects/collectable.h"
#include "game/objects/danger.h"
#include "game/objects/speedChanger.h"
#include "game/objects/star.h"
#include "game/ride/GAMESCREEN.h"
#include "game/ride/biker.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"
#include "runtime/value/Conversions.h"
#include "runtime/xml/XML.h"

namespace {

// What a level document may hold. Far beyond the shipped levels (about 40,000 pixels long, angles
// 0 to 360, arrow forces 100 to 500), yet small enough that positions stay exact as ints and
// the physics never meets an infinity.
struct Range {
    // Both bounds are inclusive: a value equal to lowest or highest is accepted.
    double lowest, highest;
};
constexpr Range COORDINATE{-1'000'000, 1'000'000};  // pixels
constexpr Range ANGLE{-360, 360};                   // degrees
constexpr Range SCALE{-100, 100};
constexpr Range FORCE{0, 10'000};
constexpr Range RADIUS{0, 10'000};  // pixels

// Reads the attributes of one document element, naming the level and the element in its errors.
class reader {
  public:
    // The reader holds a reference to node, so the element must outlive it. index is zero-based
    // and printed one-based.
    reader(int level, const rt::XML& node, std::size_t index)
        : level_(level), node_(node), index_(index) {}

    // A Number within the range; NaN and the infinities never are.
    double number(const char* name, Range range) const {
        if (!node_.hasAttribute(name))
            fail(std::string("attribute \"") + name + "\" is missing");
        double v = node_.attributeNumber(name);
        // NaN fails both comparisons, so the negated test refuses it along with out-of-range
        // values.
        if (!(v >= range.lowest && v <= range.highest)) {
            fail(std::string("attribute \"") + name + "\" is \"" + node_.attribute(name) +
                 "\", not a number from " + whole(range.lowest) + " to " + whole(range.highest));
        }
        return v;
    }
    double coordinate(const char* name) const { return number(name, COORDINATE); }
    int integer(const char* name) const { return rt::toInt32(coordinate(name)); }
    std::string text(const char* name) const { return node_.attribute(name); }

  private:
    static std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }

    [[noreturn]] void fail(const std::string& what) const {
        // level_ is the zero-based Main level index, so one is added to print the level number
        // players see.
        throw std::runtime_error("level " + std::to_string(level_ + 1) + ", <" + node_.name() +
                                 "> number " + std::to_string(index_ + 1) + ": " + what);
    }

    int level_;
    const rt::XML& node_;
    std::size_t index_;
};

}  // namespace

// Puts the object both on gameArea, for drawing, and in gameObjects. Every object added through
// here is in both.
template <class T>
void GAMESCREEN::addObject(const std::shared_ptr<T>& object) {
    gameArea->addChild(object);
    gameObjects.push_back(object);
}

void GAMESCREEN::loadLevel(const rt::XML& doc) {
    const int level = _main->level;
    topScore = _main->topscoreList.at(static_cast<std::size_t>(level));
    bg_mc->addChild(background);

    // A section's child elements, in document order.
    auto list = [&](const char* name) { return doc.child(name).children(); };

    const rt::XML startNode = doc.child("Start");
    // Start is the one section that must exist, and it is refused before anything else is read.
    if (!startNode.exists())
        throw std::runtime_error("level " + std::to_string(level + 1) + ": no <Start>");
    reader start(level, startNode, 0);
    // _spawnX keeps the exact start x, while _leftLimit holds its int32 form. The start y is
    // flipped to screen space, like every y below.
    _spawnX = start.coordinate("x");
    _leftLimit = rt::toInt32(_spawnX);
    spawnY = -start.coordinate("y");

    const auto dangers = list("Dangers");
    for (std::size_t i = 0; i < dangers.size(); ++i) {
        reader r(level, dangers[i], i);
        addObject(gameObject::make<danger>(r.coordinate("x"), -r.coordinate("y"), r.text("type"),
                                           r.number("rotation", ANGLE), this));
    }

    const auto cars = list("Cars");
    for (std::size_t i = 0; i < cars.size(); ++i) {
        reader r(level, cars[i], i);
        // The sprite text names a runtime class that supplies the car's skin.
        const rt::ClassInfo& skin = rt::getDefinitionByName(r.text("sprite"));
        addObject(gameObject::make<car>(skin, r.coordinate("x"), -r.coordinate("y"),
                                        r.number("angle", ANGLE), r.coordinate("endX"),
                                        -r.coordinate("endY"), this));
    }

    auto& g = gameArea->graphics();
    for (const rt::XML& ground : list("Collision")) {
        groundEntry entry;
        entry.filled = ground.attribute("fill") == "true";
        // Each ground resets the line style and then chooses its fill or ends it, so one ground's
        // fill never carries into the next.
        g.lineStyle(1, 0x000000, 1, false, "normal", "", "", 3);
        if (entry.filled) {
            g.beginBitmapFill(
                rt::getDefinitionByName("fillBitmap").create<rt::BitmapData>({256, 128}),
                std::nullopt, true, false);
        } else {
            g.endFill();
        }
        // lowest tracks the largest screen y (-py), which is the ground's lowest point on screen.
        // It is set from the first vertex, so its initial 0 never counts.
        double lowest = 0;
        bool first = true;
        const auto points = ground.children();
        for (std::size_t i = 0; i < points.size(); ++i) {
            reader r(level, points[i], i);
            int px = r.integer("x");
            int py = r.integer("y");
            // The drawn outline lies 25 pixels below the collision line.
            if (first) {
                // A vertex at document y 100 is drawn at screen y -75 and stored for collision at
                // -100.
                g.moveTo(px, 25 - py);
                entry.minX = entry.maxX = px;
                lowest = -py;
                first = false;
            } else {
                entry.minX = std::min<double>(px, entry.minX);
                entry.maxX = std::max<double>(px, entry.maxX);
                lowest = std::max<double>(-py, lowest);
                g.lineTo(px, 25 - py);
            }
            // areaLimitRight only grows, so it ends as the largest vertex x over all grounds.
            areaLimitRight = std::max<double>(areaLimitRight, px);
            entry.points.emplace_back(px, -py);
        }
        if (first) {
            // A ground without vertices spans no x and is never found.
            entry.minX = entry.maxX = std::numeric_limits<double>::quiet_NaN();
        }
        if (entry.filled) {
            // A filled shape is closed by running down to 500 pixels below the lowest vertex at
            // maxX, then back at minX. With vertices at screen y -100 and 50, the bottom edge lies
            // at 550.
            g.lineTo(entry.maxX, lowest + 500);
            g.lineTo(entry.minX, lowest + 500);
            g.endFill();
        }
        // Every ground is stored, even one without vertices, so _collisionPoint keeps the
        // document's ground order.
        _collisionPoint.push_back(std::move(entry));
    }

    const auto objects = list("Objects");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        reader r(level, objects[i], i);
        const rt::ClassInfo& art = rt::getDefinitionByName(r.text("sprite"));
        int ax = r.integer("x");
        int ay = r.integer("y");
        double angle = r.number("angle", ANGLE);
        double sx = r.number("scaleX", SCALE);
        double sy = r.number("scaleY", SCALE);
        // Each object is a bitmap of the named class inside its own holder sprite. The holder's
        // position, scale and rotation act around the anchor, while the bitmap's offset decides
        // where the image sits against it.
        auto bitmap = std::make_shared<rt::Bitmap>(art.create<rt::BitmapData>(), "auto", false);
        auto holder = std::make_shared<rt::Sprite>();
        holder->addChild(bitmap);
        // With scale 1 or -1 the image sits right of and above its anchor, mirrored at -1.
        if (sx == -1)
            bitmap->setX(-bitmap->width());
        if (sy == 1)
            bitmap->setY(-bitmap->height());
        holder->setX(ax);
        holder->setY(-ay);
        holder->setScaleX(sx);
        holder->setScaleY(sy);
        holder->setRotation(angle);
        gameArea->addChild(holder);
        // spriteList and bitmapList grow together, so a holder and its bitmap share an index.
        spriteList.push_back(holder);
        bitmapList.push_back(bitmap);
    }

    const auto checkPoints = list("CheckPoints");
    for (std::size_t i = 0; i < checkPoints.size(); ++i) {
        reader r(level, checkPoints[i], i);
        int cx = r.integer("x");
        int cy = r.integer("y");
        std::string type = r.text("type");
        // With several finish checkpoints, the last one in the document sets _rightLimit. With
        // none, it keeps its earlier value.
        if (type == "finish")
            _rightLimit = cx;
        addObject(gameObject::make<checkPoint2>(cx, -cy, type, this));
    }

    for (const rt::XML& rail : list("Rails")) {
        railLine points;
        const auto vertices = rail.children();
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            reader r(level, vertices[i], i);
            // Rail vertices are stored without the 25-pixel offset that the ground outline gets.
            points.emplace_back(r.integer("x"), -r.integer("y"));
        }
        _railPoint.push_back(std::move(points));
    }

    const auto pickups = list("Pickups");
    for (std::size_t i = 0; i < pickups.size(); ++i) {
        reader r(level, pickups[i], i);
        std::string type = r.text("type");
        // A pickup of any other type is skipped without error, and its remaining attributes are
        // never read.
        if (type == "arrow") {
            addArrow(r.coordinate("x"), -r.coordinate("y"), r.number("rotation", ANGLE),
                     r.number("force", FORCE));
        } else if (type == "star") {
            addStar(r.coordinate("x"), -r.coordinate("y"), r.number("rotation", ANGLE));
        } else if (type == "collectable") {
            // addCollectable adds each collectable to collectAbleMax.
            addCollectable(r.coordinate("x"), -r.coordinate("y"), r.number("rotation", ANGLE));
        }
    }

    const auto speeds = list("Speeds");
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        reader r(level, speeds[i], i);
        addSpeed(r.coordinate("x"), -r.coordinate("y"), r.number("radius", RADIUS),
                 r.text("slow") == "1");
    }

    // Runs after the pickup loop, so every collectable has been counted into the total shown.
    token_txt->setText("0/" + std::to_string(collectAbleMax));
    drawPie(0);
    // The rider is added last, at the flipped start position, once all ground and rails exist.
    addBike(_spawnX, spawnY);
}

void GAMESCREEN::addStar(double x, double y, double rotation) {
    addObject(gameObject::make<star>(x, y, rotation, this));
}

void GAMESCREEN::addCollectable(double x, double y, double rotation) {
    collectAbleMax += 1;
    addObject(gameObject::make<collectable>(x, y, rotation, this));
}

void GAMESCREEN::addArrow(double x, double y, double rotation, double force) {
    addObject(gameObject::make<arrow>(x, y, rotation, force, this));
}

void GAMESCREEN::addSpeed(double x, double y, double radius, bool slow) {
    addObject(gameObject::make<speedChanger>(x, y, radius, slow, this));
}

void GAMESCREEN::addBike(double x, double y) {
    // Assigning a new rider destroys any previous one owned by _bike.
    _bike = std::make_unique<biker>(this);
    _bike->reset(x, y);
}
