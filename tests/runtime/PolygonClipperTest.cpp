/*
 * Checks that clipping a polygon to the rectangle 0..100 by 0..50 keeps every inside point's
 * winding number and leaves every output vertex within the rectangle. It also checks that empty
 * polygons and polygons wholly outside give an empty result. A polygon wholly inside comes back
 * with the same vertices in the same order.
 */
#include "runtime/render/PolygonClipper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using rt::ClipPoint;

// Each edge that crosses the horizontal line through y counts +1 going upward with the point on
// its left and -1 going downward with the point on its right. The half-open comparisons count a
// vertex lying exactly on y once. For example, for (0,0),(10,0),(10,10),(0,10) at (5,5), only the
// right edge counts, giving 1.
int winding(const std::vector<ClipPoint>& polygon, double x, double y) {
    int w = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const ClipPoint a = polygon[i];
        const ClipPoint b = polygon[(i + 1) % polygon.size()];
        const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        if (a.y <= y && b.y > y && side > 0)
            ++w;
        if (a.y > y && b.y <= y && side < 0)
            --w;
    }
    return w;
}

// Inside the clip rectangle every point keeps its winding number, so fills look the same.
void expectSameInside(const std::vector<ClipPoint>& polygon) {
    const rt::PolygonClipper clipper(0, 0, 100, 50);
    const auto clipped = clipper.clip(polygon);
    // Samples pixel centres, 5000 points in all, so no sample lies on the rectangle's edges.
    for (double y = 0.5; y < 50; y += 1.0) {
        for (double x = 0.5; x < 100; x += 1.0) {
            ASSERT_EQ(winding(clipped, x, y), winding(polygon, x, y)) << x << "," << y;
        }
    }
    for (const auto& p : clipped) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 50) << p.x << "," << p.y;
    }
}

TEST(PolygonClipper, KeepsTheFillOfPolygonsCrossingTheRectangle) {
    // A long ground strip with a wavy top, far wider than the rectangle.
    std::vector<ClipPoint> ground;
    for (int i = 0; i <= 400; ++i)
        ground.push_back({-1000.0 + i * 10, 30 + 15 * std::sin(i * 0.7)});
    ground.push_back({3000, 200});
    ground.push_back({-1000, 200});
    expectSameInside(ground);

    // A self-intersecting star around the rectangle's corner.
    std::vector<ClipPoint> star;
    for (int i = 0; i < 5; ++i) {
        // A step of 4π/5 visits every second pentagon point, giving a pentagram whose centre has
        // winding magnitude 2; centred at (90,10) with radius 40, it crosses the right and top
        // edges.
        const double angle = i * 4 * M_PI / 5;
        star.push_back({90 + 40 * std::cos(angle), 10 + 40 * std::sin(angle)});
    }
    expectSameInside(star);

    // Clockwise and anticlockwise squares straddling an edge.
    expectSameInside({{-10, 10}, {20, 10}, {20, 30}, {-10, 30}});
    // The reversed vertex order flips the winding sign, so the sign is checked as well as the
    // magnitude.
    expectSameInside({{-10, 30}, {20, 30}, {20, 10}, {-10, 10}});
}

TEST(PolygonClipper, DropsPolygonsOutsideAndKeepsThoseInside) {
    const rt::PolygonClipper clipper(0, 0, 100, 50);
    EXPECT_TRUE(clipper.clip({{200, 10}, {300, 10}, {250, 40}}).empty());
    EXPECT_TRUE(clipper.clip({}).empty());
    const std::vector<ClipPoint> inside = {{10, 10}, {20, 10}, {15, 20}};
    const auto kept = clipper.clip(inside);
    ASSERT_EQ(kept.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(kept[i].x, inside[i].x);
        EXPECT_EQ(kept[i].y, inside[i].y);
    }
}

}  // namespace
