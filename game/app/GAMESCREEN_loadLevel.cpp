// Level building: turns one level document into drawn ground, collision and rail geometry,
// scenery bitmaps, level objects and the rider. Documents have y pointing up; everything built
// here lives in gameArea space, y pointing down.
#include <algorithm>
#include <limits>
#include <string>

#include "game/app/GAMESCREEN.h"
#include "game/app/Main.h"
#include "game/objects/arrow.h"
#include "game/objects/car.h"
#include "game/objects/checkPoint2.h"
#include "game/objects/collectable.h"
#include "game/objects/danger.h"
#include "game/objects/speedChanger.h"
#include "game/objects/star.h"
#include "game/ride/biker.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"
#include "runtime/value/Conversions.h"

// Each level object goes into gameArea, so it is drawn and moves with the camera, and into
// gameObjects, so it is updated each frame, reset on restart and destroyed with the screen.
template <class T>
void GAMESCREEN::addObject(const std::shared_ptr<T>& object) {
    gameArea->addChild(object);
    gameObjects.push_back(object);
}

// at() makes a level index past Main's target-score list throw out_of_range. Collectables are
// counted while the pickups are added, so the token text is set only after every section. The
// rider is made last.
void GAMESCREEN::loadLevel(const LevelDocument& doc) {
    topScore = _main->topscoreList.at(static_cast<std::size_t>(_main->level));
    bg_mc->addChild(background);

    _spawnX = doc.start.x;
    // The start x doubles as the minimap's left limit, truncated to an integer.
    _leftLimit = rt::toInt32(_spawnX);
    spawnY = -doc.start.y;

    addDangers(doc.dangers);
    addCars(doc.cars);
    addGrounds(doc.grounds);
    addScenery(doc.objects);
    addCheckPoints(doc.checkPoints);
    addRails(doc.rails);
    addPickups(doc.pickups);
    addSpeeds(doc.speeds);

    token_txt->setText("0/" + std::to_string(collectAbleMax));
    drawPie(0);
    addBike(_spawnX, spawnY);
}

void GAMESCREEN::addDangers(const std::vector<LevelDocument::Danger>& dangers) {
    for (const LevelDocument::Danger& d : dangers)
        addObject(gameObject::make<danger>(d.x, -d.y, d.type, d.rotation, this));
}

void GAMESCREEN::addCars(const std::vector<LevelDocument::Car>& cars) {
    for (const LevelDocument::Car& c : cars) {
        const rt::ClassInfo& skin = rt::getDefinitionByName(c.sprite);
        addObject(gameObject::make<car>(skin, c.x, -c.y, c.angle, c.endX, -c.endY, this));
    }
}

// Each ground becomes one collision entry holding its vertices in gameArea space and its x extent,
// and is drawn on gameArea's own graphics. A filled ground is filled with the tiled fill bitmap;
// an open one is only an outline. areaLimitRight grows to the rightmost vertex of any ground, and
// update uses it to stop the camera.
void GAMESCREEN::addGrounds(const std::vector<LevelDocument::Ground>& grounds) {
    auto& g = gameArea->graphics();
    for (const LevelDocument::Ground& ground : grounds) {
        groundEntry entry;
        entry.filled = ground.filled;
        g.lineStyle(1, 0x000000, 1, false, "normal", "", "", 3);
        if (entry.filled) {
            g.beginBitmapFill(
                rt::getDefinitionByName("fillBitmap").create<rt::BitmapData>({256, 128}),
                std::nullopt, true, false);
        } else {
            g.endFill();
        }
        double lowest = 0;
        bool first = true;
        for (const LevelDocument::Point& p : ground.points) {
            // The drawn outline lies 25 pixels below the collision line.
            if (first) {
                g.moveTo(p.x, 25 - p.y);
                entry.minX = entry.maxX = p.x;
                lowest = -p.y;
                first = false;
            } else {
                entry.minX = std::min<double>(p.x, entry.minX);
                entry.maxX = std::max<double>(p.x, entry.maxX);
                lowest = std::max<double>(-p.y, lowest);
                g.lineTo(p.x, 25 - p.y);
            }
            areaLimitRight = std::max<double>(areaLimitRight, p.x);
            entry.points.emplace_back(p.x, -p.y);
        }
        if (first) {
            // A ground without vertices spans no x and is never found.
            entry.minX = entry.maxX = std::numeric_limits<double>::quiet_NaN();
        }
        if (entry.filled) {
            // The fill closes through two points 500 below the lowest vertex: vertices at document
            // y 100 and 40 become gameArea y -100 and -40, so the fill bottom lies at 460.
            g.lineTo(entry.maxX, lowest + 500);
            g.lineTo(entry.minX, lowest + 500);
            g.endFill();
        }
        _collisionPoint.push_back(std::move(entry));
    }
}

