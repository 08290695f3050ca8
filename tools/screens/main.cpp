// bmx-screens OUTDIR: writes menu.png, levelselect.png, level1.png, trick.png, crash.png,
// result.png and gameover.png of a fresh game, headless, with its saves in a scratch directory.
// The menu, the level select and level 1 are reached by clicks as a player would; the trick and
// the crash are ridden with the player's keys (a pedal stroke and a jump, then pedalling on
// until the rider hits a hazard); the result and game-over screens are opened the way the play
// screen opens them at the end of a ride (level 1 finished with the no-crash and all-tokens
// medals, then a lost ride).
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "game/app/GAMESCREEN.h"
#include "game/app/LEVELSELECT.h"
#include "game/app/MAINMENU.h"
#include "game/app/Main.h"
#include "game/app/level_mc.h"
#include "game/ride/RiderKeys.h"
#include "game/ride/biker.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/backend/headless/RecordingMixer.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/FrameLoop.h"
#include "runtime/render/Renderer.h"

namespace fs = std::filesystem;

namespace {

template <class T>
std::shared_ptr<T> topScreen(const Main& main) {
    for (int i = main.numChildren() - 1; i >= 0; --i) {
        if (auto s = std::dynamic_pointer_cast<T>(main.getChildAt(i)))
            return s;
    }
    throw std::runtime_error("the expected screen is not showing");
}

void click(rt::Stage& stage, const rt::DisplayObject& object) {
    const rt::Rectangle r = object.getBounds(&stage);
    stage.injectMouseDown(r.x + r.width / 2, r.y + r.height / 2);
    stage.injectMouseUp(r.x + r.width / 2, r.y + r.height / 2);
}

// Frames from a jump to the trick pose in mid-air, and from a crash to its picture at full size.
constexpr int TRICK_FRAMES = 8;
constexpr int CRASH_FRAMES = 12;
// Longest pedal-only ride allowed to reach a hazard (a minute at 30 frames per second).
constexpr int MAX_RIDE_FRAMES = 1800;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bmx-screens OUTDIR\n";
        return 2;
    }
    const fs::path out = argv[1];
    std::string scratch = (fs::temp_directory_path() / "bmx-screens-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::cerr << "bmx-screens: no scratch directory\n";
        return 1;
    }
    try {
        fs::create_directories(out);
        rt::RuntimeOptions options;
        options.dataDir = scratch;
        rt::Runtime runtime(options);
        runtime.setSoundMixer(std::make_shared<rt::RecordingMixer>());
        rt::FrameLoop loop(runtime);
        rt::Stage stage;
        rt::Renderer renderer;
        registerSymbols();
        auto ticks = [&](int frames) {
            for (int i = 0; i < frames; ++i)
                loop.tick();
        };
        // A key stroke spread over two frames, as a player's press and release.
        auto press = [&](std::uint32_t key) {
            stage.injectKeyDown(key, key == riderKeys::PEDAL ? riderKeys::PEDAL : 0);
            loop.tick();
            stage.injectKeyUp(key, key == riderKeys::PEDAL ? riderKeys::PEDAL : 0);
            loop.tick();
        };
        auto shoot = [&](const char* name, int frames) {
            ticks(frames);
            renderer.render(stage);
            renderer.writePng(out / name);
            std::cout << (out / name).string() << "\n";
        };

        auto main = std::make_shared<Main>();
        stage.addChild(main);
        shoot("menu.png", 2);
        click(stage, *topScreen<MAINMENU>(*main)->play_but);
        shoot("levelselect.png", 2);
        click(stage, *topScreen<LEVELSELECT>(*main)->levelButtons().at(0));
        shoot("level1.png", 90);

        auto ride = topScreen<GAMESCREEN>(*main);
        press(riderKeys::PEDAL);
        ticks(23);
        press(riderKeys::JUMP);
        ticks(TRICK_FRAMES - 2);
        if (!ride->bike()->trick()->visible())
            throw std::runtime_error("the rider landed before the trick picture");
        shoot("trick.png", 0);

        // Pedal strokes every 10 frames until the rider hits something.
        for (int frame = 1; ride->riderAlive(); ++frame) {
            if (frame > MAX_RIDE_FRAMES)
                throw std::runtime_error("level 1 ridden for a minute without a crash");
            if (frame % 10 == 1)
                stage.injectKeyDown(riderKeys::PEDAL, riderKeys::PEDAL);
            if (frame % 10 == 2)
                stage.injectKeyUp(riderKeys::PEDAL, riderKeys::PEDAL);
            loop.tick();
        }
        shoot("crash.png", CRASH_FRAMES);

        main->levelMax = 1;
        main->medalData[0] = {true, false, true};
        main->initResult();
        topScreen<GAMESCREEN>(*main)->destroy();
        shoot("result.png", 2);
        main->initGameOver();
        shoot("gameover.png", 2);
        main.reset();
    } catch (const std::exception& e) {
        std::cerr << "bmx-screens: " << e.what() << "\n";
        fs::remove_all(scratch);
        return 1;
    }
    fs::remove_all(scratch);
    return 0;
}
