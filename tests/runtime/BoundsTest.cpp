#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/BoundsEpoch.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/MouseEvent.h"

namespace {

using rt::Rectangle;
using rt::Sprite;

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9) << "x";
    EXPECT_NEAR(r.y, y, 1e-9) << "y";
    EXPECT_NEAR(r.width, w, 1e-9) << "width";
    EXPECT_NEAR(r.height, h, 1e-9) << "height";
}

// A drawing to share: a 1 x 1 square at (x, x), stroked when thickness is not 0.
std::shared_ptr<rt::Graphics> drawing(double x, double thickness) {
    auto g = std::make_shared<rt::Graphics>();
    if (thickness != 0)
        g->lineStyle(thickness);
    g->beginFill(0);
    g->drawRect(x, x, 1, 1);
    return g;
}

std::shared_ptr<Sprite> box(double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

TEST(Bounds, TransformedContentGivesTheBoxAroundIt) {
    struct Case {
        const char* what;
        double x, y, scaleX, scaleY, rotation;
        Rectangle expected;
    };
    const double r2 = std::sqrt(2.0) * 10;
    const Case cases[] = {
        {"moved", 5, 7, 1, 1, 0, {5, 7, 100, 50}},
        {"scaled", 0, 0, 2, 0.5, 0, {0, 0, 200, 25}},
        {"mirrored", 0, 0, -1, 1, 0, {-100, 0, 100, 50}},
        {"quarter turn", 200, 0, 1, 1, 90, {150, 0, 50, 100}},
        {"scaled and turned", 0, 0, 2, 1, 180, {-200, -50, 200, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = std::make_shared<Sprite>();
        auto s = parent->addChild(box(100, 50));
        s->setX(c.x);
        s->setY(c.y);
        s->setScaleX(c.scaleX);
        s->setScaleY(c.scaleY);
        s->setRotation(c.rotation);
        expectRect(s->getBounds(parent.get()), c.expected.x, c.expected.y, c.expected.width,
                   c.expected.height);
        EXPECT_NEAR(s->width(), c.expected.width, 1e-9);
        EXPECT_NEAR(s->height(), c.expected.height, 1e-9);
    }
    // A 10 x 10 square turned by 45 degrees.
    auto parent = std::make_shared<Sprite>();
    auto s = parent->addChild(box(10, 10));
    s->setRotation(45);
    expectRect(s->getBounds(parent.get()), -r2 / 2, 0, r2, r2);
}

TEST(Bounds, StrokesCountWithHalfTheirThicknessExceptInGetRect) {
    auto s = std::make_shared<Sprite>();
    s->graphics().lineStyle(10, 0x000000);
    s->graphics().drawRect(0, 0, 100, 50);
    expectRect(s->getBounds(s.get()), -5, -5, 110, 60);
    expectRect(s->getRect(s.get()), 0, 0, 100, 50);

    // A line without a fill; moveTo alone draws nothing.
    auto line = std::make_shared<rt::Shape>();
    line->graphics().moveTo(500, 500);
    line->graphics().moveTo(0, 0);
    line->graphics().lineStyle(4);
    line->graphics().lineTo(10, 0);
    expectRect(line->getBounds(line.get()), -2, -2, 14, 4);

    // A curve reaches only halfway to its control point.
    auto curve = std::make_shared<rt::Shape>();
    curve->graphics().beginFill(0);
    curve->graphics().curveTo(50, 100, 100, 0);
    expectRect(curve->getBounds(curve.get()), 0, 0, 100, 50);

    // After clear() the drawing has no bounds; a path without line or fill paints nothing.
    curve->graphics().clear();
    curve->graphics().lineTo(30, 30);
    EXPECT_FALSE(curve->localBounds().has_value());
}

TEST(Bounds, ChildrenNestedTransformsAndInvisibleChildren) {
    auto stage = std::make_shared<rt::Stage>();
    auto outer = stage->addChild(std::make_shared<Sprite>());
    outer->setX(10);
    outer->setY(10);
    outer->setScaleX(2);
    outer->setScaleY(2);
    auto inner = outer->addChild(box(10, 10));
    inner->setX(5);
    inner->setY(5);
    expectRect(inner->getBounds(stage.get()), 20, 20, 20, 20);
    expectRect(outer->getBounds(stage.get()), 20, 20, 20, 20);
    expectRect(outer->getBounds(nullptr), 5, 5, 10, 10);  // its own space
    expectRect(stage->getBounds(inner.get()), 0, 0, 10, 10);

    // An invisible child still counts.
    auto hidden = outer->addChild(box(10, 10));
    hidden->setX(-5);
    hidden->setVisible(false);
    expectRect(outer->getBounds(outer.get()), -5, 0, 20, 15);

    // Bitmaps and text boxes count by their boxes.
    auto bmp = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(30, 20));
    expectRect(bmp->getBounds(bmp.get()), 0, 0, 30, 20);
    bmp->bitmapData()->dispose();
    EXPECT_EQ(bmp->width(), 0);
    auto text = std::make_shared<rt::TextField>();
    text->setWidth(120);
    text->setHeight(30);
    EXPECT_EQ(text->scaleX(), 1);
    expectRect(text->getBounds(text.get()), 0, 0, 120, 30);
}

TEST(Bounds, SettingWidthAndHeightScales) {
    auto s = box(100, 50);
    s->setWidth(250);
    s->setHeight(25);
    EXPECT_DOUBLE_EQ(s->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(s->scaleY(), 0.5);
    auto empty = std::make_shared<Sprite>();
    empty->setWidth(100);  // nothing to scale
    EXPECT_EQ(empty->scaleX(), 1);
}

TEST(Bounds, HitTestPointUsesTheStageSpaceBox) {
    auto stage = std::make_shared<rt::Stage>();
    auto s = stage->addChild(box(10, 10));
    s->setX(100);
    s->setY(100);
    s->setRotation(45);
    // Inside the box around the turned square but outside the square itself.
    EXPECT_TRUE(s->hitTestPoint(96, 101, false));
    EXPECT_FALSE(s->hitTestPoint(96, 101, true));
    EXPECT_TRUE(s->hitTestPoint(100, 105, true));
    EXPECT_FALSE(s->hitTestPoint(90, 101, false));
    // Edges count as inside.
    auto flat = stage->addChild(box(10, 10));
    EXPECT_TRUE(flat->hitTestPoint(10, 10));
    EXPECT_FALSE(flat->hitTestPoint(10.01, 10));
    // Content-less objects are never hit.
    EXPECT_FALSE(stage->addChild(std::make_shared<Sprite>())->hitTestPoint(0, 0));
}

TEST(Bounds, HitTestObjectComparesStageBoxesAcrossBranches) {
    auto stage = std::make_shared<rt::Stage>();
    auto left = stage->addChild(std::make_shared<Sprite>());
    left->setX(100);
    auto a = left->addChild(box(20, 20));
    auto right = stage->addChild(std::make_shared<Sprite>());
    right->setScaleX(2);
    auto b = right->addChild(box(10, 10));
    b->setX(55);  // stage x 110..130
    EXPECT_TRUE(a->hitTestObject(*b));
    EXPECT_TRUE(b->hitTestObject(*a));
    b->setX(61);  // stage x 122..142
    EXPECT_FALSE(a->hitTestObject(*b));
}

TEST(Bounds, LocalToGlobalThroughNestedTransforms) {
    auto stage = std::make_shared<rt::Stage>();
    auto a = stage->addChild(std::make_shared<Sprite>());
    a->setX(100);
    a->setY(50);
    a->setRotation(90);
    auto b = a->addChild(std::make_shared<Sprite>());
    b->setX(10);
    b->setScaleX(3);
    rt::Point g = b->localToGlobal({2, 0});
    // (2,0) scaled to (6,0), moved to (16,0), turned to (0,16), moved to (100,66).
    EXPECT_NEAR(g.x, 100, 1e-9);
    EXPECT_NEAR(g.y, 66, 1e-9);
    rt::Point back = b->globalToLocal(g);
    EXPECT_NEAR(back.x, 2, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(Bounds, MatrixRoundTripKeepsPropertiesInStep) {
    auto s = std::make_shared<Sprite>();
    s->setRotation(270);
    EXPECT_DOUBLE_EQ(s->rotation(), -90);
    s->setRotation(-180);
    EXPECT_DOUBLE_EQ(s->rotation(), 180);
    rt::Matrix m(0, 2, -2, 0, 7, 8);  // scale 2, turned 90 degrees
    s->transform().setMatrix(m);
    EXPECT_DOUBLE_EQ(s->x(), 7);
    EXPECT_DOUBLE_EQ(s->scaleX(), 2);
    EXPECT_DOUBLE_EQ(s->scaleY(), 2);
    EXPECT_DOUBLE_EQ(s->rotation(), 90);
    s->transform().perspectiveProjection().fieldOfView = 55;
    EXPECT_EQ(s->transform().perspectiveProjection().fieldOfView, 55);
}

// Bounds are cached; a change anywhere below an object must show in its bounds at once. Each
// piece of content holds one edge of the whole, so each change moves the root's box. A button's
// states are not its children, yet their changes must reach it too.
TEST(Bounds, CachedBoundsFollowEveryChangeBelow) {
    struct Tree {
        std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
        std::shared_ptr<Sprite> root = stage->addChild(std::make_shared<Sprite>());
        std::shared_ptr<Sprite> mid = root->addChild(std::make_shared<Sprite>());
        std::shared_ptr<Sprite> leaf = mid->addChild(box(10, 10));  // the right edge
        std::shared_ptr<rt::Shape> shared = mid->addChild(std::make_shared<rt::Shape>());
        std::shared_ptr<rt::BitmapData> pixels = std::make_shared<rt::BitmapData>(20, 20);
        std::shared_ptr<rt::Bitmap> bitmap =  // the bottom edge
            mid->addChild(std::make_shared<rt::Bitmap>(pixels));
        std::shared_ptr<rt::TextField> text =  // the left edge
            mid->addChild(std::make_shared<rt::TextField>());
        std::shared_ptr<rt::SimpleButton> button =  // the top edge
            mid->addChild(std::make_shared<rt::SimpleButton>(box(5, 5), box(3000, 3000)));
        Tree() {
            leaf->setX(1000);
            bitmap->setY(1000);
            text->setX(-1000);
            button->setY(-1000);
        }
    };
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
    };
    const Case cases[] = {
        {"x", [](Tree& t) { t.leaf->setX(2000); }},
        {"y", [](Tree& t) { t.leaf->setY(-2000); }},
        {"scale", [](Tree& t) { t.leaf->setScaleX(50); }},
        {"rotation", [](Tree& t) { t.leaf->setRotation(180); }},
        {"matrix", [](Tree& t) { t.leaf->setMatrix(rt::Matrix(1, 0, 0, 1, 3000, 0)); }},
        {"drawing",
         [](Tree& t) {
             t.leaf->graphics().beginFill(0);
             t.leaf->graphics().drawRect(0, 0, 50, 1);
         }},
        {"drawing cleared", [](Tree& t) { t.leaf->graphics().clear(); }},
        {"drawing replaced", [](Tree& t) { t.leaf->graphics() = box(3000, 1)->graphics(); }},
        {"shared drawing",
         [](Tree& t) {
             rt::Shape other(t.shared->sharedGraphics());
             other.graphics().beginFill(0);
             other.graphics().drawRect(-5000, -5000, 1, 1);
         }},
        {"drawing swapped", [](Tree& t) { t.shared->setSharedGraphics(drawing(-5000, 0)); }},
        // Frames that fill the same box keep the boxes above; a stroke still widens them. (The
        // drawings are made first: drawing on a shared one starts a new epoch.)
        {"drawing swapped for the same fill with a stroke",
         [](Tree& t) {
             const auto frames = {drawing(-5000, 0), drawing(-5000, 0), drawing(-5000, 100)};
             for (const auto& frame : frames) {
                 (void)t.root->localBounds();
                 t.shared->setSharedGraphics(frame);
             }
         }},
        {"child added", [](Tree& t) { t.leaf->addChild(box(500, 1)); }},
        {"child removed", [](Tree& t) { t.mid->removeChild(t.leaf.get()); }},
        {"bitmap replaced",
         [](Tree& t) { t.bitmap->setBitmapData(std::make_shared<rt::BitmapData>(400, 1)); }},
        {"bitmap disposed", [](Tree& t) { t.pixels->dispose(); }},
        {"text box", [](Tree& t) { t.text->setHeight(5000); }},
        {"button state shown",
         [](Tree& t) {
             rt::MouseEvent over(rt::MouseEvent::MOUSE_OVER);
             t.button->dispatchEvent(over);
         }},
        {"button state replaced", [](Tree& t) { t.button->setUpState(box(2000, 1)); }},
        {"button state moved", [](Tree& t) { t.button->upState()->setY(-3000); }},
        {"button state grown",
         [](Tree& t) {
             auto below = box(1, 1);
             below->setY(-5000);
             std::static_pointer_cast<Sprite>(t.button->upState())->addChild(below);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t;
        const auto before = t.root->localBounds();
        c.change(t);
        const auto cached = t.root->localBounds();
        rt::BoundsEpoch::markChanged();  // every box below is computed afresh
        EXPECT_EQ(cached, t.root->localBounds());
        EXPECT_NE(cached, before);
    }
}

// Stage matrices and boxes are cached too; any change above an object, or of its place in the
// list, must show in its hit tests and in localToGlobal at once, bit for bit as a fresh walk up
// the tree gives them. The leaf's box is first tested (and cached) where a point hits it.
TEST(Bounds, CachedStageMatricesFollowEveryChangeAbove) {
    struct Tree {
        std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
        std::shared_ptr<Sprite> top = stage->addChild(std::make_shared<Sprite>());
        std::shared_ptr<Sprite> mid = top->addChild(std::make_shared<Sprite>());
        std::shared_ptr<Sprite> leaf = mid->addChild(box(10, 10));
        std::shared_ptr<Sprite> other = stage->addChild(std::make_shared<Sprite>());
        std::shared_ptr<Sprite> probe = stage->addChild(box(1, 1));
        Tree() {
            top->setX(100.1);
            mid->setY(50.3);
            mid->setRotation(30);
            other->setX(-500);
            probe->setX(100.1);
            probe->setY(50.3);
        }
    };
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
    };
    const Case cases[] = {
        {"parent moved", [](Tree& t) { t.mid->setX(300); }},
        {"grandparent moved", [](Tree& t) { t.top->setY(-300); }},
        {"grandparent scaled", [](Tree& t) { t.top->setScaleY(-40); }},
        {"grandparent turned", [](Tree& t) { t.top->setRotation(180); }},
        {"parent's matrix set", [](Tree& t) { t.mid->setMatrix(rt::Matrix(3, 0, 0, 3, 7, 9)); }},
        {"leaf moved", [](Tree& t) { t.leaf->setX(-1000); }},
        {"leaf moved to another branch", [](Tree& t) { t.other->addChild(t.leaf); }},
        {"parent taken off the list", [](Tree& t) { t.top->removeChild(t.mid); }},
        {"grandparent released",
         [](Tree& t) {
             t.stage->removeChild(t.top);
             t.top = nullptr;  // the last owner: the middle sprite loses its parent
         }},
    };
    auto freshWalk = [](const rt::DisplayObject& o) {
        rt::Matrix m = o.matrix();
        for (const rt::DisplayObject* p = o.parent(); p; p = p->parent())
            m.concat(p->matrix());
        return m;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t;
        const rt::Point corner = t.leaf->localToGlobal({0, 0});
        ASSERT_TRUE(t.leaf->hitTestPoint(corner.x, corner.y));
        ASSERT_TRUE(t.leaf->hitTestObject(*t.probe));
        c.change(t);
        EXPECT_EQ(t.leaf->concatenatedMatrix(), freshWalk(*t.leaf));
        EXPECT_FALSE(t.leaf->hitTestPoint(corner.x, corner.y));
        EXPECT_FALSE(t.leaf->hitTestObject(*t.probe));
        EXPECT_FALSE(t.probe->hitTestObject(*t.leaf));
        const rt::Point moved = t.leaf->localToGlobal({0, 0});
        EXPECT_TRUE(moved.x != corner.x || moved.y != corner.y);
        EXPECT_TRUE(t.leaf->hitTestPoint(moved.x, moved.y));
    }
}

}  // namespace
