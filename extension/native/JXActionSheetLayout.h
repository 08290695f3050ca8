#pragma once

#include "device/ui/Geometry.h"

namespace ext::native {

// The more-apps sheet's measures in points, for a pad and for every other device.
struct SheetLayout {
    double bottomGap;  // between the content view's bottom and the screen's (content height)
    double cellSide;
    dev::Rect iconFrame;
    dev::Rect titleFrame;
    double titleFontSize;  // bold system font
    double columnPitch;    // to count the icons of a row
    double rowPitch;

    // When shown, the content view's bottom stays this far above the screen's bottom: the
    // height of a bottom banner (the content view's top is then at kTopMargin).
    static constexpr double kTopMargin = 10;
    static constexpr double kMaskAlpha = 0.6;
    static constexpr double kPanelAlpha = 0.9;
    static constexpr double kPanelCornerRadius = 5;
    static constexpr double kIconCornerRadius = 10.5;
    static constexpr double kPageControlHeight = 20;
    static constexpr double kCloseSide = 32;
    static constexpr double kCloseX = 8;
    static constexpr double kInset = 8;  // of the panel and the grid from the sides
    static constexpr double kAnimationSeconds = 0.2;

    static const SheetLayout& of(bool pad) {
        static const SheetLayout padLayout{
            100, 140, dev::makeRect(0, 0, 112, 112), dev::makeRect(0, 118, 112, 28), 10, 148, 150};
        static const SheetLayout phoneLayout{
            60, 70, dev::makeRect(0, 0, 57, 57), dev::makeRect(0, 63, 57, 13), 8, 78, 80};
        return pad ? padLayout : phoneLayout;
    }
};

}  // namespace ext::native
