/*
 * Defines the constructor of each bitmap symbol class declared in BitmapSymbols.h. Each one asks
 * the shared symbol library for the pixels stored under its own class name at the requested width
 * and height. It then hands them, with true, to rt::BitmapData.
 */
#include "game/symbols/BitmapSymbols.h"

#include "runtime/content/SymbolLibrary.h"

// #Name turns the class name into the library key, so the key always equals the class name.
#define BMX_BITMAP_SYMBOL(Name)                                                                   \
    Name::Name(int width, int height)                                                             \
        : rt::BitmapData(rt::content::SymbolLibrary::shared().bitmapPixels(#Name, width, height), \
                         true) {}

// Must list the same names as the header; a declared class left out here has no constructor and
// fails to link.
BMX_BITMAP_SYMBOL(bg_pack1)
BMX_BITMAP_SYMBOL(corner1)
BMX_BITMAP_SYMBOL(corner2)
BMX_BITMAP_SYMBOL(corner3)
BMX_BITMAP_SYMBOL(corner4)
BMX_BITMAP_SYMBOL(fillBitmap)
BMX_BITMAP_SYMBOL(flatRail)
BMX_BITMAP_SYMBOL(flatRailStart)
BMX_BITMAP_SYMBOL(ground1)
BMX_BITMAP_SYMBOL(ground2)
BMX_BITMAP_SYMBOL(ground3)
BMX_BITMAP_SYMBOL(ground4)
BMX_BITMAP_SYMBOL(ground5)
BMX_BITMAP_SYMBOL(ground6)
BMX_BITMAP_SYMBOL(ground7)
BMX_BITMAP_SYMBOL(ground8)
BMX_BITMAP_SYMBOL(ground9)
BMX_BITMAP_SYMBOL(gum1)
BMX_BITMAP_SYMBOL(gum2)
BMX_BITMAP_SYMBOL(gum4)
BMX_BITMAP_SYMBOL(oil1)
BMX_BITMAP_SYMBOL(oil2)
BMX_BITMAP_SYMBOL(oil3)
BMX_BITMAP_SYMBOL(oil4)
BMX_BITMAP_SYMBOL(pow1)
BMX_BITMAP_SYMBOL(pow2)
BMX_BITMAP_SYMBOL(pow3)
BMX_BITMAP_SYMBOL(pow4)
BMX_BITMAP_SYMBOL(railBit)
BMX_BITMAP_SYMBOL(railEnd)
BMX_BITMAP_SYMBOL(railStart)
BMX_BITMAP_SYMBOL(tree)
BMX_BITMAP_SYMBOL(tree1)
BMX_BITMAP_SYMBOL(tree2)
BMX_BITMAP_SYMBOL(tree3)
BMX_BITMAP_SYMBOL(tree4)
BMX_BITMAP_SYMBOL(treebase)
