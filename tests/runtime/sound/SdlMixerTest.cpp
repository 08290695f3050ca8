/*
 * Tests the SDL-backed mixer, with the driver picked through SDL_AUDIODRIVER before each mixer is
 * built. The first test plays a silent WAV written to a temp folder on a mixer given four effect
 * channels. It checks that effects overlap until every channel is taken, that a stopped channel is
 * handed out again, and that a stale id does not reach the channel's new play. The second test
 * uses drivers that cannot open a device, and a file that does not exist. Each play must still
 * return a nonzero id, and stderr must hold exactly one warning line per mixer.
 */
#include "runtime/backend/window/SdlMixer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using rt::SdlMixer;
using rt::SoundTransform;

namespace {

// A mono 16-bit PCM WAV of the given length, silent.
fs::path writeWav(const fs::path& path, int milliseconds) {
    // For 3000 ms this gives 22050 * 3000 / 1000 = 66150 samples, so 132300 data bytes at two
    // bytes per mono 16-bit sample.
    const std::uint32_t rate = 22050, samples = rate * milliseconds / 1000;
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the fmt chunk and
    // 8 of the data header make 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The fmt chunk body is 16 bytes for plain PCM.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Byte rate is sample rate times block size, and the block is 2 bytes, one 16-bit mono sample.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // Zero samples keep the sound silent.
    out << std::string(dataBytes, '\0');
    return path;
}

}  // namespace

TEST(SdlMixer, EffectsOverlapOnTheirOwnChannelsUntilNoneIsFree) {
    // The dummy driver opens a device with no hardware behind it, so hasAudio() holds on a machine
    // without sound.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const TempFolder folder("bmx-sdlmixer");
    // Three seconds is long enough that every play is still running when isPlaying is checked.
    const fs::path longSound = writeWav(folder / "long.wav", 3000);
    SdlMixer mixer(4);
    ASSERT_TRUE(mixer.hasAudio());

    // A looping sound takes the music channel and leaves every effect channel free.
    auto music = mixer.play("gameMusic", longSound, 0, 99999, SoundTransform());
    ASSERT_NE(music, 0u);
    std::vector<SdlMixer::ChannelId> effects;
    for (int i = 0; i < 4; ++i) {
        effects.push_back(mixer.play("click_snd", longSound, 0, 0, SoundTransform()));
        ASSERT_NE(effects.back(), 0u) << i;
    }
    for (auto id : effects)
        EXPECT_TRUE(mixer.isPlaying(id));
    // With all four effect channels busy, a fifth effect gets 0, the id that means no channel.
    EXPECT_EQ(mixer.play("click_snd", longSound, 0, 0, SoundTransform()), 0u);

    mixer.setTransform(effects[1], SoundTransform(0, 1));
    mixer.stop(effects[1]);
    EXPECT_FALSE(mixer.isPlaying(effects[1]));
    // This play takes the channel freed by the stop above.
    auto again = mixer.play("coin_snd", longSound, 0, 0, SoundTransform(0.5));
    EXPECT_NE(again, 0u);
    // The old play's id no longer reaches the channel its successor uses.
    mixer.stop(effects[1]);
    EXPECT_TRUE(mixer.isPlaying(again));
    EXPECT_TRUE(mixer.isPlaying(music));
}

TEST(SdlMixer, MissingDeviceOrFilePlaysSilentlyWithAWarning) {
    // No such driver; and ALSA asked for a card no machine has, which makes the ALSA library
    // itself complain (eight lines of its own) before SDL gives up.
    setenv("ALSA_CARD", "bmx-no-such-card", 1);
    // Two ways a device fails to open: a driver name SDL does not know, and ALSA pointed at a
    // missing card.
    for (const char* driver : {"no-such-driver", "alsa"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        // Capturing spans the mixer's construction and destruction, so a warning printed at either
        // point is counted.
        testing::internal::CaptureStderr();
        {
            SdlMixer mixer;
            EXPECT_FALSE(mixer.hasAudio());
            for (int i = 0; i < 3; ++i) {
                auto id = mixer.play("click_snd", "nowhere.ogg", 0, 0, SoundTransform());
                // Even without audio, a play hands out a nonzero id, and setTransform and stop
                // accept it.
                EXPECT_NE(id, 0u);
                mixer.setTransform(id, SoundTransform(0));
                mixer.stop(id);
            }
        }
        const std::string warnings = testing::internal::GetCapturedStderr();
        // A single line for three plays: the warning is given once, and ALSA's own output must not
        // reach stderr.
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
        EXPECT_EQ(warnings.rfind("warning: no audio", 0), 0u) << warnings;
    }
    // Unset so that later tests see the normal ALSA card.
    unsetenv("ALSA_CARD");

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    {
        SdlMixer mixer;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NE(mixer.play("scream_snd", "missing.ogg", 0, 0, SoundTransform()), 0u);
        }
    }
    const std::string warnings = testing::internal::GetCapturedStderr();
    // Three plays of the same missing file still give one line, and that line names the file.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_NE(warnings.find("missing.ogg"), std::string::npos) << warnings;
}