// Each image is wrapped in a holder sprite that takes the position, scale and rotation, so the
// offsets set on the bitmap stay in the image's own frame. spriteList keeps the holder for
// detaching and bitmapList keeps the bitmap for disposal in destroy.
void GAMESCREEN::addScenery(const std::vector<LevelDocument::Object>& objects) {
    for (const LevelDocument::Object& o : objects) {
        const rt::ClassInfo& art = rt::getDefinitionByName(o.sprite);
        auto bitmap = std::make_shared<rt::Bitmap>(art.create<rt::BitmapData>(), "auto", false);
        auto holder = std::make_shared<rt::Sprite>();
        holder->addChild(bitmap);
        // With scale 1 or -1 the image sits right of and above its anchor, mirrored at -1.
        if (o.scaleX == -1)
            bitmap->setX(-bitmap->width());
        // Any scale other than exactly 1 or -1 leaves the bitmap at the holder's origin.
        if (o.scaleY == 1)
            bitmap->setY(-bitmap->height());
        holder->setX(o.x);
        holder->setY(-o.y);
        holder->setScaleX(o.scaleX);
        holder->setScaleY(o.scaleY);
        holder->setRotation(o.angle);
        gameArea->addChild(holder);
        spriteList.push_back(holder);
        bitmapList.push_back(bitmap);
    }
}

// A checkpoint of type finish sets the minimap's right limit. With several, the last one in the
// document wins; a level without one leaves the limit at 0.
void GAMESCREEN::addCheckPoints(const std::vector<LevelDocument::CheckPoint>& checkPoints) {
    for (const LevelDocument::CheckPoint& c : checkPoints) {
        if (c.type == "finish")
            _rightLimit = c.x;
        addObject(gameObject::make<checkPoint2>(c.x, -c.y, c.type, this));
    }
}

// Rails keep only their points, with y negated into gameArea space; nothing is drawn for them
// here.
void GAMESCREEN::addRails(const std::vector<LevelDocument::Rail>& rails) {
    for (const LevelDocument::Rail& rail : rails) {
        railLine points;
        for (const LevelDocument::Point& p : rail)
            points.emplace_back(p.x, -p.y);
        _railPoint.push_back(std::move(points));
    }
}

// Pickup types other than arrow, star and collectable are skipped without notice.
void GAMESCREEN::addPickups(const std::vector<LevelDocument::Pickup>& pickups) {
    for (const LevelDocument::Pickup& p : pickups) {
        if (p.type == "arrow")
            addArrow(p.x, -p.y, p.rotation, p.force);
        else if (p.type == "star")
            addStar(p.x, -p.y, p.rotation);
        else if (p.type == "collectable")
            addCollectable(p.x, -p.y, p.rotation);
    }
}

void GAMESCREEN::addSpeeds(const std::vector<LevelDocument::Speed>& speeds) {
    for (const LevelDocument::Speed& s : speeds)
        addSpeed(s.x, -s.y, s.radius, s.slow);
}

void GAMESCREEN::addStar(double x, double y, double rotation) {
    addObject(gameObject::make<star>(x, y, rotation, this));
}

// Each collectable raises the level's token total, which is shown in the token text and checked
// for the token medal.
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

// The rider is created after every section and placed at the spawn point by the same reset that
// restart uses.
void GAMESCREEN::addBike(double x, double y) {
    _bike = std::make_unique<biker>(this);
    _bike->reset(x, y);
}
