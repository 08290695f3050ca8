#include "game/symbols/registerSymbols.h"

#include <set>
#include <string>

#include "game/symbols/BitmapSymbols.h"
#include "game/symbols/ClipSymbols.h"
#include "game/symbols/SoundSymbols.h"
#include "runtime/content/SymbolLibrary.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"

namespace {

using rt::ClassArgs;
using rt::ClassRegistry;
using rt::content::SymbolKind;

// Bitmap symbols take (width, height); missing arguments keep the authored size.
template <class T>
void bitmap(ClassRegistry& r, const char* name, std::set<std::string>& done) {
    r.define(name, ClassRegistry::BITMAP_DATA, [](const ClassArgs& a) {
        int w = a.size() > 0 ? static_cast<int>(a[0]) : T::WIDTH;
        int h = a.size() > 1 ? static_cast<int>(a[1]) : T::HEIGHT;
        return std::make_shared<T>(w, h);
    });
    done.insert(name);
}

template <class T>
void plain(ClassRegistry& r, const char* name, const char* base, std::set<std::string>& done) {
    r.define<T>(name, base);
    done.insert(name);
}

const char* soundBase(const ClassRegistry& r) {
    return r.find("flash.media.Sound") ? "flash.media.Sound" : ClassRegistry::EVENT_DISPATCHER;
}

}  // namespace

void registerSymbols(ClassRegistry& r) {
    std::set<std::string> done;
#define BITMAP(N) bitmap<N>(r, #N, done);
    BITMAP(bg_pack1)
    BITMAP(corner1)
    BITMAP(corner2) BITMAP(corner3) BITMAP(corner4) BITMAP(fillBitmap) BITMAP(flatRail) BITMAP(
        flatRailStart) BITMAP(ground1) BITMAP(ground2) BITMAP(ground3) BITMAP(ground4)
        BITMAP(ground5) BITMAP(ground6) BITMAP(ground7) BITMAP(ground8) BITMAP(ground9) BITMAP(gum1)
            BITMAP(gum2) BITMAP(gum4) BITMAP(oil1) BITMAP(oil2) BITMAP(oil3) BITMAP(oil4) BITMAP(
                pow1) BITMAP(pow2) BITMAP(pow3) BITMAP(pow4) BITMAP(railBit) BITMAP(railEnd)
                BITMAP(railStart) BITMAP(tree) BITMAP(tree1) BITMAP(tree2) BITMAP(tree3) BITMAP(
                    tree4) BITMAP(treebase)
#undef BITMAP
#define SPRITE(N) plain<N>(r, #N, ClassRegistry::SPRITE, done);
                    SPRITE(pointer) SPRITE(wheel_mc)
#undef SPRITE
#define CLIP(N) plain<N>(r, #N, ClassRegistry::MOVIE_CLIP, done);
                        CLIP(armyhut) CLIP(arrow_mc) CLIP(bikerDead_mc) CLIP(bin) CLIP(bird)
                            CLIP(bmx_mc) CLIP(car1) CLIP(car2) CLIP(checkpoint) CLIP(clown)
                                CLIP(collectable_mc) CLIP(cone) CLIP(crow) CLIP(finish) CLIP(hut1)
                                    CLIP(hut2) CLIP(light) CLIP(roller) CLIP(sign) CLIP(sign1) CLIP(
                                        sign2) CLIP(star_mc) CLIP(trickname_mc) CLIP(tricks_mc)
                                        CLIP(trolly) CLIP(tyres)
#undef CLIP
#define TRICK(N) plain<quorvex_fla::N>(r, "quorvex_fla." #N, ClassRegistry::MOVIE_CLIP, done);
                                            TRICK(trick1_99) TRICK(trick2_100) TRICK(trick3_101)
                                                TRICK(trick4_98) TRICK(trick5_102) TRICK(trick6_103)
                                                    TRICK(trick7_104) TRICK(trick8_105)
#undef TRICK
#define SOUND(N) plain<N>(r, #N, soundBase(r), done);
                                                        SOUND(gameMusic) SOUND(scream_snd)
                                                            SOUND(rail_snd) SOUND(checkpoint_snd)
                                                                SOUND(click_snd) SOUND(token_snd)
                                                                    SOUND(coin_snd) SOUND(arrow_snd)
#undef SOUND

        // Every other class of the catalogue (the pad's button clips) plays its entry as it is.
        auto& library = rt::content::SymbolLibrary::shared();
    for (const auto& s : library.catalogue().symbols()) {
        if (s.internal || done.count(s.name))
            continue;
        std::string name = s.name;
        switch (s.kind) {
            case SymbolKind::Clip:
                r.define(name, ClassRegistry::MOVIE_CLIP, [name](const ClassArgs&) {
                    auto clip = std::make_shared<rt::MovieClip>();
                    rt::content::SymbolLibrary::shared().buildFromCatalogue(*clip, name);
                    return clip;
                });
                break;
            case SymbolKind::Sprite:
                r.define(name, ClassRegistry::SPRITE, [name](const ClassArgs&) {
                    auto sprite = std::make_shared<rt::Sprite>();
                    rt::content::SymbolLibrary::shared().drawSprite(*sprite, name);
                    return sprite;
                });
                break;
            case SymbolKind::Bitmap:
                r.define(name, ClassRegistry::BITMAP_DATA, [name](const ClassArgs& a) {
                    int w = a.size() > 0 ? static_cast<int>(a[0]) : 0;
                    int h = a.size() > 1 ? static_cast<int>(a[1]) : 0;
                    return rt::content::SymbolLibrary::shared().makeBitmapData(name, w, h);
                });
                break;
            case SymbolKind::Sound:
                r.define(name, soundBase(r), [name](const ClassArgs&) {
                    return std::make_shared<rt::Sound>(
                        name, rt::content::SymbolLibrary::shared().soundFile(name));
                });
                break;
            case SymbolKind::Button:
                r.define(name, ClassRegistry::SIMPLE_BUTTON, [name](const ClassArgs&) {
                    return rt::content::SymbolLibrary::shared().create(name);
                });
                break;
        }
    }
}

void registerSymbols() {
    registerSymbols(rt::classRegistry());
}
