// bmx-screens OUTDIR: writes menu.png, levelselect.png, level1.png, result.png and gameover.png
// of a fresh game, headless, with its saves in a scratch directory. The menu, the level select
// and level 1 are reached by clicks as a player would; the result and game-over screens are
// opened the way the play screen opens them at the end of a ride (level 1 finished with the
// no-crash and all-tokens medals, then a lost ride).
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "game/app/LEVELSELECT.h"
#include "game/app/MAINMENU.h"
#include "game/app/Main.h"
#include "game/app/level_mc.h"
#include "game/ride/GAMESCREEN.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/backend/headless/RecordingMixer.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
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
        auto shoot = [&](const char* name, int frames) {
            for (int i = 0; i < frames; ++i)
                loop.tick();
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
