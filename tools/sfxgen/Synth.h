// Small additive synthesiser used to render the game's sounds into mono 16-bit WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

constexpr int kRate = 22050;  // samples per second

// A mono buffer of float samples in [-1, 1]; writes wrap around when `looping` is set, so
// a note that rings past the end of a loop continues at its start (no click at the seam).
class Buffer {
  public:
    explicit Buffer(double seconds, bool looping = false);
    size_t size() const { return samples_.size(); }
    void add(long index, double value);
    double at(size_t index) const { return samples_[index]; }
    void normalise(double peak);
    // Fades in and out over `seconds` (one-shot effects only) so they start and end at zero.
    void fadeEdges(double seconds);
    // One-pole low-pass filter (cut-off in Hz); wraps around for a loop so the seam stays smooth.
    void lowpass(double cutoffHz);
    void writeWav(const std::string& path) const;

  private:
    std::vector<float> samples_;
    bool looping_;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One voice: waveform, start time and length (s), frequency sweeping linearly from f0 to f1 (Hz),
// attack/release (s), level, optional vibrato.
struct Note {
    Wave wave = Wave::Sine;
    double start = 0, length = 0.1;
    double f0 = 440, f1 = 440;
    double attack = 0.005, release = 0.05;
    double level = 0.5;
    double vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the frequency
    double duty = 0.5;                       // pulse width of Square
    double decay = 0;                        // exponential decay per second while held
};

void render(Buffer& out, const Note& note, uint32_t& noiseSeed);
double noteHz(int midi);

}  // namespace sfx
