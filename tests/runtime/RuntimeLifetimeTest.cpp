// What a run changes lives in its runtime: a new runtime starts from scratch, and objects that
// outlive the runtime they were made in can still be dropped safely.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/content/Catalogue.h"
#include "runtime/content/SymbolLibrary.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/RuntimeClasses.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/TimerEvent.h"
#include "runtime/loop/FrameLoop.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/ui/Multitouch.h"
#include "runtime/ui/MultitouchInputMode.h"
#include "runtime/utils/Timer.h"
#include "tests/support/TempFolder.h"

namespace {

// The live objects of one run, each counting what reaches it.
struct RunObjects {
    // Each counter is raised only by a callback that make() registers, so comparing two RunObjects
    // shows which runtime's frames, timer ticks and activation reached which set of objects.
    int scripts = 0;
    int enterFrames = 0;
    int timerTicks = 0;
    int activations = 0;
    std::shared_ptr<rt::MovieClip> clip;
    std::shared_ptr<rt::Sprite> listener;
    std::shared_ptr<rt::Timer> timer;
    std::shared_ptr<rt::SharedObject> store;

    // Makes a playing clip whose frame script counts, an ENTER_FRAME listener, a running timer,
    // a loaded store with an unsaved value, and an application listener.
    void make() {
        // Call make() while a runtime is live, since the last test shows that starting a timer
        // with none throws. The callbacks capture this, so the struct must keep its address while
        // they can fire.
        clip = std::make_shared<rt::MovieClip>();
        clip->addFrameScript(0, [this] { ++scripts; });
        listener = std::make_shared<rt::Sprite>();
        listener->addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { ++enterFrames; });
        timer = std::make_shared<rt::Timer>(10);
        timer->addEventListener(rt::TimerEvent::TIMER, [this](rt::Event&) { ++timerTicks; });
        timer->start();
        store = rt::SharedObject::getLocal("lifetime");
        // The value is only set in memory and never saved, so a store that a later runtime loads
        // from the same data folder lacks it.
        store->data().set("unsaved", 1);
        rt::NativeApplication::nativeApplication()->addEventListener(
            rt::Event::ACTIVATE, [this](rt::Event&) { ++activations; });
    }
};

class RuntimeLifetime : public ::testing::Test {
  protected:
    // Both runtimes in a test get the fixture's temporary folder as their data folder, so their
    // stores are read from the same place.
    rt::RuntimeOptions options() const {
        rt::RuntimeOptions o;
        o.dataDir = dir_;
        return o;
    }

    // Ticks the given number of frames, then sends one activation. With three frames, the tests
    // expect one frame-script run, three ENTER_FRAME calls, three timer ticks and one activation.
    static void run(rt::Runtime& runtime, int frames) {
        rt::FrameLoop loop(runtime);
        for (int i = 0; i < frames; ++i)
            loop.tick();
        rt::NativeApplication::nativeApplication()->activate();
    }

    TempFolder dir_{"bmx-lifetime"};
};

TEST_F(RuntimeLifetime, NothingOfOneRuntimeReachesTheNext) {
    RunObjects first;
    {
        rt::Runtime runtime(options());
        first.make();
        // The registry class, the empty-catalogue library, the Once initialization and the touch
        // settings are changed here so that the checks after the block can show the next runtime
        // starts from its own defaults.
        rt::classRegistry().define("Leftover", rt::ClassRegistry::OBJECT);
        rt::content::SymbolLibrary::setShared(
            std::make_shared<rt::content::SymbolLibrary>(rt::content::Catalogue()));
        int initialized = 0;
        rt::classRegistry().initializeOnce("Once", [&] { ++initialized; });
        // The second call with the same name is skipped, which leaves initialized at 1.
        rt::classRegistry().initializeOnce("Once", [&] { ++initialized; });
        EXPECT_EQ(initialized, 1);
        rt::Multitouch::setSupportsTouchEvents(true);
        rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);
        run(runtime, 3);
        EXPECT_EQ(first.scripts, 1);
        EXPECT_EQ(first.enterFrames, 3);
        EXPECT_EQ(first.timerTicks, 3);
        EXPECT_EQ(first.activations, 1);
    }
    // The first run's objects are still held here while a second runtime runs.
    rt::Runtime runtime(options());
    const auto store = rt::SharedObject::getLocal("lifetime");
    EXPECT_NE(store, first.store);
    EXPECT_FALSE(store->data().has("unsaved")) << "the store is read afresh from disk";
    RunObjects second;
    second.make();
    run(runtime, 3);
    // The first run's objects are still alive, yet the second runtime's frames, timer and
    // activation never reach them.
    EXPECT_EQ(first.scripts, 1);
    EXPECT_EQ(first.enterFrames, 3);
    EXPECT_EQ(first.timerTicks, 3);
    EXPECT_EQ(first.activations, 1);
    EXPECT_EQ(second.scripts, 1);
    EXPECT_EQ(second.enterFrames, 3);
    EXPECT_EQ(second.timerTicks, 3);
    EXPECT_EQ(second.activations, 1);

    // The count is 1 because only second.listener is counted, although first.listener still
    // exists.
    EXPECT_EQ(rt::DisplayObject::enterFrameListenerCount(), 1u);
    EXPECT_EQ(rt::classRegistry().find("Leftover"), nullptr);
    EXPECT_NE(rt::content::SymbolLibrary::shared().catalogue().find("bmx_mc"), nullptr)
        << "the content library of the first run is not this run's";
    EXPECT_NE(rt::classRegistry().find(rt::ClassRegistry::MOVIE_CLIP), nullptr);
    int initialized = 0;
    EXPECT_TRUE(rt::classRegistry().initializeOnce("Once", [&] { ++initialized; }));
    EXPECT_EQ(initialized, 1);
    EXPECT_FALSE(rt::Multitouch::supportsTouchEvents());
    EXPECT_EQ(rt::Multitouch::inputMode(), rt::MultitouchInputMode::GESTURE);

    // Objects of the ended runtime let go of their registrations without touching it.
    first.timer->stop();
    // Replacing first releases its objects after their runtime has ended. One more frame then
    // shows the second run's counts moving from 3 to 4 undisturbed.
    first = RunObjects();
    run(runtime, 1);
    EXPECT_EQ(second.enterFrames, 4);
    EXPECT_EQ(second.timerTicks, 4);
}

TEST_F(RuntimeLifetime, ObjectsMadeWithoutARuntimeStayOutOfItsFrames) {
    int scripts = 0;
    int enterFrames = 0;
    auto clip = std::make_shared<rt::MovieClip>();
    clip->addFrameScript(0, [&] { ++scripts; });
    auto listener = std::make_shared<rt::Sprite>();
    listener->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { ++enterFrames; });
    // With no runtime, starting a timer and reaching the class registry both throw, yet the clip
    // and sprite above can still be built.
    EXPECT_THROW(rt::Timer(10).start(), std::logic_error);
    EXPECT_THROW(rt::classRegistry(), std::logic_error);

    rt::Runtime runtime(options());
    run(runtime, 2);
    // They were made before this runtime existed, so its two frames run neither the frame script
    // nor the listener.
    EXPECT_EQ(scripts, 0);
    EXPECT_EQ(enterFrames, 0);
}

}  // namespace
