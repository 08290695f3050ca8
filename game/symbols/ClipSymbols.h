#pragma once

#include <memory>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

// Sprite and clip symbols of the game's content. A clip takes its frames, placed children and
// stop() frame scripts from the catalogue entry of its own name; declared children are reached
// through the accessors below (the children the timeline placed under those names).

#define BMX_SPRITE_SYMBOL(Name)      \
    class Name : public rt::Sprite { \
      public:                        \
        Name();                      \
    };
#define BMX_CLIP_SYMBOL(Name)           \
    class Name : public rt::MovieClip { \
      public:                           \
        Name();                         \
    };

BMX_SPRITE_SYMBOL(pointer)
BMX_SPRITE_SYMBOL(wheel_mc)

BMX_CLIP_SYMBOL(armyhut)
BMX_CLIP_SYMBOL(arrow_mc)
BMX_CLIP_SYMBOL(bikerDead_mc)
BMX_CLIP_SYMBOL(bin)
BMX_CLIP_SYMBOL(bird)
BMX_CLIP_SYMBOL(car1)
BMX_CLIP_SYMBOL(car2)
BMX_CLIP_SYMBOL(checkpoint)
BMX_CLIP_SYMBOL(clown)
BMX_CLIP_SYMBOL(collectable_mc)
BMX_CLIP_SYMBOL(cone)
BMX_CLIP_SYMBOL(crow)
BMX_CLIP_SYMBOL(finish)
BMX_CLIP_SYMBOL(roller)
BMX_CLIP_SYMBOL(sign)
BMX_CLIP_SYMBOL(sign1)
BMX_CLIP_SYMBOL(sign2)
BMX_CLIP_SYMBOL(star_mc)
BMX_CLIP_SYMBOL(trolly)
BMX_CLIP_SYMBOL(tyres)

// The bike with its rider; frame 1 rests, frames 2.. pedal and wrap to frame 1.
class bmx_mc : public rt::MovieClip {
  public:
    bmx_mc();
    std::shared_ptr<rt::MovieClip> head_mc() const;
};

// Hazard skins whose child `hit` is the part that crashes the rider.
#define BMX_HIT_CLIP_SYMBOL(Name)                   \
    class Name : public rt::MovieClip {             \
      public:                                       \
        Name();                                     \
        std::shared_ptr<rt::MovieClip> hit() const; \
    };
BMX_HIT_CLIP_SYMBOL(hut1)
BMX_HIT_CLIP_SYMBOL(hut2)
BMX_HIT_CLIP_SYMBOL(light)

// The floating trick caption; `txt` shows the text.
class trickname_mc : public rt::MovieClip {
  public:
    trickname_mc();
    std::shared_ptr<rt::TextField> txt() const;
};

// The eight trick poses, one per frame, each frame stopped; `mc` is the pose playing now.
class tricks_mc : public rt::MovieClip {
  public:
    tricks_mc();
    std::shared_ptr<rt::MovieClip> mc() const;
};

namespace quorvex_fla {
BMX_CLIP_SYMBOL(trick1_99)
BMX_CLIP_SYMBOL(trick2_100)
BMX_CLIP_SYMBOL(trick3_101)
BMX_CLIP_SYMBOL(trick4_98)
BMX_CLIP_SYMBOL(trick5_102)
BMX_CLIP_SYMBOL(trick6_103)
BMX_CLIP_SYMBOL(trick7_104)
BMX_CLIP_SYMBOL(trick8_105)
}  // namespace quorvex_fla

#undef BMX_SPRITE_SYMBOL
#undef BMX_CLIP_SYMBOL
#undef BMX_HIT_CLIP_SYMBOL
