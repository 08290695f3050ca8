#include "extension/native/JXActionSheetViewController.h"

namespace ext::native {

JXActionSheetViewController::JXActionSheetViewController()
    : sheet_(std::make_shared<JXActionSheet>(dev::Rect{})) {
    // Without a data source there is nothing to list: the sheet logs so and stays off screen.
    sheet_->show();
}

}  // namespace ext::native
