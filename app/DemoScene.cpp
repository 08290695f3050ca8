/*
 * Builds a demo scene as a Sprite. The constructor adds a sky with a sun, a hill with a bitmap
 * fill, a spoked wheel, a star bitmap, a title and a status text field, and a three-state button,
 * then registers two listeners. onEnterFrame counts frames and moves the wheel and the star along
 * looping paths worked out from that count. The wheel's height follows the same sine curve that
 * draws the hill's edge. onClick counts clicks and rewrites the status text in the same "clicks:
 * N" form the constructor first sets.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/TextField.h"
#include "runtime/events/MouseEvent.h"

namespace bmx {

namespace {

// A 32 x 32 two-tone checker for the hill's repeating fill.
std::shared_ptr<rt::BitmapData> checker() {
    // The whole bitmap starts in the base tone; painting the top-left and bottom-right 16 x 16
    // quarters in the second tone gives a 2 x 2 checker whose edges match when it repeats.
    auto data = std::make_shared<rt::BitmapData>(32, 32, false, 0xFF6B8E23);
    data->fillRect(rt::Rectangle(0, 0, 16, 16), 0xFF556B2F);
    data->fillRect(rt::Rectangle(16, 16, 16, 16), 0xFF556B2F);
    return data;
}

// A small star-like sprite drawn pixel by pixel, with soft alpha at its edge.
std::shared_ptr<rt::BitmapData> starPixels() {
    // Every pixel starts with alpha 0, so only pixels inside the disc below are ever visible.
    auto data = std::make_shared<rt::BitmapData>(24, 24, true, 0x00000000);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            // 11.5 is the centre between pixels 11 and 12, which makes the disc symmetric across
            // the 24 pixels.
            const double d = std::hypot(x - 11.5, y - 11.5);
            if (d < 11) {
                // Alpha is 255 wherever d is at most 10 and falls off linearly over the last
                // pixel, for example d = 10.5 gives 255 * 0.5, truncated to 127.
                const auto a = static_cast<std::uint32_t>(255 * std::min(1.0, 11 - d));
                // The shift binds tighter than the OR, so the alpha fills the top byte and the
                // fixed colour fills the low 24 bits.
                data->setPixel32(x, y, a << 24 | 0xFFD700);
            }
        }
    }
    return data;
}

// Draws a 160 x 48 rounded rectangle with a 2-pixel outline. Each button state is built on it, and
// with colour 0 it is also passed as the button's fourth argument.
std::shared_ptr<rt::Shape> buttonFace(std::uint32_t color) {
    auto face = std::make_shared<rt::Shape>();
    face->graphics().lineStyle(2, 0x222222);
    face->graphics().beginFill(color);
    face->graphics().drawRoundRect(0, 0, 160, 48, 16);
    face->graphics().endFill();
    return face;
}

std::shared_ptr<rt::TextField> label(const std::string& text, double size, std::uint32_t color,
                                     const char* align) {
    auto field = std::make_shared<rt::TextField>();
    // The format is set as the default before the text is set, so the text is given in it; align
    // is one of the TextFormatAlign values.
    rt::TextFormat format("DejaVu Sans", size, color, true);
    format.align = align;
    field->setDefaultTextFormat(format);
    field->setText(text);
    return field;
}

}  // namespace

DemoScene::DemoScene() {
    // Sky and sun.
    auto sky = addChild(std::make_shared<rt::Shape>());
    sky->graphics().beginFill(0x87CEEB);
    sky->graphics().drawRect(0, 0, 800, 480);
    sky->graphics().beginFill(0xFFF4A3, 0.9);
    sky->graphics().drawCircle(680, 90, 50);
    sky->graphics().endFill();

    // A bitmap-filled hill with an outline.
    auto hill = addChild(std::make_shared<rt::Shape>());
    auto& g = hill->graphics();
    g.lineStyle(3, 0x3B2F2F);
    g.beginBitmapFill(checker());
    // The outline starts at the bottom left, follows y = 360 + 30 sin(x / 90) at every 20 pixels
    // from x = 0 to 800 (41 points, y between 330 and 390), then drops to the bottom right;
    // endFill closes the shape.
    g.moveTo(0, 480);
    for (int x = 0; x <= 800; x += 20)
        g.lineTo(x, 360 + 30 * std::sin(x / 90.0));
    g.lineTo(800, 480);
    g.endFill();

    // A rolling wheel: a stroked circle with spokes.
    wheel_ = addChild(std::make_shared<rt::Shape>());
    wheel_->graphics().lineStyle(4, 0x111111);
    wheel_->graphics().drawCircle(0, 0, 28);
    wheel_->graphics().lineStyle(1, 0x444444);
    // Each pass draws one line through the centre from rim to rim at 0, 45, 90 and 135 degrees,
    // which makes eight spokes in all.
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 4;
        wheel_->graphics().moveTo(-28 * std::cos(a), -28 * std::sin(a));
        wheel_->graphics().lineTo(28 * std::cos(a), 28 * std::sin(a));
    }
    // This is only the starting height; every frame sets x and y again.
    wheel_->setY(300);

    star_ = addChild(std::make_shared<rt::Bitmap>(starPixels()));
    star_->setY(40);

    auto title = addChild(label("bmx runtime", 28, 0x1A1A40, rt::TextFormatAlign::LEFT));
    title->setX(24);
    title->setY(20);
    title->setWidth(400);
    title->setHeight(44);

    status_ = addChild(label("", 16, 0x1A1A40, rt::TextFormatAlign::LEFT));
    status_->setX(24);
    status_->setY(64);
    status_->setWidth(400);
    status_->setHeight(26);

    auto state = [](std::uint32_t color) {
        auto face = std::make_shared<rt::Sprite>();
        face->addChild(buttonFace(color));
        auto text = face->addChild(label("Click me", 18, 0xFFFFFF, rt::TextFormatAlign::CENTER));
        text->setWidth(160);
        text->setHeight(30);
        text->setY(11);
        return face;
    };
    auto up = state(0xE8663D);
    auto over = state(0xF08A5D);
    auto down = state(0xB84A25);
    button_ = addChild(std::make_shared<rt::SimpleButton>(up, over, down, buttonFace(0)));
    button_->setX(600);
    button_->setY(200);
    button_->addEventListener(rt::MouseEvent::CLICK, rt::Listener::bind(this, &DemoScene::onClick));

    addEventListener(rt::Event::ENTER_FRAME, rt::Listener::bind(this, &DemoScene::onEnterFrame));
    // This is the same text onClick would write for zero clicks.
    status_->setText("clicks: 0");
}

void DemoScene::onEnterFrame(rt::Event&) {
    ++frames_;
    // Roll left to right in six seconds at 30 frames per second, then start again.
    const double x = std::fmod(frames_ * 4.0, 880.0) - 40.0;
    wheel_->setX(x);
    // The hill's edge at x, raised by 30: the radius of 28 plus the 2 pixels that the 4-pixel
    // outline reaches beyond it, so the rim rests on the edge.
    wheel_->setY(360 + 30 * std::sin(x / 90.0) - 30);
    // Rotation in degrees is the distance travelled over the circumference times 360, so the wheel
    // rolls without slipping. The circumference is about 175.9, so 88 pixels turn it about 180
    // degrees.
    wheel_->setRotation(x / (2 * M_PI * 28) * 360.0);
    // The star moves 2.5 pixels a frame from -24, its own width, so it starts wholly off screen;
    // it wraps every 336 frames.
    star_->setX(std::fmod(frames_ * 2.5, 840.0) - 24.0);
    // The star bobs between 110 and 150 with a period of 20π, about 63 frames.
    star_->setY(130 + 20 * std::sin(frames_ / 10.0));
}

void DemoScene::onClick(rt::Event&) {
    ++clicks_;
    status_->setText("clicks: " + std::to_string(clicks_));
}

}  // namespace bmx
