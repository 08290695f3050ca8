#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "device/ui/Geometry.h"
#include "device/ui/Window.h"
#include "runtime/backend/ScreenOverlay.h"
#include "runtime/render/CairoPtr.h"

namespace rt {
class Runtime;
}

namespace dev {

class ScrollView;

// The device's screen over the game: the key window, the alerts above it and the notices above
// everything, drawn in screen points over the stage and hit by input before the stage. Its
// picture is cached at the target's resolution and drawn again only when a view changed; each
// frame composites only the region of it that holds something. One per runtime, which holds it
// as its screen overlay.
class Screen : public rt::ScreenOverlay {
  public:
    static constexpr double kTouchSlop = 10;  // points a touch may move and still be a tap

    // Installs a screen of the given size on the runtime (replacing any other).
    static Screen& install(rt::Runtime& runtime, Size points, Size pixels);
    // The screen of the current runtime; throws std::logic_error without one.
    static Screen& current();
    static bool installed();

    Window& keyWindow() { return *key_; }
    // Where alerts put their backdrops: above the key window, below notices.
    View& alertLayer() { return *alerts_; }

    // A small dark toast near the bottom of the screen, over everything, for `seconds` on the
    // runtime's clock; a new notice replaces the one shown.
    void showNotice(const std::string& text, double seconds);
    // The text of the notice on screen, "" when none.
    std::string noticeText() const;

    int widthPoints() const override { return static_cast<int>(points_.width); }
    int heightPoints() const override { return static_cast<int>(points_.height); }
    int widthPixels() const override { return static_cast<int>(pixels_.width); }
    int heightPixels() const override { return static_cast<int>(pixels_.height); }
    void draw(cairo_t* cr) override;
    bool changed() const override;
    bool pointerDown(double x, double y) override;
    bool pointerMove(double x, double y) override;
    bool pointerUp(double x, double y) override;
    bool keyDown(std::uint32_t keyCode) override;

    // The view a touch at a screen point would go to, or null when it would reach the stage.
    std::shared_ptr<View> hitTest(Point point) const;

    Screen(Size points, Size pixels);
    ~Screen() override;

  private:
    struct Touch {
        std::shared_ptr<View> target;
        std::shared_ptr<ScrollView> scroll;
        Point start;
        Point last;
        bool dragging = false;
        std::uint64_t serial = 0;
    };

    void renderCache(double scaleX, double scaleY);
    void deliverTap(const Touch& touch);

    Size points_;
    Size pixels_;
    std::shared_ptr<Window> key_;
    std::shared_ptr<View> alerts_;
    std::shared_ptr<View> notices_;
    std::uint64_t noticeTimer_ = 0;
    std::unique_ptr<Touch> touch_;
    std::uint64_t touches_ = 0;
    rt::CairoSurfacePtr cache_;
    double cacheScaleX_ = 0;
    double cacheScaleY_ = 0;
    // The region of the cache that holds something, in its pixels (empty: nothing to draw).
    int boxX_ = 0, boxY_ = 0, boxW_ = 0, boxH_ = 0;
};

}  // namespace dev
