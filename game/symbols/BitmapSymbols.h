/*
 * Declares one rt::BitmapData subclass per bitmap symbol through a macro. The macro fixes each
 * symbol's authored width and height as WIDTH and HEIGHT and uses them as the constructor
 * defaults. defineBitmapClass reads the same constants when a class lookup passes fewer than two
 * arguments. The macro is undefined at the end, so BitmapSymbols.cpp can define one of that name
 * with a single parameter.
 */
#pragma once

#include "runtime/display/BitmapData.h"

// Bitmap symbols: images of the game's content. Each constructor takes width and height,
// defaulting to the authored size; every instance of one symbol and size shares its pixels until
// it writes to them.
#define BMX_BITMAP_SYMBOL(Name, W, H)                          \
    class Name : public rt::BitmapData {                       \
      public:                                                  \
        static constexpr int WIDTH = W;                        \
        static constexpr int HEIGHT = H;                       \
        explicit Name(int width = WIDTH, int height = HEIGHT); \
    };

// Arguments are the name, then the authored width and height in pixels; for example, ground4 with
// no arguments is 368 by 50.
BMX_BITMAP_SYMBOL(bg_pack1, 800, 480)
BMX_BITMAP_SYMBOL(corner1, 83, 80)
BMX_BITMAP_SYMBOL(corner2, 83, 80)
BMX_BITMAP_SYMBOL(corner3, 80, 76)
BMX_BITMAP_SYMBOL(corner4, 80, 76)
BMX_BITMAP_SYMBOL(fillBitmap, 256, 128)
BMX_BITMAP_SYMBOL(flatRail, 44, 14)
BMX_BITMAP_SYMBOL(flatRailStart, 21, 80)
BMX_BITMAP_SYMBOL(ground1, 368, 194)
BMX_BITMAP_SYMBOL(ground2, 384, 195)
BMX_BITMAP_SYMBOL(ground3, 368, 179)
BMX_BITMAP_SYMBOL(ground4, 368, 50)
BMX_BITMAP_SYMBOL(ground5, 368, 98)
BMX_BITMAP_SYMBOL(ground6, 368, 131)
BMX_BITMAP_SYMBOL(ground7, 368, 67)
BMX_BITMAP_SYMBOL(ground8, 368, 35)
BMX_BITMAP_SYMBOL(ground9, 368, 82)
BMX_BITMAP_SYMBOL(gum1, 27, 15)
BMX_BITMAP_SYMBOL(gum2, 47, 21)
BMX_BITMAP_SYMBOL(gum4, 28, 14)
BMX_BITMAP_SYMBOL(oil1, 24, 10)
BMX_BITMAP_SYMBOL(oil2, 82, 26)
BMX_BITMAP_SYMBOL(oil3, 83, 27)
BMX_BITMAP_SYMBOL(oil4, 20, 8)
BMX_BITMAP_SYMBOL(pow1, 249, 175)
BMX_BITMAP_SYMBOL(pow2, 249, 175)
BMX_BITMAP_SYMBOL(pow3, 249, 175)
BMX_BITMAP_SYMBOL(pow4, 249, 175)
BMX_BITMAP_SYMBOL(railBit, 44, 36)
BMX_BITMAP_SYMBOL(railEnd, 35, 96)
BMX_BITMAP_SYMBOL(railStart, 21, 80)
BMX_BITMAP_SYMBOL(tree, 10, 51)
BMX_BITMAP_SYMBOL(tree1, 170, 107)
BMX_BITMAP_SYMBOL(tree2, 101, 64)
BMX_BITMAP_SYMBOL(tree3, 62, 86)
BMX_BITMAP_SYMBOL(tree4, 65, 85)
BMX_BITMAP_SYMBOL(treebase, 52, 56)

#undef BMX_BITMAP_SYMBOL
