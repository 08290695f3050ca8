#pragma once

#include <optional>

#include "device/ui/Image.h"
#include "device/ui/View.h"

namespace dev {

// Shows an image stretched to its bounds (or empty). Not interactive unless enabled, as on the
// platform, so a tap on a bare image view reaches what lies below.
class ImageView : public View {
  public:
    explicit ImageView(Rect frame = {});

    const std::optional<Image>& image() const { return image_; }
    // nullopt empties the view.
    void setImage(std::optional<Image> image);

  protected:
    void drawContent(cairo_t* cr, double alpha) const override;

  private:
    std::optional<Image> image_;
};

}  // namespace dev
