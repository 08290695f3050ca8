// sfxgen: renders the game's music loop and its seven sound effects as WAV files.
// Usage: sfxgen OUTPUT_DIR   (the committed files live in assets/sounds/)
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/sfxgen/Synth.h"

using namespace sfx;

namespace {

// Every render shares this seed, so the order of the generator calls in main fixes the noise in
// each file.
uint32_t seed = 12345;

// Only these six fields are set; attack, release, vibrato, duty and decay keep the Note defaults.
Note tone(Wave w, double start, double length, double f0, double f1, double level) {
    Note n;
    n.wave = w;
    n.start = start;
    n.length = length;
    n.f0 = f0;
    n.f1 = f1;
    n.level = level;
    return n;
}

// 128 beats per minute, 16 bars of 4/4: exactly 30 s, a whole number of samples per eighth.
constexpr double kBeat = 60.0 / 128.0;
constexpr double kEighth = kBeat / 2;
// 16 bars of 4 beats at 0.46875 s give 30 s, or 661500 samples.
constexpr int kBars = 16;

struct Step {
    int midi;  // -1 is a rest
    // The step's duration in eighth notes; each melody row adds up to 16, filling its two bars.
    int eighths;
};

void music(const std::string& dir) {
    // Both buffers loop so that tails and echoes crossing the end continue at the start.
    Buffer out(kBars * 4 * kBeat, true);
    Buffer lead(kBars * 4 * kBeat, true);
    // Two bars per chord: C, G, Am, F, twice.
    const int roots[4] = {48, 43, 45, 41};
    // Each voicing matches the root at the same index.
    const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}};
    const std::vector<std::vector<Step>> melody = {
        {{72, 2}, {76, 2}, {79, 2}, {76, 1}, {74, 1}, {72, 2}, {74, 2}, {76, 4}},
        {{74, 2}, {79, 2}, {83, 2}, {79, 1}, {77, 1}, {74, 4}, {71, 2}, {74, 2}},
        {{76, 2}, {72, 2}, {69, 2}, {72, 1}, {74, 1}, {76, 3}, {77, 1}, {76, 2}, {74, 2}},
        {{72, 2}, {69, 2}, {72, 2}, {77, 2}, {76, 3}, {74, 1}, {72, 4}},
        {{79, 1},
         {79, 1},
         {76, 1},
         {79, 1},
         {84, 2},
         {79, 2},
         {81, 1},
         {79, 1},
         {76, 1},
         {74, 1},
         {72, 4}},
        {{74, 1},
         {74, 1},
         {71, 1},
         {74, 1},
         {79, 2},
         {74, 2},
         {77, 1},
         {76, 1},
         {74, 1},
         {71, 1},
         {67, 4}},
        {{72, 1},
         {72, 1},
         {69, 1},
         {72, 1},
         {76, 2},
         {72, 2},
         {74, 1},
         {76, 1},
         {77, 1},
         {79, 1},
         {81, 4}},
        {{81, 2}, {79, 2}, {77, 2}, {76, 2}, {74, 2}, {72, 2}, {74, 2}, {-1, 2}},
    };
    // Each section spans two bars (3.75 s), and section % 4 plays the four-chord progression twice
    // across the eight melody rows.
    for (int section = 0; section < 8; ++section) {
        int chord = section % 4;
        double t0 = section * 8 * kBeat;
        for (int e = 0; e < 16; ++e) {
            double t = t0 + e * kEighth;
            // Bass: octave-jumping eighths.
            Note b = tone(Wave::Triangle, t, kEighth * 0.8, noteHz(roots[chord] + (e % 2 ? 12 : 0)),
                          noteHz(roots[chord] + (e % 2 ? 12 : 0)), 0.45);
            b.release = 0.03;
            render(out, b, seed);
            // Arpeggio in sixteenths.
            for (int s = 0; s < 2; ++s) {
                // idx cycles 0, 1, 2 over successive sixteenths, so the three-note pattern runs
                // across the two-sixteenth grouping.
                int idx = (e * 2 + s) % 3;
                Note a =
                    tone(Wave::Square, t + s * kEighth / 2, kEighth / 2 * 0.6,
                         noteHz(chords[chord][idx] + 12), noteHz(chords[chord][idx] + 12), 0.05);
                a.duty = 0.25;
                a.release = 0.02;
                render(out, a, seed);
            }
            // Drums: kick on 1 and 3, snare on 2 and 4, closed hat on every eighth.
            if (e % 4 == 0) {
                // A sine swept from 150 down to 45 Hz.
                Note k = tone(Wave::Sine, t, 0.14, 150, 45, 0.9);
                k.release = 0.04;
                render(out, k, seed);
            }
            if (e % 4 == 2) {
                // Noise with a fast decay, layered with a short triangle body.
                Note s = tone(Wave::Noise, t, 0.1, 7000, 5000, 0.35);
                s.decay = 18;
                render(out, s, seed);
                Note body = tone(Wave::Triangle, t, 0.06, 200, 160, 0.3);
                render(out, body, seed);
            }
            // Off-beat hats are quieter than on-beat ones.
            Note h = tone(Wave::Noise, t, 0.025, 11000, 11000, e % 2 ? 0.08 : 0.12);
            h.release = 0.015;
            render(out, h, seed);
        }
        double t = t0;
        for (const Step& s : melody[section]) {
            if (s.midi >= 0) {
                // The melody goes into its own buffer so the echo applies only to it; notes sound
                // for 85% of their step, leaving a gap.
                Note m = tone(Wave::Square, t, s.eighths * kEighth * 0.85, noteHz(s.midi),
                              noteHz(s.midi), 0.2);
                m.duty = 0.3;
                m.vibratoHz = 5.5;
                m.vibratoDepth = 0.006;
                m.release = 0.06;
                render(lead, m, seed);
            }
            t += s.eighths * kEighth;
        }
    }
    // Lead with a dotted-eighth echo; the loop buffer wraps echoes and tails over the seam.
    long echo = static_cast<long>(3 * kEighth * kRate);
    for (size_t i = 0; i < lead.size(); ++i) {
        out.add(static_cast<long>(i), lead.at(i));
        // Indices past the end wrap to the start, because out is a looping buffer.
        out.add(static_cast<long>(i) + echo, lead.at(i) * 0.3);
    }
    // Filtering comes before normalise so the peak is measured on the filtered signal.
    out.lowpass(6000);
    out.normalise(0.8);
    out.writeWav(dir + "/gameMusic.wav");
}

