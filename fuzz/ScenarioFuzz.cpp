// libFuzzer target: any bytes as a maker-server scenario, read against the example folder.
// Reading must never crash, and every delay it accepts can be waited for: the server adds it to
// the clock's current time.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/maker-server/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    maker::Scenario scenario;
    try {
        scenario = maker::Scenario::parse(text, "fuzz.scenario", BMX_SCENARIO_DIR);
    } catch (const maker::ScenarioError&) {
        return 0;
    }
    for (const auto& [script, replies] : scenario.scripts()) {
        for (const maker::Reply& reply : replies) {
            const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
            (void)deadline;
        }
    }
    return 0;
}
