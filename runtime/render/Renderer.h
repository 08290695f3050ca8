#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "runtime/geom/Matrix.h"
#include "runtime/render/BitmapSurfaceCache.h"
#include "runtime/render/CairoPtr.h"
#include "runtime/render/ChildBoxes.h"
#include "runtime/render/DrawnArea.h"
#include "runtime/render/GraphicsPainter.h"
#include "runtime/render/ShapeCache.h"
#include "runtime/render/StillImageCache.h"
#include "runtime/render/TextImageCache.h"
#include "runtime/render/TextPainter.h"
#include "runtime/render/TileCache.h"

namespace rt {

class Bitmap;
class DisplayObject;
class DisplayObjectContainer;
class Graphics;
class Stage;
class TextField;

// Draws the display list into a fixed-size ARGB32 frame (the stage's 800 x 480), the same way
// in a window and headless. Objects whose bounds miss the frame are skipped; a container with
// alpha below 1 and more than one thing to draw is composited as one group, any other alpha
// multiplies into what is drawn.
class Renderer {
  public:
    explicit Renderer(int width = 800, int height = 480);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the frame to the stage colour (unless the first thing drawn is an opaque bitmap
    // covering the whole frame) and draws the stage's display list.
    void render(const Stage& stage);
    // A stamp of everything render() would draw: the same stamp, the same picture. Costs a walk of
    // the list, far less than drawing it.
    std::uint64_t sceneStamp(const Stage& stage);
    // Draws one object (and what it contains) over the current frame with the given matrix
    // from its own space to the frame.
    void draw(const DisplayObject& object, const Matrix& toFrame, double alpha = 1.0);

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_.get(); }
    // Rows of native-endian premultiplied 0xAARRGGBB words, stride() bytes apart.
    const std::uint8_t* pixels() const;
    int stride() const;
    // Straight (not premultiplied) 0xAARRGGBB of one frame pixel.
    std::uint32_t pixel(int x, int y) const;
    // Throws std::runtime_error naming the path when the file cannot be written.
    void writePng(const std::filesystem::path& path) const;

  private:
    // What the renderer draws of an object, by its most derived class.
    enum class Kind { Button, Bitmap, Text, Shape, Sprite, Container, Other };
    // Looked up once per class: a chain of dynamic casts for every object of every frame costs
    // more than the drawing itself on a busy level.
    Kind kindOf(const DisplayObject& object);

    void drawObject(const DisplayObject& object, const Matrix& parent, double alpha);
    // device: the object's own space to the frame; alpha: its accumulated alpha.
    void drawContent(const DisplayObject& object, const Matrix& device, double alpha);
    void drawChildren(const DisplayObjectContainer& container, const Matrix& device, double alpha);
    void drawGraphics(const Graphics& graphics, const Matrix& device, double alpha);
    void drawBitmap(const Bitmap& bitmap, const Matrix& device, double alpha);
    void drawText(const TextField& field, const Matrix& device, double alpha);
    // Whether a box in frame pixels can touch the frame (a pixel of margin for antialiasing and
    // hairlines).
    bool onFrame(const Rectangle& box) const;
    // Whether working out a container's box means working out at most `budget` stale boxes
    // within it, none of a large container; takes what it finds off the budget.
    bool cheapToMeasure(const DisplayObjectContainer& container, int& budget);
    // Whether anything a container holds may show in the frame, judged by its box.
    bool containerMayShow(const DisplayObjectContainer& container, const Matrix& device);
    // Whether the first thing the stage draws is an opaque bitmap copied over the whole frame,
    // so clearing the frame first would change no pixel.
    bool backgroundCoversFrame(const Stage& stage);
    // Replaces a drawing context that an error has made unusable.
    void recoverFromError();

    int width_;
    int height_;
    CairoSurfacePtr surface_;
    CairoContextPtr cr_;
    BitmapSurfaceCache bitmaps_;
    ShapeCache shapes_;
    TileCache tiles_;
    StillImageCache stills_;
    // What has been drawn on this frame, and the opaque bitmap it began with: where nothing
    // else has been drawn, an image over the game is copied already blended over that bitmap.
    DrawnArea drawn_;
    std::optional<Backdrop> backdrop_;
    const Bitmap* backdropBitmap_ = nullptr;
    GraphicsPainter painter_;
    TextPainter text_;
    TextImageCache texts_;
    // Kept boxes of the large containers' children, by container.
    std::unordered_map<const DisplayObjectContainer*, ChildBoxes> childBoxes_;
    std::unordered_map<const std::type_info*, Kind> kinds_;
    const std::type_info* lastType_ = nullptr;
    Kind lastKind_ = Kind::Other;
    std::uint64_t frames_ = 0;
};

}  // namespace rt
