#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GAMESCREEN;

// Where the rider was during a ride: the back wheel's position (level pixels, rounded) every
// EVERY frames while the play screen is open. A replay keeps the trace of its ride, so a replay
// that rides differently names the first sample where it went apart.
class RideTrace {
  public:
    static constexpr std::uint64_t EVERY = 30;

    struct Sample {
        std::uint64_t frame = 0;
        long x = 0;
        long y = 0;
        bool operator==(const Sample&) const = default;
    };

    // Takes a sample after every EVERY-th frame.
    void afterFrame(std::uint64_t frame, const GAMESCREEN& screen);

    const std::vector<Sample>& samples() const { return samples_; }
    std::vector<Sample>& samples() { return samples_; }

    // "" when both traces agree, else where they first differ ("frame 120: expected x,y, rode
    // x,y", or a trace that ends early).
    static std::string firstDifference(const std::vector<Sample>& expected,
                                       const std::vector<Sample>& actual);

    // Text form: "F:x,y" samples separated by spaces; parse returns false for a malformed word.
    static std::string format(const Sample& sample);
    static bool parse(const std::string& word, Sample& sample);

  private:
    std::vector<Sample> samples_;
};