// The fade runs after normalise and only lowers edge samples, so the peak stays at or below the
// target.
void finish(Buffer& b, const std::string& path, double peak = 0.9) {
    b.normalise(peak);
    b.fadeEdges(0.003);
    b.writeWav(path);
}

void scream(const std::string& dir) {
    // The voice lasts 0.85 + 0.12 = 0.97 s, which fits in the one-second one-shot buffer.
    Buffer b(1.0);
    Note voice = tone(Wave::Saw, 0, 0.85, 760, 230, 0.5);
    voice.attack = 0.04;
    voice.release = 0.12;
    voice.vibratoHz = 7;
    voice.vibratoDepth = 0.05;
    render(b, voice, seed);
    // A copy a fifth above (1.5 times the frequency) at half the level.
    Note upper = voice;
    upper.f0 *= 1.5;
    upper.f1 *= 1.5;
    upper.level = 0.25;
    render(b, upper, seed);
    Note breath = tone(Wave::Noise, 0, 0.9, 6000, 3000, 0.12);
    breath.release = 0.1;
    render(b, breath, seed);
    b.lowpass(2500);
    finish(b, dir + "/scream_snd.wav");
}

void rail(const std::string& dir) {
    Buffer b(0.45);
    // Four partials, each sweeping down 0.5% with a fast decay.
    for (double f : {1230.0, 1870.0, 2650.0, 3410.0}) {
        Note ring = tone(Wave::Sine, 0, 0.4, f, f * 0.995, 0.3);
        ring.attack = 0.001;
        ring.decay = 11;
        render(b, ring, seed);
    }
    Note scrape = tone(Wave::Noise, 0, 0.09, 9000, 6000, 0.5);
    scrape.attack = 0.001;
    scrape.decay = 25;
    render(b, scrape, seed);
    finish(b, dir + "/rail_snd.wav");
}

