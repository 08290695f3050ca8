/*
 * Drives soundHandler against a recording mixer installed on the runtime and checks the calls it
 * makes in the mixer's log. Music starts as soon as a handler is built, and each effect identifier
 * maps to one sound. toggleMute changes the volume of the latest effect and the music rather than
 * stopping them. The fixture attaches the mixer and registers symbols before any handler exists;
 * its helpers only read back the log.
 */
#include "game/sound/soundHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/symbols/registerSymbols.h"
#include "runtime/backend/headless/RecordingMixer.h"
#include "runtime/core/Runtime.h"

namespace {

using Action = rt::RecordingMixer::Action;

class soundHandlerTest : public ::testing::Test {
  protected:
    // The mixer must be on the runtime before a soundHandler is built, because the handler's
    // constructor already plays the music.
    soundHandlerTest() : mixer(std::make_shared<rt::RecordingMixer>()) {
        runtime.setSoundMixer(mixer);
        registerSymbols();
    }

    // The channel of the latest play of that sound (0 when it never played).
    rt::SoundMixer::ChannelId lastPlay(const std::string& sound) const {
        // Later Play entries overwrite earlier ones, so a sound played twice gives its newest
        // channel.
        rt::SoundMixer::ChannelId id = 0;
        for (const auto& e : mixer->entries()) {
            if (e.action == Action::Play && e.sound == sound)
                id = e.channel;
        }
        return id;
    }

    // Only Play entries are counted; volume changes and stops are not.
    int playCount() const {
        int n = 0;
        for (const auto& e : mixer->entries())
            n += e.action == Action::Play;
        return n;
    }

    rt::Runtime runtime;
    std::shared_ptr<rt::RecordingMixer> mixer;
};

TEST_F(soundHandlerTest, MusicStartsWithTheHandlerAndLoops) {
    soundHandler sh;
    // Building the handler makes exactly one mixer call: the music, looped 99999 times from the
    // start at full volume.
    ASSERT_EQ(mixer->entries().size(), 1u);
    const auto& music = mixer->entries()[0];
    EXPECT_EQ(music.sound, "gameMusic");
    EXPECT_EQ(music.loops, 99999);
    EXPECT_EQ(music.startTime, 0);
    EXPECT_EQ(music.volume, 1);
    EXPECT_FALSE(sh.mute());
}

TEST_F(soundHandlerTest, EachIdentifierPlaysItsSoundAndOthersPlayTheCheckpoint) {
    const struct {
        int id;
        const char* sound;
    } cases[] = {{soundHandler::SCREAM, "scream_snd"},
                 {soundHandler::RAIL, "rail_snd"},
                 {soundHandler::CHECKPOINT, "checkpoint_snd"},
                 {soundHandler::CLICK, "click_snd"},
                 {soundHandler::TOKEN, "token_snd"},
                 {soundHandler::COIN, "coin_snd"},
                 {soundHandler::ARROW, "arrow_snd"},
                 {7, "checkpoint_snd"},
                 {-1, "checkpoint_snd"},
                 {1000, "checkpoint_snd"}};
    // Identifiers outside the named constants, such as 7, -1 and 1000, fall back to the checkpoint
    // sound; each effect plays once with no loops.
    soundHandler sh;
    for (const auto& c : cases) {
        // Clearing the log before each play leaves that play's single entry to check.
        mixer->clear();
        sh.playSfx(c.id);
        ASSERT_EQ(mixer->entries().size(), 1u) << "id " << c.id;
        EXPECT_EQ(mixer->entries()[0].sound, c.sound) << "id " << c.id;
        EXPECT_EQ(mixer->entries()[0].loops, 0) << "id " << c.id;
    }
}

// Two effects overlap on separate channels. Muting sets volume 0 only on the latest effect and on
// the music, so the earlier coin stays at 1.
TEST_F(soundHandlerTest, EffectsOverlapAndMuteSilencesOnlyTheLatestAndTheMusic) {
    soundHandler sh;
    const auto music = lastPlay("gameMusic");
    sh.playSfx(soundHandler::COIN);
    sh.playSfx(soundHandler::TOKEN);
    const auto coin = lastPlay("coin_snd");
    const auto token = lastPlay("token_snd");
    EXPECT_TRUE(mixer->isPlaying(coin));
    EXPECT_TRUE(mixer->isPlaying(token));

    sh.toggleMute();
    EXPECT_TRUE(sh.mute());
    EXPECT_EQ(mixer->volumeOf(coin), 1);
    EXPECT_EQ(mixer->volumeOf(token), 0);
    EXPECT_EQ(mixer->volumeOf(music), 0);
    // The effect's channel is set first, then the music's.
    const auto& entries = mixer->entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2].channel, token);
    EXPECT_EQ(entries.back().channel, music);

    // Unmuting sets the same two channels back to 1.
    sh.toggleMute();
    EXPECT_FALSE(sh.mute());
    EXPECT_EQ(mixer->volumeOf(token), 1);
    EXPECT_EQ(mixer->volumeOf(music), 1);
}

TEST_F(soundHandlerTest, WhileMutedEffectsAreDroppedAndUnmutingRestoresTheLastEffect) {
    soundHandler sh;
    sh.playSfx(soundHandler::CLICK);
    const auto click = lastPlay("click_snd");
    sh.toggleMute();
    // While muted, playSfx makes no Play call at all. After unmuting, the effect played before the
    // mute, click, is back at volume 1.
    const int before = playCount();
    sh.playSfx(soundHandler::SCREAM);
    sh.playSfx(soundHandler::ARROW);
    EXPECT_EQ(playCount(), before);

    sh.toggleMute();
    EXPECT_EQ(mixer->volumeOf(click), 1);
}

// Mute and unmute must never stop the music or replay it. Every entry is checked for Stop, and
// every music Play must be on the first channel.
TEST_F(soundHandlerTest, MusicKeepsPlayingAcrossMuteAndUnmute) {
    soundHandler sh;
    const auto music = lastPlay("gameMusic");
    sh.toggleMute();
    sh.toggleMute();
    EXPECT_TRUE(mixer->isPlaying(music));
    for (const auto& e : mixer->entries()) {
        EXPECT_NE(e.action, Action::Stop);
        if (e.sound == "gameMusic" && e.action == Action::Play) {
            EXPECT_EQ(e.channel, music);
        }
    }
}

TEST_F(soundHandlerTest, APlayWithoutAFreeChannelLeavesMuteWorking) {
    // With a single channel the effect's play fails, and toggleMute is expected still to reach the
    // music afterwards.
    mixer->setChannelLimit(1);
    soundHandler sh;                  // the music takes the only channel
    sh.playSfx(soundHandler::CLICK);  // no channel for the effect
    sh.toggleMute();
    EXPECT_EQ(mixer->volumeOf(lastPlay("gameMusic")), 0);
}

}  // namespace
