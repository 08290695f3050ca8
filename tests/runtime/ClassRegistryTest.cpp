/*
 * Checks the runtime's class registry and BitmapData. Classes are registered under exact names
 * with a base class and an optional factory. They are looked up with get, instantiated with create
 * or construct, and tested with isInstance and isSubclassOf along their base chain; unknown names
 * raise error 1065 as a ReferenceError. The BitmapData test covers premultiplied storage, pixel
 * sharing between clones until one is written, dispose, opaque bitmaps and size limits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/core/ClassRegistry.h"
#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/RuntimeClasses.h"

namespace {

// A bitmap subclass built by the corner1 factory; its default 83 by 80 size is what a create with
// no arguments must report.
class BitmapSymbol : public rt::BitmapData {
  public:
    BitmapSymbol(int w = 83, int h = 80) : BitmapData(w, h, true, 0xFFFFFFFF) {}
};

TEST(ClassRegistry, LooksUpExactNamesAndConstructs) {
    rt::ClassRegistry registry;
    rt::defineRuntimeClasses(registry);
    // The name is matched exactly, non-ASCII characters included; define<T> registers T itself, so
    // no factory is passed.
    registry.define<rt::MovieClip>("game_fla:按钮上_41", rt::ClassRegistry::MOVIE_CLIP);
    registry.define("corner1", rt::ClassRegistry::BITMAP_DATA,
                    [](const rt::ClassArgs& a) -> std::shared_ptr<rt::Object> {
                        // The factory uses the first two arguments as width and height only when
                        // both are given, so create({20, 10}) gives a 20 by 10 bitmap; otherwise
                        // the default size is used.
                        if (a.size() >= 2) {
                            return std::make_shared<BitmapSymbol>(static_cast<int>(a[0]),
                                                                  static_cast<int>(a[1]));
                        }
                        return std::make_shared<BitmapSymbol>();
                    });

    auto clip = registry.get("game_fla:按钮上_41").create<rt::MovieClip>();
    ASSERT_TRUE(clip);
    // A clip created with no arguments reports one frame.
    EXPECT_EQ(clip->totalFrames(), 1);
    EXPECT_EQ(registry.get("corner1").create<rt::BitmapData>()->width(), 83);
    EXPECT_EQ(registry.get("corner1").create<rt::BitmapData>({20, 10})->height(), 10);

    // Instance-of along the base chain.
    const rt::ClassInfo& sprite = registry.get(rt::ClassRegistry::SPRITE);
    // MovieClip's base chain passes through Sprite and DisplayObject but not BitmapData, which is
    // what these three checks rely on.
    EXPECT_TRUE(sprite.isInstance(*clip));
    EXPECT_TRUE(registry.get(rt::ClassRegistry::DISPLAY_OBJECT).isInstance(*clip));
    EXPECT_FALSE(registry.get(rt::ClassRegistry::BITMAP_DATA).isInstance(*clip));
    EXPECT_TRUE(registry.get("corner1").isSubclassOf(registry.get(rt::ClassRegistry::OBJECT)));

    // Asking for the wrong type.
    EXPECT_THROW(registry.get("corner1").create<rt::MovieClip>(), rt::TypeError);
    // A class without a constructor.
    EXPECT_THROW(registry.get(rt::ClassRegistry::DISPLAY_OBJECT).construct(), rt::TypeError);
}

TEST(ClassRegistry, UnknownNamesThrowTheReferenceError) {
    rt::Runtime runtime;
    rt::ClassRegistry registry;
    rt::defineRuntimeClasses(registry);
    registry.define<rt::MovieClip>("bird", rt::ClassRegistry::MOVIE_CLIP);
    // Lookup is exact: a different case, a trailing space and an empty name all fail, and each
    // name is quoted unchanged in the message.
    for (const char* name : {"Bird", "bird ", "emptycrash", ""}) {
        try {
            registry.get(name);
            ADD_FAILURE() << name;
        } catch (const rt::ReferenceError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Error #1065: Variable ") + name + " is not defined.");
            EXPECT_EQ(e.errorID(), 1065);
        }
    }
    // Naming an unknown base fails the definition the same way a failed lookup does.
    EXPECT_THROW(registry.define("x", "no.such.Base"), rt::ReferenceError);
    EXPECT_THROW(rt::getDefinitionByName("surely_not_defined"), rt::ReferenceError);
    EXPECT_NO_THROW(rt::getDefinitionByName("flash.display.MovieClip"));
}

TEST(BitmapData, PixelsArePremultipliedAndSharedUntilWritten) {
    rt::BitmapData a(4, 3, true, 0x80FF0000);
    // Four 32-bit pixels per row make a 16-byte stride.
    EXPECT_EQ(a.pixels().stride(), 16);
    // Worked value: alpha 0x80 is 128 of 255, so red 0xFF is stored as about 0xFF × 128 / 255 =
    // 0x80 and is read back unpremultiplied as 0xFF.
    EXPECT_EQ(a.pixels().row(0)[0], 0x80800000u);  // stored premultiplied
    EXPECT_EQ(a.getPixel32(0, 0), 0x80FF0000u);
    // x runs 0 to 3 for a width of 4, so x = 4 is outside and reads as 0 instead of throwing.
    EXPECT_EQ(a.getPixel32(4, 0), 0u);  // outside

    auto b = a.clone();
    rt::BitmapData c(a.sharedPixels());
    // The clone shares the pixel buffer until written; the write below gives b its own copy and
    // leaves a's pixels as they were.
    EXPECT_EQ(b->sharedPixels(), a.sharedPixels());
    b->setPixel32(1, 1, 0xFF00FF00);
    EXPECT_NE(b->sharedPixels(), a.sharedPixels());
    EXPECT_EQ(a.getPixel32(1, 1), 0x80FF0000u);
    EXPECT_EQ(b->getPixel32(1, 1), 0xFF00FF00u);

    // Disposing one instance leaves the others' pixels alone.
    a.dispose();
    EXPECT_EQ(c.getPixel32(0, 0), 0x80FF0000u);
    // After dispose even width() throws, with the exact message checked below.
    try {
        (void)a.width();
        FAIL();
    } catch (const rt::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Error #2015: Invalid BitmapData.");
    }
    EXPECT_THROW(a.getPixel32(0, 0), rt::ArgumentError);
    // A second dispose is allowed.
    EXPECT_NO_THROW(a.dispose());

    // Without transparency the alpha byte reads as 0xFF whatever was passed in, both at
    // construction and through setPixel32.
    rt::BitmapData opaque(2, 2, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
    opaque.setPixel32(0, 0, 0x00000000);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF000000u);
    // A zero width and a width of 8192 are both rejected at construction.
    EXPECT_THROW(rt::BitmapData(0, 10), rt::ArgumentError);
    EXPECT_THROW(rt::BitmapData(8192, 1), rt::ArgumentError);
}

}  // namespace
