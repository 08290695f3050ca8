#include "game/objects/crashScreen.h"

#include <algorithm>
#include <string>

#include "runtime/core/ClassRegistry.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/RuntimeClasses.h"

namespace {

// One of the four crash pictures, each equally likely.
std::shared_ptr<rt::Bitmap> pickPicture() {
    int k = static_cast<int>(rt::Runtime::current().random() * 4);
    auto pixels =
        rt::getDefinitionByName("pow" + std::to_string(k + 1)).create<rt::BitmapData>({249, 175});
    return std::make_shared<rt::Bitmap>(pixels, "auto", false);
}

}  // namespace

crashScreen::crashScreen(PlayScreen* screen)
    : gameObject(std::make_shared<rt::MovieClip>(), screen), bitmap(pickPicture()) {
    _skin->addChild(bitmap);
    // The skin's offset is not scaled, so the picture grows from its top left corner.
    _skin->setX(-0.5 * bitmap->width());
    _skin->setY(-0.5 * bitmap->height());
    _skin->setScaleY(0);
    _skin->setScaleX(0);
    setX(400);
    setY(240);
}

void crashScreen::update() {
    if (num != 0) {
        num -= 1;
        scale = std::min(1.0, scale + 0.1);
        _skin->setScaleY(scale);
        _skin->setScaleX(scale);
    } else {
        isDestroy(true);
    }
    gameObject::update();
}

void crashScreen::destroy() {
    bitmap->bitmapData()->dispose();
    _skin->removeChild(bitmap);
    gameObject::destroy();
}
