/*
 * Tests Sound and SoundChannel against a RecordingMixer set on the runtime. The mixer records each
 * play, volume change and stop, with the runtime's frame, the sound's name and the channel id, and
 * tests read that trace and its live state. The fixture's runtime is built before the mixer
 * because it is declared first. The constructor body then installs the mixer, so every Sound in a
 * fixture test plays through it. The last two tests run with no mixer at all, or drop the mixer
 * while a channel still exists.
 */
#include "runtime/sound/Sound.h"

#include <gtest/gtest.h>

#include "runtime/backend/headless/RecordingMixer.h"
#include "runtime/core/Runtime.h"

using rt::RecordingMixer;
using rt::Sound;
using rt::SoundTransform;

namespace {

class SoundTest : public ::testing::Test {
  protected:
    // The mixer is shared: the runtime plays through it while the test inspects it.
    SoundTest() : mixer_(std::make_shared<RecordingMixer>()) { runtime_.setSoundMixer(mixer_); }

    rt::Runtime runtime_;
    std::shared_ptr<RecordingMixer> mixer_;
};

}  // namespace

TEST_F(SoundTest, RecordsLoopsOverlapVolumesAndStopsWithTheirFrames) {
    // Played at frame 0; two advanceFrame calls later, the effects are logged at frame 2.
    auto music = Sound("gameMusic", "assets/sound/gameMusic.ogg").play(0, 99999);
    runtime_.advanceFrame();
    runtime_.advanceFrame();
    // Two effects in the same frame both play: effects overlap.
    auto click = Sound("click_snd").play();
    // Volume 0.5 and pan -1, as the trace line for this play shows.
    auto scream = Sound("scream_snd").play(0, 0, SoundTransform(0.5, -1));
    ASSERT_TRUE(music && click && scream);
    EXPECT_TRUE(mixer_->isPlaying(click->mixerChannel()));
    EXPECT_TRUE(mixer_->isPlaying(scream->mixerChannel()));
    // Music and both effects, so three.
    EXPECT_EQ(mixer_->playingCount(), 3u);

    runtime_.advanceFrame();
    scream->setSoundTransform(SoundTransform(0));
    // SoundTransform(0) sets volume 0, and its pan defaults to 0 in the trace.
    music->setSoundTransform(SoundTransform(0));
    EXPECT_EQ(music->soundTransform().volume, 0);
    EXPECT_EQ(mixer_->volumeOf(music->mixerChannel()), 0);
    // Click's transform was never changed, so it keeps volume 1.
    EXPECT_EQ(mixer_->volumeOf(click->mixerChannel()), 1);

    click->stop();
    click->stop();                                  // a second stop changes nothing
    click->setSoundTransform(SoundTransform(0.3));  // nor does a transform after the stop
    EXPECT_FALSE(mixer_->isPlaying(click->mixerChannel()));
    // Only music and scream remain.
    EXPECT_EQ(mixer_->playingCount(), 2u);

    // Each line holds the frame, the action, the sound's name, its settings and the channel id.
    // Ids 1 to 3 follow play order. The second stop and the late transform add no line.
    EXPECT_EQ(mixer_->trace(),
              "0 play gameMusic loops=99999 volume=1 pan=0 #1\n"
              "2 play click_snd loops=0 volume=1 pan=0 #2\n"
              "2 play scream_snd loops=0 volume=0.5 pan=-1 #3\n"
              "3 volume scream_snd volume=0 pan=0 #3\n"
              "3 volume gameMusic volume=0 pan=0 #1\n"
              "3 stop click_snd #2\n");
}

TEST_F(SoundTest, NoFreeChannelGivesNullAndStoppingFreesOne) {
    // With two channels, the third play gets no channel and returns nullptr.
    mixer_->setChannelLimit(2);
    Sound coin("coin_snd");
    auto a = coin.play();
    auto b = coin.play();
    EXPECT_EQ(coin.play(), nullptr);
    a->stop();
    // Stopping a frees its channel for the next play; b's channel is untouched.
    EXPECT_NE(coin.play(), nullptr);
    EXPECT_TRUE(b);
}

TEST_F(SoundTest, NegativeArgumentsAreClamped) {
    // Start time -50 and loops -3 are recorded as 0.
    Sound("rail_snd").play(-50, -3);
    ASSERT_EQ(mixer_->entries().size(), 1u);
    EXPECT_EQ(mixer_->entries()[0].loops, 0);
    EXPECT_EQ(mixer_->entries()[0].startTime, 0);
}

TEST(SoundWithoutMixer, PlaysSilentlyOnAnIdleChannel) {
    rt::Runtime runtime;
    auto channel = Sound("token_snd").play();
    ASSERT_NE(channel, nullptr);
    // With no mixer, a play still returns a channel, whose id is 0.
    EXPECT_EQ(channel->mixerChannel(), 0u);
    channel->setSoundTransform(SoundTransform(0));
    EXPECT_EQ(channel->soundTransform().volume, 0);
    channel->stop();

    // A default-built channel reports volume 1 and pan 0.
    rt::SoundChannel idle;
    EXPECT_EQ(idle.soundTransform().volume, 1);
    EXPECT_EQ(idle.soundTransform().pan, 0);
}

TEST(SoundWithoutMixer, ChannelOutlivingItsMixerIsSafe) {
    rt::Runtime runtime;
    auto mixer = std::make_shared<RecordingMixer>();
    runtime.setSoundMixer(mixer);
    auto channel = Sound("arrow_snd").play();
    // The runtime drops the mixer and the test then drops its own reference. The channel's calls
    // below must still complete.
    runtime.setSoundMixer(nullptr);
    mixer.reset();
    channel->setSoundTransform(SoundTransform(0));
    channel->stop();
}
