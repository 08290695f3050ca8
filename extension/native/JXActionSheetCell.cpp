/*
 * Builds one icon cell: a square of cellSide points holding a rounded, clipped icon and a centred
 * bold title under it, both measured from the pad or phone layout.
 */
#include "extension/native/JXActionSheetCell.h"

#include "extension/native/JXActionSheetLayout.h"

namespace ext::native {

JXActionSheetCell::JXActionSheetCell(bool pad) {
    const SheetLayout& layout = SheetLayout::of(pad);
    setFrame(dev::makeRect(0, 0, layout.cellSide, layout.cellSide));
    setBackgroundColor(dev::Color::clear());

    iconView_ = std::make_shared<dev::ImageView>(layout.iconFrame);
    iconView_->setBackgroundColor(dev::Color::clear());
    iconView_->setCornerRadius(SheetLayout::kIconCornerRadius);
    iconView_->setClipsToBounds(true);
    addSubview(iconView_);

    titleLabel_ = std::make_shared<dev::Label>(layout.titleFrame);
    titleLabel_->setBackgroundColor(dev::Color::clear());
    titleLabel_->setAlignment(dev::TextAlignment::Center);
    titleLabel_->setFont(layout.titleFontSize, true);
    titleLabel_->setTextColor(dev::Color::black());
    // The black shadow sits half a point below the text.
    titleLabel_->setShadow(dev::Color::black(), {0, 0.5});
    titleLabel_->setText("");
    addSubview(titleLabel_);
}

}  // namespace ext::native
