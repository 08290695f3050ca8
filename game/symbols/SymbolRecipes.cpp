/*
 * Implements the registration helpers declared in SymbolRecipes.h. defineContentClass maps an
 * entry's kind to a registry base and a factory lambda. soundBase chooses the base for sounds.
 * Each lambda captures the name by value, so it outlives the caller's string, and builds a new
 * instance from the shared library on every call.
 */
#include "game/symbols/SymbolRecipes.h"

#include "runtime/content/SymbolLibrary.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/sound/Sound.h"

using rt::ClassArgs;
using rt::ClassRegistry;
using rt::content::SymbolKind;

rt::content::SymbolLibrary& symbolLibrary() {
    return rt::content::SymbolLibrary::shared();
}

void defineContentClass(ClassRegistry& r, const std::string& name, SymbolKind kind) {
    // Has no default case, so a kind outside these five registers nothing.
    switch (kind) {
        case SymbolKind::Clip:
            r.define(name, ClassRegistry::MOVIE_CLIP, [name](const ClassArgs&) {
                auto clip = std::make_shared<rt::MovieClip>();
                symbolLibrary().buildFromCatalogue(*clip, name);
                return clip;
            });
            break;
        case SymbolKind::Sprite:
            r.define(name, ClassRegistry::SPRITE, [name](const ClassArgs&) {
                auto sprite = std::make_shared<rt::Sprite>();
                symbolLibrary().drawSprite(*sprite, name);
                return sprite;
            });
            break;
        case SymbolKind::Bitmap:
            r.define(name, ClassRegistry::BITMAP_DATA, [name](const ClassArgs& a) {
                // A missing width or height becomes 0 here, unlike defineBitmapClass, which falls
                // back to the authored size.
                int w = a.size() > 0 ? static_cast<int>(a[0]) : 0;
                int h = a.size() > 1 ? static_cast<int>(a[1]) : 0;
                return symbolLibrary().makeBitmapData(name, w, h);
            });
            break;
        case SymbolKind::Sound:
            // soundBase runs at registration, so the base depends on whether flash.media.Sound is
            // already registered then.
            r.define(name, soundBase(r), [name](const ClassArgs&) {
                return std::make_shared<rt::Sound>(name, symbolLibrary().soundFile(name));
            });
            break;
        case SymbolKind::Button:
            r.define(name, ClassRegistry::SIMPLE_BUTTON,
                     [name](const ClassArgs&) { return symbolLibrary().create(name); });
            break;
    }
}

std::string soundBase(const ClassRegistry& r) {
    // Uses the event dispatcher base when no flash.media.Sound class is registered.
    return r.find("flash.media.Sound") ? "flash.media.Sound" : ClassRegistry::EVENT_DISPATCHER;
}