void checkpoint(const std::string& dir) {
    Buffer b(0.7);
    const int notes[4] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        double f = noteHz(notes[i]);
        // Notes begin 70 ms apart; the last is held longer and decays.
        Note n = tone(Wave::Square, i * 0.07, i == 3 ? 0.3 : 0.08, f, f, 0.3);
        n.duty = 0.25;
        n.decay = i == 3 ? 6 : 0;
        n.release = 0.08;
        render(b, n, seed);
        Note shine = tone(Wave::Sine, i * 0.07, i == 3 ? 0.3 : 0.08, f * 2, f * 2, 0.12);
        shine.release = 0.08;
        render(b, shine, seed);
    }
    finish(b, dir + "/checkpoint_snd.wav");
}

void click(const std::string& dir) {
    Buffer b(0.04);
    Note n = tone(Wave::Sine, 0, 0.03, 1900, 1200, 0.7);
    n.attack = 0.0005;
    n.decay = 180;
    n.release = 0.005;
    render(b, n, seed);
    Note tick = tone(Wave::Noise, 0, 0.006, 15000, 15000, 0.4);
    tick.attack = 0.0005;
    tick.release = 0.003;
    render(b, tick, seed);
    finish(b, dir + "/click_snd.wav", 0.7);
}

void token(const std::string& dir) {
    Buffer b(0.3);
    Note a = tone(Wave::Triangle, 0, 0.06, noteHz(88), noteHz(88), 0.5);
    a.release = 0.01;
    render(b, a, seed);
    // The second note starts as the first's hold ends, overlapping its 10 ms release.
    Note c = tone(Wave::Triangle, 0.06, 0.17, noteHz(95), noteHz(95), 0.5);
    c.decay = 10;
    c.release = 0.05;
    render(b, c, seed);
    finish(b, dir + "/token_snd.wav", 0.8);
}

void coin(const std::string& dir) {
    Buffer b(0.45);
    Note a = tone(Wave::Square, 0, 0.07, noteHz(83), noteHz(83), 0.35);
    a.release = 0.005;
    render(b, a, seed);
    Note c = tone(Wave::Square, 0.07, 0.3, noteHz(88), noteHz(88), 0.35);
    c.decay = 8;
    c.release = 0.06;
    render(b, c, seed);
    b.lowpass(7000);
    finish(b, dir + "/coin_snd.wav", 0.8);
}

void arrow(const std::string& dir) {
    Buffer b(0.5);
    // For noise the rising frequency makes the hold rate faster, so the sound grows brighter.
    Note whoosh = tone(Wave::Noise, 0, 0.4, 1500, 9000, 0.5);
    whoosh.attack = 0.15;
    whoosh.release = 0.08;
    render(b, whoosh, seed);
    Note rise = tone(Wave::Sine, 0, 0.35, 300, 950, 0.35);
    rise.attack = 0.02;
    rise.release = 0.1;
    render(b, rise, seed);
    b.lowpass(5000);
    finish(b, dir + "/arrow_snd.wav");
}

}  // namespace

int main(int argc, char** argv) {
    // The program exits with 2 on a usage error and 1 if any generator throws.
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUTPUT_DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    try {
        music(dir);
        scream(dir);
        rail(dir);
        checkpoint(dir);
        click(dir);
        token(dir);
        coin(dir);
        arrow(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
