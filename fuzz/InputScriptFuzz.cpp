// libFuzzer target: any bytes as a headless input file. Reading must never crash; every event
// that is accepted has finite coordinates and is written back as a line that reads the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/Check.h"
#include "runtime/backend/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    rt::InputScript script;
    try {
        script = rt::InputScript::parse(in, "fuzz.txt");
    } catch (const rt::InputScriptError&) {
        return 0;
    }
    std::string written;
    for (const rt::ScriptedInput& event : script.events()) {
        check(std::isfinite(event.x) && std::isfinite(event.y), "coordinates are finite");
        written += rt::InputScript::format(event) + '\n';
    }
    std::istringstream again(written);
    check(rt::InputScript::parse(again, "written.txt").events() == script.events(),
          "the events read back as written");
    return 0;
}
