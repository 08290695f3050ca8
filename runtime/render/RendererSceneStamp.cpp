/*
 * Computes Renderer::sceneStamp by walking the display list recursively from the stage's children.
 * Each object mixes in its address and visibility and, if visible, its alpha and matrix. It then
 * mixes in what kindOf says it is: a button's current state, a bitmap's data and settings, a text
 * field's version and box, or a drawing's version. Containers carry the device matrix built up
 * from the stage matrix down to their children, and they are skipped with containerMayShow.
 */
#include <bit>
#include <functional>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/DrawingStamp.h"
#include "runtime/render/Renderer.h"

namespace rt {

namespace {

// A double is mixed by its exact bit pattern, so any change to a coordinate or alpha changes the
// stamp, however small, and 0.0 and -0.0 mix differently.
std::uint64_t mixNumber(std::uint64_t h, double v) {
    return hashMix(h, std::bit_cast<std::uint64_t>(v));
}

// The drawing's version is always mixed; only a drawing with a bitmap fill also mixes fillsStamp,
// so a plain drawing costs one mix.
std::uint64_t mixDrawing(std::uint64_t h, const Graphics& graphics) {
    h = hashMix(h, graphics.version());
    return hasBitmapFill(graphics) ? hashMix(h, fillsStamp(graphics)) : h;
}

}  // namespace

// Walks the list as render() does and mixes in everything render() reads: what each object is,
// where, how visible, and the stamps of its drawing, bitmap or text. A container render() passes
// over as beyond the frame adds only that it is passed over, so that something moving out of
// sight (a level's spinning stars far ahead of the rider) leaves a still screen still.
std::uint64_t Renderer::sceneStamp(const Stage& stage) {
    // Stage colour and size start the stamp, with the width in the high 32 bits and the height in
    // the low 32; 800 x 480 packs to 0x00000320000001E0.
    std::uint64_t h = hashMix(hashBasis, stage.color());
    h = hashMix(h, static_cast<std::uint64_t>(stage.stageWidth()) << 32 |
                       static_cast<std::uint32_t>(stage.stageHeight()));
    // Held in std::function so the lambda can call itself for button states and container
    // children.
    std::function<void(const DisplayObject&, const Matrix&)> walk = [&](const DisplayObject& object,
                                                                        const Matrix& parent) {
        // Objects are identified by address, so putting a different object in the same place
        // changes the stamp even if it looks the same.
        h = hashMix(h, reinterpret_cast<std::uintptr_t>(&object));
        h = hashMix(h, object.visible());
        // A hidden object adds only its address and false, so nothing under it can change the
        // stamp.
        if (!object.visible())
            return;
        h = mixNumber(h, object.alpha());
        const Matrix& m = object.matrix();
        for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
            h = mixNumber(h, v);
        // The object's own matrix followed by its parent's gives the device matrix that its button
        // state or children receive as their parent.
        const Matrix device = m.then(parent);
        const Kind kind = kindOf(object);
        switch (kind) {
            case Kind::Button:
                // A button walks only its current state, with the button's device matrix as
                // parent; a button with no state adds nothing more.
                if (const auto& state = static_cast<const SimpleButton&>(object).currentState())
                    walk(*state, device);
                break;
            case Kind::Bitmap: {
                const auto& bitmap = static_cast<const Bitmap&>(object);
                // The data pointer is mixed even when it is null, so swapping or clearing the data
                // changes the stamp; the version catches pixel edits to the same data.
                h = hashMix(h, reinterpret_cast<std::uintptr_t>(bitmap.bitmapData().get()));
                if (bitmap.bitmapData())
                    h = hashMix(h, bitmap.bitmapData()->version());
                h = hashMix(h, bitmap.smoothing());
                h = hashMix(h, std::hash<std::string>{}(bitmap.pixelSnapping()));
                break;
            }
            case Kind::Text: {
                const auto& text = static_cast<const TextField&>(object);
                h = hashMix(h, text.version());
                h = mixNumber(h, text.boxWidth());
                h = mixNumber(h, text.boxHeight());
                h = hashMix(h, text.border());
                h = hashMix(h, text.background());
                h = hashMix(h, text.backgroundColor());
                break;
            }
            case Kind::Shape:
                h = mixDrawing(h, static_cast<const Shape&>(object).graphics());
                break;
            case Kind::Sprite:
            case Kind::Container: {
                const auto& container = static_cast<const DisplayObjectContainer&>(object);
                // A container whose device matrix cannot be inverted, such as one scaled to zero,
                // or whose box misses the frame adds only true and none of its contents.
                const bool passedOver =
                    !device.invertible() || !containerMayShow(container, device);
                h = hashMix(h, passedOver);
                if (passedOver)
                    break;
                if (kind == Kind::Sprite)
                    h = mixDrawing(h, static_cast<const Sprite&>(object).graphics());
                for (const auto& child : container.children())
                    walk(*child, device);
                // The marker ends the child run, so a child moved from inside a container to just
                // after it gives a different stamp.
                h = hashMix(h, 0x2f);  // the end of the children
                break;
            }
            case Kind::Other:
                break;
        }
    };
    // Top-level children start from the stage's matrix as their parent.
    for (const auto& child : stage.children())
        walk(*child, stage.matrix());
    return h;
}

}  // namespace rt
