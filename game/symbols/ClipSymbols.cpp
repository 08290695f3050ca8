/*
 * Defines the constructors and child accessors for the classes declared in ClipSymbols.h. Sprite
 * symbols draw themselves from the shared library under their own name. Clip symbols build from
 * the catalogue entry given as the macro's second argument, and trick poses from
 * "quorvex_fla."-prefixed entries. Accessors look the child up on every call and keep nothing.
 */
#include "game/symbols/ClipSymbols.h"

#include "runtime/content/SymbolLibrary.h"

namespace {

// The one shared library that every constructor here reads.
rt::content::SymbolLibrary& library() {
    return rt::content::SymbolLibrary::shared();
}

// The cast gives null when the found child has another type, so callers must check the result.
template <class T>
std::shared_ptr<T> childNamed(const rt::MovieClip& clip, const char* name) {
    return std::dynamic_pointer_cast<T>(clip.getChildByName(name));
}

}  // namespace

#define BMX_SPRITE_SYMBOL(Name)             \
    Name::Name() {                          \
        library().drawSprite(*this, #Name); \
    }
// Takes the key separately from the class name; every use below passes the same text.
#define BMX_CLIP_SYMBOL(Name, Registered)                \
    Name::Name() {                                       \
        library().buildFromCatalogue(*this, Registered); \
    }

// Adjacent literals join, so trick1_99 builds from "quorvex_fla.trick1_99".
#define BMX_TRICK_SYMBOL(Name)                                     \
    quorvex_fla::Name::Name() {                                    \
        library().buildFromCatalogue(*this, "quorvex_fla." #Name); \
    }

BMX_SPRITE_SYMBOL(pointer)
BMX_SPRITE_SYMBOL(wheel_mc)

BMX_CLIP_SYMBOL(armyhut, "armyhut")
BMX_CLIP_SYMBOL(arrow_mc, "arrow_mc")
BMX_CLIP_SYMBOL(bikerDead_mc, "bikerDead_mc")
BMX_CLIP_SYMBOL(bin, "bin")
BMX_CLIP_SYMBOL(bird, "bird")
BMX_CLIP_SYMBOL(car1, "car1")
BMX_CLIP_SYMBOL(car2, "car2")
BMX_CLIP_SYMBOL(checkpoint, "checkpoint")
BMX_CLIP_SYMBOL(clown, "clown")
BMX_CLIP_SYMBOL(collectable_mc, "collectable_mc")
BMX_CLIP_SYMBOL(cone, "cone")
BMX_CLIP_SYMBOL(crow, "crow")
BMX_CLIP_SYMBOL(finish, "finish")
BMX_CLIP_SYMBOL(roller, "roller")
BMX_CLIP_SYMBOL(sign, "sign")
BMX_CLIP_SYMBOL(sign1, "sign1")
BMX_CLIP_SYMBOL(sign2, "sign2")
BMX_CLIP_SYMBOL(star_mc, "star_mc")
BMX_CLIP_SYMBOL(trolly, "trolly")
BMX_CLIP_SYMBOL(tyres, "tyres")
BMX_CLIP_SYMBOL(bmx_mc, "bmx_mc")
BMX_CLIP_SYMBOL(hut1, "hut1")
BMX_CLIP_SYMBOL(hut2, "hut2")
BMX_CLIP_SYMBOL(light, "light")
BMX_CLIP_SYMBOL(trickname_mc, "trickname_mc")
BMX_CLIP_SYMBOL(tricks_mc, "tricks_mc")
BMX_TRICK_SYMBOL(trick1_99)
BMX_TRICK_SYMBOL(trick2_100)
BMX_TRICK_SYMBOL(trick3_101)
BMX_TRICK_SYMBOL(trick4_98)
BMX_TRICK_SYMBOL(trick5_102)
BMX_TRICK_SYMBOL(trick6_103)
BMX_TRICK_SYMBOL(trick7_104)
BMX_TRICK_SYMBOL(trick8_105)

std::shared_ptr<rt::MovieClip> bmx_mc::head_mc() const {
    // Returns whatever child is named head_mc right now, which may change as the timeline moves.
    return childNamed<rt::MovieClip>(*this, "head_mc");
}
std::shared_ptr<rt::MovieClip> hut1::hit() const {
    return childNamed<rt::MovieClip>(*this, "hit");
}
std::shared_ptr<rt::MovieClip> hut2::hit() const {
    return childNamed<rt::MovieClip>(*this, "hit");
}
std::shared_ptr<rt::MovieClip> light::hit() const {
    return childNamed<rt::MovieClip>(*this, "hit");
}
std::shared_ptr<rt::TextField> trickname_mc::txt() const {
    return childNamed<rt::TextField>(*this, "txt");
}
std::shared_ptr<rt::MovieClip> tricks_mc::mc() const {
    return childNamed<rt::MovieClip>(*this, "mc");
}
