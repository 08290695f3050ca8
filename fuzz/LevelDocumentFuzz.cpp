// libFuzzer target: any bytes as a level document, built into a play screen and ridden for a
// second. Building either refuses the document with an error or makes a level whose rider
// stays at finite places while it rides.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "fuzz/Check.h"
#include "fuzz/ScratchDir.h"
#include "game/app/GAMESCREEN.h"
#include "game/app/Main.h"
#include "game/level/LevelDocument.h"
#include "game/ride/biker.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/storage/SharedObject.h"

namespace {

// The game's saves go to the scratch folder, never to the user's data folder.
rt::RuntimeOptions options() {
    rt::RuntimeOptions o;
    o.dataDir = scratchDir();
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Each input runs as a fresh program.
    rt::Runtime runtime(options());
    registerSymbols();
    auto stage = std::make_shared<rt::Stage>();
    auto main = std::make_shared<Main>();
    main->level = 0;
    std::shared_ptr<GAMESCREEN> screen;
    try {
        screen = std::make_shared<GAMESCREEN>(main.get(), LevelDocument::parse(1, text));
    } catch (const std::exception&) {
        // Refused: the parser names the level and the element.
        return 0;
    }
    stage->addChild(screen);
    const biker& rider = *screen->bike();
    for (int frame = 0; frame <= 30; ++frame) {
        check(std::isfinite(rider.globalX()) && std::isfinite(rider.globalY()),
              "the rider stays at finite places");
        screen->update();
    }
    return 0;
}
