#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Main.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/backend/headless/RecordingMixer.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/FrameLoop.h"
#include "runtime/storage/SharedObject.h"
#include "tests/support/TempFolder.h"

// A headless application around one Main: a fresh data directory, a recording mixer, the stage,
// and helpers to click authored buttons through the stage's input and to restart the program.
class AppFixture : public ::testing::Test {
  protected:
    AppFixture() {
        mixer_ = std::make_shared<rt::RecordingMixer>();
        startRuntime();
    }

    ~AppFixture() override { stopRuntime(); }

    // The runtime builds the document class, then puts it on the stage.
    Main& start() {
        main_ = std::make_shared<Main>();
        stage_->addChild(main_);
        return *main_;
    }

    // A new process on the same data directory (and the same recording mixer).
    Main& restart() {
        stopRuntime();
        startRuntime();
        return start();
    }

    // Presses and releases the pointer on the centre of the object, as a player's click.
    void click(const rt::DisplayObject& object) {
        ASSERT_NE(object.stage(), nullptr) << object.name() << " is not on the stage";
        const rt::Rectangle r = object.getBounds(stage_.get());
        const double x = r.x + r.width / 2;
        const double y = r.y + r.height / 2;
        stage_->injectMouseMove(x, y);
        stage_->injectMouseDown(x, y);
        stage_->injectMouseUp(x, y);
    }

    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            loop_->tick();
    }

    // The children of Main that are screens of type T, bottom to top.
    template <class T>
    std::vector<std::shared_ptr<T>> screens() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& child : main_->children()) {
            if (auto s = std::dynamic_pointer_cast<T>(child))
                found.push_back(s);
        }
        return found;
    }

    template <class T>
    std::shared_ptr<T> only() const {
        auto found = screens<T>();
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found.back();
    }

    // The screen on top of Main.
    std::shared_ptr<rt::DisplayObject> top() const {
        return main_->numChildren() ? main_->getChildAt(main_->numChildren() - 1) : nullptr;
    }

    int plays(const std::string& sound) const {
        int n = 0;
        for (const auto& e : mixer_->entries()) {
            if (e.action == rt::RecordingMixer::Action::Play && e.sound == sound)
                ++n;
        }
        return n;
    }

    std::filesystem::path record() const { return dir_ / "Skarv.json"; }
    rt::Value stored(const std::string& key) const {
        return rt::SharedObject::getLocal("Skarv")->data().get(key);
    }

    void startRuntime() {
        runtime_ = std::make_unique<rt::Runtime>(options(dir_));
        loop_ = std::make_unique<rt::FrameLoop>(*runtime_);
        runtime_->setSoundMixer(mixer_);
        registerSymbols();
        stage_ = std::make_unique<rt::Stage>();
    }

    void stopRuntime() {
        if (main_ && stage_)
            stage_->removeChild(main_);
        main_.reset();
        stage_.reset();
        loop_.reset();
        runtime_.reset();
    }

    static rt::RuntimeOptions options(const std::filesystem::path& dir) {
        rt::RuntimeOptions o;
        o.dataDir = dir;
        o.headless = true;
        return o;
    }

    TempFolder dir_{"bmx-app"};
    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<rt::FrameLoop> loop_;
    std::shared_ptr<rt::RecordingMixer> mixer_;
    std::unique_ptr<rt::Stage> stage_;
    std::shared_ptr<Main> main_;
};
