/*
 * A clear window that keeps its root controller's view as the backmost subview, filling it and
 * resizing with it; a plain controller is made on first access.
 */
#include "device/ui/Window.h"

#include "device/ui/Screen.h"

namespace dev {

Window::Window(Rect frame) : View(frame) {
    setOpaque(false);
}

Window& Window::key() {
    return Screen::current().keyWindow();
}

const std::shared_ptr<ViewController>& Window::rootViewController() {
    if (!root_)
        setRootViewController(std::make_shared<ViewController>());
    return root_;
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    // Only a loaded view is removed, so a swap never loads a view just to drop it.
    if (root_ && root_->isViewLoaded())
        root_->view()->removeFromSuperview();
    root_ = std::move(controller);
    if (!root_)
        return;
    const auto& view = root_->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    insertSubviewAt(view, 0);
}

}  // namespace dev
