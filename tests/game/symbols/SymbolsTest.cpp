/*
 * Checks the generated symbol classes against the shipped catalogue. Every name the game asks for
 * resolves to a class on the right base, bitmaps take their catalogue sizes, and clips have their
 * frame counts, stops and named children. Screens built by buildFromCatalogue must expose the
 * children game code uses, every drawing must load, and each sound file must be a mono 16-bit WAV
 * of a bounded length. Time advances only through tick, and each Symbols case registers the
 * classes in SetUp while its Runtime member exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/symbols/BitmapSymbols.h"
#include "game/symbols/ClipSymbols.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/content/SymbolLibrary.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/RuntimeClasses.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/TextField.h"

namespace {

using rt::content::SymbolKind;
using rt::content::SymbolLibrary;

// One frame of the runtime: playing clips move on, then frame scripts run.
void tick(int frames = 1) {
    // Playing clips advance before the queued frame scripts run. A script on a frame just entered,
    // such as a stop, therefore acts within the same tick, before the clip could move again.
    for (int i = 0; i < frames; ++i) {
        rt::MovieClip::advanceAll();
        rt::MovieClip::runPendingScripts();
    }
}

class Symbols : public ::testing::Test {
  protected:
    // Runs before every case, so cls can resolve the generated names through getDefinitionByName.
    void SetUp() override { registerSymbols(); }
    // An unknown name makes getDefinitionByName throw ReferenceError, and the MAINMENU and
    // emptycrash checks rely on that.
    const rt::ClassInfo& cls(const std::string& name) { return rt::getDefinitionByName(name); }

    // Built before SetUp runs, so registration and every tick in a case happen while a runtime
    // exists.
    rt::Runtime runtime_;
};

TEST_F(Symbols, EveryClassTheGameNamesResolvesOnItsBase) {
    // The lists hold the names game code asks for by string: 37 bitmaps, 38 clips (including the
    // numbered trick animations and the four pad buttons) and 8 sounds.
    const std::vector<std::string> bitmaps = {
        "bg_pack1",      "corner1", "corner2",   "corner3", "corner4", "fillBitmap", "flatRail",
        "flatRailStart", "ground1", "ground2",   "ground3", "ground4", "ground5",    "ground6",
        "ground7",       "ground8", "ground9",   "gum1",    "gum2",    "gum4",       "oil1",
        "oil2",          "oil3",    "oil4",      "pow1",    "pow2",    "pow3",       "pow4",
        "railBit",       "railEnd", "railStart", "tree",    "tree1",   "tree2",      "tree3",
        "tree4",         "treebase"};
    const std::vector<std::string> clips = {"armyhut",
                                            "arrow_mc",
                                            "bikerDead_mc",
                                            "bin",
                                            "bird",
                                            "bmx_mc",
                                            "car1",
                                            "car2",
                                            "checkpoint",
                                            "clown",
                                            "collectable_mc",
                                            "cone",
                                            "crow",
                                            "finish",
                                            "hut1",
                                            "hut2",
                                            "light",
                                            "roller",
                                            "sign",
                                            "sign1",
                                            "sign2",
                                            "star_mc",
                                            "trickname_mc",
                                            "tricks_mc",
                                            "trolly",
                                            "tyres",
                                            "quorvex_fla.trick1_99",
                                            "quorvex_fla.trick2_100",
                                            "quorvex_fla.trick3_101",
                                            "quorvex_fla.trick4_98",
                                            "quorvex_fla.trick5_102",
                                            "quorvex_fla.trick6_103",
                                            "quorvex_fla.trick7_104",
                                            "quorvex_fla.trick8_105",
                                            "game_fla:按钮上_41",
                                            "game_fla:按钮下_43",
                                            "game_fla:按钮右_42",
                                            "game_fla:按钮左_48"};
    const std::vector<std::string> sounds = {"gameMusic",      "scream_snd", "rail_snd",
                                             "checkpoint_snd", "click_snd",  "token_snd",
                                             "coin_snd",       "arrow_snd"};
    auto& registry = rt::classRegistry();
    for (const auto& n : bitmaps) {
        EXPECT_TRUE(cls(n).isSubclassOf(registry.get(rt::ClassRegistry::BITMAP_DATA))) << n;
        // Creating through create<BitmapData> shows the instance really is a BitmapData, beyond
        // its class being registered on that base.
        EXPECT_NE(cls(n).create<rt::BitmapData>(), nullptr) << n;
    }
    // These two names are checked only by building a Sprite, with no base check.
    for (const auto& n : {"pointer", "wheel_mc"}) {
        EXPECT_NE(cls(n).create<rt::Sprite>(), nullptr) << n;
    }
    for (const auto& n : clips) {
        EXPECT_TRUE(cls(n).isSubclassOf(registry.get(rt::ClassRegistry::MOVIE_CLIP))) << n;
        EXPECT_NE(cls(n).create<rt::MovieClip>(), nullptr) << n;
    }
    // Sounds are checked for being constructible only; no sound instance is made here.
    for (const auto& n : sounds)
        EXPECT_TRUE(cls(n).constructible()) << n;
    // Screen art is content of the screen classes, not a class of its own.
    EXPECT_THROW(cls("MAINMENU"), rt::ReferenceError);
}

// The classes are generated from the catalogue the game loads: every entry but the internal ones
// is a class on the base of its kind, and an instance is built from that entry.
TEST_F(Symbols, EveryPublicCatalogueEntryIsAClassOnItsKindsBase) {
    // Uses a fresh registry filled with the runtime classes and then the symbols, apart from the
    // global one the fixture fills. The loop therefore sees exactly what registerSymbols(registry)
    // adds.
    rt::ClassRegistry registry;
    rt::defineRuntimeClasses(registry);
    registerSymbols(registry);
    // Sound classes must derive from the event dispatcher base. bases.at throws for any kind
    // missing from this map, which fails the case.
    const std::map<SymbolKind, const char*> bases = {
        {SymbolKind::Bitmap, rt::ClassRegistry::BITMAP_DATA},
        {SymbolKind::Sprite, rt::ClassRegistry::SPRITE},
        {SymbolKind::Clip, rt::ClassRegistry::MOVIE_CLIP},
        {SymbolKind::Button, rt::ClassRegistry::SIMPLE_BUTTON},
        {SymbolKind::Sound, rt::ClassRegistry::EVENT_DISPATCHER}};
    int classes = 0;
    for (const auto& s : SymbolLibrary::shared().catalogue().symbols()) {
        const rt::ClassInfo* info = registry.find(s.name);
        if (s.internal) {
            EXPECT_EQ(info, nullptr) << s.name << " is content only";
            continue;
        }
        ASSERT_NE(info, nullptr) << s.name << " has no class";
        ++classes;
        EXPECT_TRUE(info->isSubclassOf(registry.get(bases.at(s.kind)))) << s.name;
        if (s.kind == SymbolKind::Sound)
            continue;
        auto made = info->construct();
        // A clip's frame count must equal the number of frames in its catalogue entry.
        if (s.kind == SymbolKind::Clip) {
            auto clip = std::dynamic_pointer_cast<rt::MovieClip>(made);
            ASSERT_NE(clip, nullptr) << s.name;
            EXPECT_EQ(clip->totalFrames(), static_cast<int>(s.frames.size())) << s.name;
        } else {
            EXPECT_NE(made, nullptr) << s.name;
        }
    }
    // Keeps an empty catalogue from letting the loop pass without checking anything.
    EXPECT_GT(classes, 0);
}

TEST_F(Symbols, LevelDocumentNamesResolveAndEmptyCrashDoesNot) {
    const std::vector<std::string> names = {
        "flatRail", "flatRailStart", "railBit", "railStart",  "ground1", "ground2", "ground3",
        "ground4",  "ground5",       "ground6", "ground7",    "ground8", "ground9", "corner1",
        "corner2",  "corner3",       "corner4", "gum1",       "gum2",    "gum4",    "oil1",
        "oil2",     "oil3",          "oil4",    "tree",       "tree1",   "tree2",   "tree3",
        "treebase", "bird",          "clown",   "roller",     "bin",     "cone",    "sign1",
        "hut1",     "hut2",          "light",   "checkpoint", "finish"};
    // Forty names are placed by level documents, and the count check stops the list from shrinking
    // unnoticed.
    ASSERT_EQ(names.size(), 40u);
    for (const auto& n : names)
        EXPECT_NE(cls(n).construct(), nullptr) << n;
    // A level name with no class must throw on lookup rather than resolve to something.
    EXPECT_THROW(cls("emptycrash"), rt::ReferenceError);
}

TEST_F(Symbols, BitmapsHaveTheirAuthoredSizeAndSharePixels) {
    // With no arguments, ground4 takes its catalogue size of 368 by 50; bg_pack1 is given 800 by
    // 480 explicitly.
    auto g = std::make_shared<ground4>();
    EXPECT_EQ(g->width(), 368);
    EXPECT_EQ(g->height(), 50);
    auto bg = std::make_shared<bg_pack1>(800, 480);
    EXPECT_EQ(bg->width(), 800);
    EXPECT_EQ(bg->height(), 480);
    // Through the class lookup with no arguments, every bitmap takes its catalogue size.
    for (const auto& s : SymbolLibrary::shared().catalogue().symbols()) {
        if (s.kind != SymbolKind::Bitmap)
            continue;
        // The lookup path passes no constructor arguments, so each bitmap's size must come from
        // its catalogue entry.
        auto b = cls(s.name).create<rt::BitmapData>();
        EXPECT_EQ(b->width(), s.width) << s.name;
        EXPECT_EQ(b->height(), s.height) << s.name;
    }
    // Two instances share pixels; a write or a dispose touches only its own instance.
    auto a = std::make_shared<flatRail>(), b = std::make_shared<flatRail>();
    // Both instances start on the same pixel buffer. A later write to a, or disposing a, must
    // still leave b's pixel and state as they were.
    EXPECT_EQ(a->sharedPixels(), b->sharedPixels());
    std::uint32_t before = b->getPixel32(20, 5);
    a->setPixel32(20, 5, 0xFF00FF00);
    EXPECT_EQ(b->getPixel32(20, 5), before);
    a->dispose();
    EXPECT_FALSE(b->disposed());
    // The top byte of the original pixel is its alpha. A non-zero value means pixel (20, 5) lies
    // on drawn rail art, not on a transparent area.
    EXPECT_NE(before >> 24, 0u) << "the rail is drawn where it runs";
}

TEST_F(Symbols, TricksClipHoldsOneTrickPerFrameAndCyclesOnePerPlay) {
    auto tricks = std::make_shared<tricks_mc>();
    tick();
    // After one tick the clip is still on frame 1, so its first frame stops it.
    EXPECT_EQ(tricks->currentFrame(), 1);
    EXPECT_EQ(tricks->totalFrames(), 8);
    // Frame n holds the animation of trick n: captions "Back peg grab" (1) to "Back flip" (8).
    const int stopFrames[8] = {20, 20, 20, 20, 20, 20, 22, 25};
    std::vector<int> seen;
    std::vector<const rt::MovieClip*> animations;
    for (int play = 0; play < 8; ++play) {
        // Reads the mc child placed on the current frame and checks its frame count against
        // stopFrames.
        auto mc = tricks->mc();
        ASSERT_NE(mc, nullptr) << "frame " << tricks->currentFrame();
        EXPECT_EQ(mc->totalFrames(), stopFrames[tricks->currentFrame() - 1])
            << "frame " << tricks->currentFrame();
        animations.push_back(mc.get());
        tricks->play();
        tick();
        seen.push_back(tricks->currentFrame());
        // Three more ticks leave the frame unchanged, so every frame's script stops the clip
        // again.
        tick(3);
        EXPECT_EQ(tricks->currentFrame(), seen.back()) << "each frame stops the clip";
    }
    // Playing from frame 8 wraps around to frame 1, so eight plays visit 2 to 8 and then 1.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 1}));
}

TEST_F(Symbols, TrickAnimationsHoldTheirStopFrame) {
    const std::pair<const char*, int> cases[] = {
        {"quorvex_fla.trick1_99", 20},  {"quorvex_fla.trick2_100", 20},
        {"quorvex_fla.trick3_101", 20}, {"quorvex_fla.trick4_98", 20},
        {"quorvex_fla.trick5_102", 20}, {"quorvex_fla.trick6_103", 20},
        {"quorvex_fla.trick7_104", 22}, {"quorvex_fla.trick8_105", 25}};
    for (const auto& [name, stop] : cases) {
        auto clip = cls(name).create<rt::MovieClip>();
        // Ticking 40 frames past the stop gives a looping clip time to run past it. Finding the
        // clip exactly on its stop frame and not playing shows it halted there.
        tick(stop + 40);
        EXPECT_EQ(clip->currentFrame(), stop) << name;
        EXPECT_FALSE(clip->isPlaying()) << name;
    }
}

TEST_F(Symbols, BikePedalsFromFrameTwoAndRestsOnFrameOne) {
    auto bike = std::make_shared<bmx_mc>();
    // Three ticks leave the bike on frame 1, so that frame stops it.
    tick(3);
    EXPECT_EQ(bike->currentFrame(), 1);
    ASSERT_NE(bike->head_mc(), nullptr);
    ASSERT_GT(bike->totalFrames(), 2);
    bike->gotoAndPlay(2);
    std::vector<int> frames;
    for (int i = 0; i < bike->totalFrames() + 5; ++i) {
        tick();
        frames.push_back(bike->currentFrame());
    }
    // After gotoAndPlay(2), frames[k] is frame k + 3 until the last frame. For example, with 10
    // frames, frames[7] is 10 and frames[8] wraps to 1, which then stops the clip.
    EXPECT_EQ(frames[0], 3);
    EXPECT_EQ(frames[static_cast<std::size_t>(bike->totalFrames() - 2)], 1) << "wraps to frame 1";
    EXPECT_EQ(frames.back(), 1);
    EXPECT_FALSE(bike->isPlaying());
    // The head child still exists after the wrap back to frame 1.
    EXPECT_NE(bike->head_mc(), nullptr);
}

TEST_F(Symbols, CheckpointMovesOneFrameOnWhenPassed) {
    auto flag = std::make_shared<checkpoint>();
    tick(5);
    EXPECT_EQ(flag->currentFrame(), 1);
    // One nextFrame moves the flag exactly one frame, and it stays on frame 2 through the
    // following ticks.
    flag->nextFrame();
    tick(5);
    EXPECT_EQ(flag->currentFrame(), 2);
}

TEST_F(Symbols, DeclaredChildrenExist) {
    tick();
    EXPECT_NE(std::make_shared<hut1>()->hit(), nullptr);
    EXPECT_NE(std::make_shared<hut2>()->hit(), nullptr);
    EXPECT_NE(std::make_shared<light>()->hit(), nullptr);
    auto caption = std::make_shared<trickname_mc>();
    ASSERT_NE(caption->txt(), nullptr);
    // Setting the caption text and reading it back gives the same string.
    caption->txt()->setText("Back flip +100");
    EXPECT_EQ(caption->txt()->text(), "Back flip +100");
}

// A hazard skin shows only its art, also where no game code has touched it (the contact
// sheet); its hit child still spans the deadly part.
TEST_F(Symbols, HazardSkinsShowTheirHitChildTransparent) {
    tick();
    const std::vector<std::shared_ptr<rt::MovieClip>> skins = {
        std::make_shared<hut1>(), std::make_shared<hut2>(), std::make_shared<light>()};
    for (const auto& skin : skins) {
        // The hit child has alpha 0 right after construction, with no game code having set it. Its
        // bounds, measured in the skin's coordinates, must exceed 5 wide and 50 tall.
        auto hit = skin->getChildByName("hit");
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->alpha(), 0);
        rt::Rectangle b = hit->getBounds(skin.get());
        EXPECT_GT(b.width, 5);
        EXPECT_GT(b.height, 50);
    }
}

// Screens and pads take their content with buildFromCatalogue; every child the code uses is there.
TEST_F(Symbols, ScreensHaveEveryNamedChild) {
    struct Screen {
        const char* name;
        // The frame to stop on before looking up children, since level_mc's children are checked
        // on its frame 2.
        int frame;
        std::vector<const char*> children;
    };
    const Screen screens[] = {
        {"MAINMENU", 1, {"play_but", "moregame_but"}},
        {"LEVELSELECT", 1, {"back_but"}},
        {"level_mc", 2, {"num_txt", "nocrash_sml_mc", "score_sml_mc", "collect_sml_mc"}},
        {"PAUSESCREEN",
         1,
         {"resume_but", "retry_but", "level_but", "nocrash_mc", "topscore_mc", "allcollect_mc"}},
        {"RESULT",
         1,
         {"next_but", "retry_but", "level_but", "nocrash_mc", "topscore_mc", "allcollect_mc"}},
        {"GAMEOVER", 1, {"retry_but", "level_but", "nocrash_mc", "topscore_mc", "allcollect_mc"}},
        {"GAMESCREEN",
         1,
         {"pause_but", "life_txt", "score_txt", "token_txt", "miniMap", "rad_mc", "mute_mc",
          "moregame_but", "bg_mc", "lvl_txt", "gameArea"}},
        {"KeyMode", 1, {"UpBtn", "RightBtn", "LeftBtn", "DownBtn"}},
    };
    auto& library = SymbolLibrary::shared();
    for (const Screen& s : screens) {
        // Each screen's content goes into a plain MovieClip, filled by catalogue name rather than
        // through a generated class.
        auto clip = std::make_shared<rt::MovieClip>();
        library.buildFromCatalogue(*clip, s.name);
        clip->gotoAndStop(s.frame);
        for (const char* child : s.children)
            EXPECT_NE(clip->getChildByName(child), nullptr) << s.name << "." << child;
    }
    // A fresh GAMESCREEN build checks the types of children, not just their presence. The
    // more-games child must be a SimpleButton, score_txt a TextField, miniMap a clip holding
    // player_mc, and mute_mc a two-frame clip.
    auto game = std::make_shared<rt::MovieClip>();
    library.buildFromCatalogue(*game, "GAMESCREEN");
    EXPECT_NE(std::dynamic_pointer_cast<rt::SimpleButton>(game->getChildByName("moregame_but")),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<rt::TextField>(game->getChildByName("score_txt")), nullptr);
    auto map = std::dynamic_pointer_cast<rt::MovieClip>(game->getChildByName("miniMap"));
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->getChildByName("player_mc"), nullptr);
    auto mute = std::dynamic_pointer_cast<rt::MovieClip>(game->getChildByName("mute_mc"));
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->totalFrames(), 2);
    // Pad buttons: released on frame 1, pressed on frame 2; the pad places UpBtn at its fixed spot.
    auto pad = std::make_shared<rt::MovieClip>();
    library.buildFromCatalogue(*pad, "KeyMode");
    auto up = std::dynamic_pointer_cast<rt::MovieClip>(pad->getChildByName("UpBtn"));
    ASSERT_NE(up, nullptr);
    // Position and scale come from the catalogue placement, and the tolerances allow for
    // floating-point rounding.
    EXPECT_NEAR(up->x(), 677.9, 1e-3);
    EXPECT_NEAR(up->scaleX(), 0.681793, 1e-6);
    // After two ticks the button is still on frame 1, so it rests on its released frame until
    // pressed.
    tick(2);
    EXPECT_EQ(up->currentFrame(), 1);
    EXPECT_EQ(up->totalFrames(), 2);
}

// Every drawing of the shipped content is a readable SVG.
TEST_F(Symbols, EveryDrawingRenders) {
    auto& library = SymbolLibrary::shared();
    for (const auto& s : library.catalogue().symbols()) {
        // Sounds have no drawings. Every other entry must build without throwing, and each frame's
        // drawing must load; failures report frames counted from 1.
        if (s.kind == SymbolKind::Sound)
            continue;
        EXPECT_NO_THROW(library.create(s.name)) << s.name;
        for (std::size_t f = 0; f < s.frames.size(); ++f) {
            if (s.frames[f].drawing) {
                EXPECT_NO_THROW(library.drawing(*s.frames[f].drawing))
                    << s.name << " frame " << f + 1;
            }
        }
    }
}

}  // namespace

namespace {

// Holds only what the sound test reads: format fields and the 16-bit samples in file order. All
// fields stay zero or empty for an unreadable file.
struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

// Reads a WAV whose data begins right after a 44-byte header, using fixed offsets. Channels are at
// 22, rate at 24, bits at 34 and the data size at 40, with samples from 44.
Wav readWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Assembles a little-endian 16-bit value from two bytes, taken as unsigned so high bytes do
    // not sign-extend.
    auto u16 = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                                static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    };
    Wav w;
    // A file under 44 bytes, or one lacking the RIFF and WAVE tags, returns an all-zero Wav.
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF" ||
        std::string(bytes.data() + 8, 4) != "WAVE")
        return w;
    w.channels = u16(22);
    w.rate = static_cast<int>(u32(24));
    w.bits = u16(34);
    // Halving the data size in bytes gives the sample count; for example, 44100 bytes is 22050
    // samples, one second at 22050 Hz. The loop also stops at the end of the file, so an
    // overstated size just yields fewer samples.
    std::size_t n = u32(40) / 2;
    for (std::size_t i = 0; i < n && 44 + 2 * i + 1 < bytes.size(); ++i)
        w.samples.push_back(static_cast<std::int16_t>(u16(44 + 2 * i)));
    return w;
}

// The sounds are small mono files; the music loops without a jump at its seam.
TEST(SoundContent, EffectsAreShortAndTheMusicLoopsCleanly) {
    rt::Runtime runtime;
    auto& library = SymbolLibrary::shared();
    for (const char* name : {"scream_snd", "rail_snd", "checkpoint_snd", "click_snd", "token_snd",
                             "coin_snd", "arrow_snd", "gameMusic"}) {
        Wav w = readWav(library.soundFile(name));
        // An unreadable file has 0 channels and stops the case here, before the rate-based checks.
        ASSERT_EQ(w.channels, 1) << name;
        EXPECT_EQ(w.rate, 22050) << name;
        EXPECT_EQ(w.bits, 16) << name;
        // In a mono file each sample is one frame, so samples divided by rate gives seconds.
        double seconds = static_cast<double>(w.samples.size()) / w.rate;
        if (std::string(name) == "gameMusic") {
            EXPECT_GE(seconds, 30.0);
            EXPECT_LE(seconds, 60.0);
            // Across the seam the wave moves no more than it does inside the track.
            int seam = std::abs(w.samples.front() - w.samples.back());
            int largestStep = 0;
            for (std::size_t i = 1; i < w.samples.size(); ++i)
                largestStep = std::max(largestStep, std::abs(w.samples[i] - w.samples[i - 1]));
            EXPECT_LE(seam, largestStep / 2);
        } else {
            EXPECT_GT(seconds, 0.01) << name;
            EXPECT_LT(seconds, 2.0) << name;
            // Each effect's last sample must be within 64 of zero, so it stops without a click.
            EXPECT_LT(std::abs(w.samples.back()), 64) << name << " ends at rest";
        }
    }
}

}  // namespace
