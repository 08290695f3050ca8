/*
 * Renders synthesised notes into float sample buffers and writes them as mono 16-bit PCM WAV
 * files. render sums one enveloped, swept, optionally vibrato-modulated waveform into a Buffer
 * through add, which wraps indices for a looping buffer and drops out-of-range ones otherwise.
 * Callers then post-process with lowpass, normalise and fadeEdges before writeWav emits a 44-byte
 * header and the clamped samples. Noise voices draw from a caller-owned seed passed by reference,
 * so each render continues the same pseudo-random sequence.
 */
#include "tools/sfxgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace sfx {

Buffer::Buffer(double seconds, bool looping)
    : samples_(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f), looping_(looping) {}

void Buffer::add(long index, double value) {
    long n = static_cast<long>(samples_.size());
    if (looping_) {
        // The double modulo also maps negative indices into range: with n = 100, index -3 gives -3
        // % 100 = -3, then 97.
        index = ((index % n) + n) % n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples_[index] += static_cast<float>(value);
}

void Buffer::normalise(double peak) {
    float top = 0;
    for (float s : samples_)
        top = std::max(top, std::fabs(s));
    // An all-silent buffer is left as is, which avoids dividing by a zero peak.
    if (top <= 0)
        return;
    float k = static_cast<float>(peak / top);
    for (float& s : samples_)
        s *= k;
}

void Buffer::fadeEdges(double seconds) {
    // The fade is capped at half the buffer so the fade-in and fade-out never overlap; 0.003 s
    // gives 66 samples, with the first and last sample scaled to zero.
    size_t n = std::min(samples_.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(n);
        samples_[i] *= k;
        samples_[samples_.size() - 1 - i] *= k;
    }
}

void Buffer::lowpass(double cutoffHz) {
    // At 6000 Hz the coefficient is 1 - exp(-1.71), about 0.82.
    double a = 1.0 - std::exp(-2 * M_PI * cutoffHz / kRate);
    // A loop seeds the filter with its last sample because its first sample follows the last one.
    double y = looping_ ? samples_.back() : 0.0;
    for (int pass = 0; pass < (looping_ ? 2 : 1); ++pass) {
        // A looping buffer runs twice so the filter state at the start matches its end.
        std::vector<float> filtered(samples_.size());
        for (size_t i = 0; i < samples_.size(); ++i) {
            y += a * (samples_[i] - y);
            filtered[i] = static_cast<float>(y);
        }
        // The state y is not reset between passes, so the first pass of a loop only warms it up
        // and only the second pass is kept.
        if (pass == (looping_ ? 1 : 0))
            samples_ = filtered;
    }
}

static void put16(std::ofstream& f, uint16_t v) {
    // WAV fields are little-endian, so the low byte is written first.
    char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
static void put32(std::ofstream& f, uint32_t v) {
    put16(f, static_cast<uint16_t>(v & 0xffff));
    put16(f, static_cast<uint16_t>(v >> 16));
}

void Buffer::writeWav(const std::string& path) const {
    std::ofstream f(path, std::ios::binary);
    if (!f)
        throw std::runtime_error("cannot write " + path);
    uint32_t bytes = static_cast<uint32_t>(samples_.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size counts the 36 header bytes after this field plus the sample data.
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, kRate);
    // Byte rate and block alignment both use 2 bytes per mono 16-bit frame.
    put32(f, kRate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (float s : samples_) {
        double c = std::clamp(static_cast<double>(s), -1.0, 1.0);
        // Clamping keeps c * 32767 within int16_t, and the cast through int16_t keeps the
        // two's-complement bit pattern for negative samples.
        put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
    }
}

double noteHz(int midi) {
    // MIDI 69 is 440 Hz and each semitone scales by the twelfth root of two, so 60 gives about
    // 261.6 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

static double nextNoise(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;  // LCG: deterministic output for committed files
    // The top 24 bits divided by 2^24 lie in [0, 1), and are then mapped to [-1, 1).
    return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
}

void render(Buffer& out, const Note& n, uint32_t& seed) {
    long first = std::lround(n.start * kRate);
    long held = std::lround(n.length * kRate);
    long total = held + std::lround(n.release * kRate);
    double phase = 0;
    double noiseValue = 0;
    for (long i = 0; i < total; ++i) {
        double t = static_cast<double>(i) / kRate;
        // The sweep runs only over the held part and stays at f1 during the release; the 1e-6
        // floor avoids dividing by a zero length.
        double progress = std::min(1.0, t / std::max(n.length, 1e-6));
        double f = n.f0 + (n.f1 - n.f0) * progress;
        if (n.vibratoHz > 0)
            f *= 1.0 + n.vibratoDepth * std::sin(2 * M_PI * n.vibratoHz * t);
        double previous = phase;
        phase += f / kRate;
        // Phase is kept in [0, 1), so a drop below the previous value marks a completed cycle.
        phase -= std::floor(phase);
        double v = 0;
        switch (n.wave) {
            case Wave::Sine:
                v = std::sin(2 * M_PI * phase);
                break;
            case Wave::Square:
                v = phase < n.duty ? 0.8 : -0.8;
                break;
            case Wave::Saw:
                v = 2 * phase - 1;
                break;
            case Wave::Triangle:
                v = 1 - 4 * std::fabs(phase - 0.5);
                break;
            case Wave::Noise:
                // Sample-and-hold noise: the "frequency" sets how often a new value is drawn.
                if (phase < previous || i == 0)
                    noiseValue = nextNoise(seed);
                v = noiseValue;
                break;
        }
        double env = 1;
        // With a zero attack this test never passes, so there is no division by zero.
        if (t < n.attack)
            env = t / n.attack;
        if (n.decay > 0)
            env *= std::exp(-n.decay * std::min(t, n.length));
        if (i >= held)
            env *= 1.0 - static_cast<double>(i - held) / std::max(1L, total - held);
        // Samples are summed into the buffer, so overlapping notes add and the level is set later
        // by normalise.
        out.add(first + i, v * env * n.level);
    }
}

}  // namespace sfx
