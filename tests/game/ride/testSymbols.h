/*
 * Registers, in the global class registry, an art class for each name the ride tests construct,
 * skipping any name the registry already finds so an existing definition is kept. Bitmap names
 * build blank BitmapData at a per-name default size unless constructor arguments give one. Drawn
 * names build a Sprite or MovieClip, chosen by their base, and run a drawing callback on each new
 * instance. Nothing is registered until defineStandInSymbols is called.
 */
#pragma once

// Transitional: plain stand-ins for the art symbols the ride uses, defined only where the art
// library has not defined the name. Goes away once the art library's registration is linked in.
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/ClassRegistry.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

inline void defineStandInSymbols() {
    auto& registry = rt::ClassRegistry::global();
    // The factory reads an optional width and then an optional height from the constructor
    // arguments. For example, "flatRail" defined at 44 by 14 and built with the single argument 10
    // gives a 10 by 14 bitmap.
    auto bitmap = [&](const char* name, int w, int h) {
        if (registry.find(name))
            return;
        registry.define(name, rt::ClassRegistry::BITMAP_DATA,
                        [w, h](const rt::ClassArgs& a) -> std::shared_ptr<rt::Object> {
                            int width = a.size() > 0 ? static_cast<int>(a[0]) : w;
                            int height = a.size() > 1 ? static_cast<int>(a[1]) : h;
                            return std::make_shared<rt::BitmapData>(width, height);
                        });
    };
    // The callback is copied into the factory, so it runs again for every instance rather than
    // once at definition.
    auto drawn = [&](const char* name, const char* base, std::function<void(rt::Sprite&)> draw) {
        if (registry.find(name))
            return;
        registry.define(
            name, base, [base, draw](const rt::ClassArgs&) -> std::shared_ptr<rt::Object> {
                // Compares the base's text, not its pointer. Exactly the sprite base gives a plain
                // Sprite, and any other base gives a MovieClip, returned through a Sprite pointer
                // so one draw signature serves both.
                std::shared_ptr<rt::Sprite> s = std::string(base) == rt::ClassRegistry::SPRITE
                                                    ? std::make_shared<rt::Sprite>()
                                                    : std::make_shared<rt::MovieClip>();
                draw(*s);
                return s;
            });
    };
    // Makes a drawing callback that fills one rectangle with its top-left corner at (x, y) in the
    // symbol's own coordinates. For example, box(-9, -9, 18, 18) centres an 18-pixel square on the
    // origin.
    auto box = [](double x, double y, double w, double h) {
        return [=](rt::Sprite& s) {
            s.graphics().beginFill(0x808080);
            s.graphics().drawRect(x, y, w, h);
            s.graphics().endFill();
        };
    };
    const char* clip = rt::ClassRegistry::MOVIE_CLIP;
    const char* sprite = rt::ClassRegistry::SPRITE;
    bitmap("bg_pack1", 800, 480);
    // Scenery, at its authored sizes.
    const struct {
        const char* name;
        int w, h;
    } scenery[] = {{"corner1", 83, 80},   {"corner2", 83, 80},   {"corner3", 80, 76},
                   {"corner4", 80, 76},   {"flatRail", 44, 14},  {"flatRailStart", 21, 80},
                   {"ground1", 368, 194}, {"ground2", 384, 195}, {"ground3", 368, 179},
                   {"ground4", 368, 50},  {"ground5", 368, 98},  {"ground6", 368, 131},
                   {"ground7", 368, 67},  {"ground8", 368, 35},  {"ground9", 368, 82},
                   {"gum1", 27, 15},      {"gum2", 47, 21},      {"gum4", 28, 14},
                   {"oil1", 24, 10},      {"oil2", 82, 26},      {"oil3", 83, 27},
                   {"oil4", 20, 8},       {"railBit", 44, 36},   {"railStart", 21, 80},
                   {"tree", 10, 51},      {"tree1", 170, 107},   {"tree2", 101, 64},
                   {"tree3", 62, 86},     {"treebase", 52, 56}};
    for (const auto& s : scenery)
        bitmap(s.name, s.w, s.h);
    bitmap("fillBitmap", 256, 128);
    for (const char* pow : {"pow1", "pow2", "pow3", "pow4"})
        bitmap(pow, 249, 175);
    drawn("wheel_mc", sprite, box(-9, -9, 18, 18));
    drawn("pointer", sprite, box(-2, 0, 4, 8));
    // The 90 by 60 box spans x from -30 to 60 and y from -60 to 0, so it sits above the origin.
    drawn("bmx_mc", clip, box(-30, -60, 90, 60));
    drawn("tricks_mc", clip, box(-30, -60, 90, 60));
    for (const char* name : {"star_mc", "collectable_mc", "arrow_mc"})
        drawn(name, clip, box(-15, -15, 30, 30));
    for (const char* name : {"bikerDead_mc", "checkpoint", "finish", "bird", "clown", "roller",
                             "bin", "cone", "sign1"}) {
        drawn(name, clip, box(-20, -40, 40, 40));
    }
    // Each of these clips carries a MovieClip child named hit covering x -20 to 20 and y -40 to 0,
    // so lookups of hit by name find it.
    for (const char* name : {"hut1", "hut2", "light"}) {
        drawn(name, clip, [](rt::Sprite& s) {
            auto hit = std::make_shared<rt::MovieClip>();
            hit->setName("hit");
            hit->graphics().beginFill(0);
            hit->graphics().drawRect(-20, -40, 40, 40);
            s.addChild(hit);
        });
    }
    // The caption clip holds an empty TextField named txt, which code that writes the trick
    // caption looks up by that name.
    drawn("trickname_mc", clip, [](rt::Sprite& s) {
        auto txt = std::make_shared<rt::TextField>();
        txt->setName("txt");
        s.addChild(txt);
    });
}
