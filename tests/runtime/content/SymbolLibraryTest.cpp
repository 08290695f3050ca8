/*
 * Tests a symbol library loaded from a catalogue file, covering how each kind of symbol becomes a
 * display object, a shared bitmap, a timeline or a sound path. The fixture writes three SVGs and
 * an eight-symbol catalogue to a temporary folder and builds the library from it. Drawings too
 * large for a bitmap raise CatalogueError with the catalogue entry and the file in the message.
 * Later tests call prepare to draw art ahead and finishPreparing to wait for it. They check that
 * art drawn ahead survives the removal of its file, that failures surface only where a symbol is
 * used, and that art asked for mid-draw is waited for.
 */
#include "runtime/content/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/core/Runtime.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/TextField.h"
#include "tests/support/TempFolder.h"

using rt::content::Catalogue;
using rt::content::SymbolLibrary;

namespace {

// Content with a red-and-blue 8 x 4 image: red on the left half, blue on the right.
class SymbolLibraryFixture : public ::testing::Test {
  protected:
    // The files must exist before Catalogue::load runs at the end, since the library is built from
    // them.
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "art");
        std::ofstream(dir_ / "art" / "flag.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'>"
               "<rect width='4' height='4' fill='#ff0000'/><rect x='4' width='4' height='4' "
               "fill='#0000ff'/></svg>";
        std::ofstream(dir_ / "art" / "huge.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='60000' height='60000'/>";
        // A width of 1e12 is written in exponent form, and the error message below expects it back
        // as "1e+12 x 1".
        std::ofstream(dir_ / "art" / "vast.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='1e12' height='1'/>";
        // pole has three frames and stops at frame 2. Its frame 2 places mark at scale 2 with a
        // text field, and frame 3 is empty. hugeClip's first frame is empty, so its oversize
        // drawing is met only at frame 2.
        std::ofstream(dir_ / "catalogue.json") << R"({"symbols": [
            {"name": "huge", "kind": "sprite", "drawing": {"file": "art/huge.svg"}},
            {"name": "vast", "kind": "button", "up": {"file": "art/vast.svg"}},
            {"name": "hugeClip", "kind": "clip", "frames": [{}, {"drawing": {"file": "art/huge.svg"}}]},
            {"name": "flag", "kind": "bitmap", "file": "art/flag.svg", "width": 8, "height": 4},
            {"name": "mark", "kind": "sprite", "drawing": {"file": "art/flag.svg", "x": -4, "y": -2}},
            {"name": "ok", "kind": "button", "up": {"file": "art/flag.svg"}},
            {"name": "beep", "kind": "sound", "file": "art/flag.svg"},
            {"name": "pole", "kind": "clip", "stops": [2], "frames": [
                {"drawing": {"file": "art/flag.svg", "x": 10, "y": 20}},
                {"children": [{"name": "m", "symbol": "mark", "x": 5, "scaleX": 2},
                              {"name": "t", "x": 1, "y": 2, "text": {"size": 14, "bold": true, "color": "#112233",
                               "align": "center", "width": 60, "height": 18, "text": "go"}}]},
                {}]}
        ]})";
        library_ = std::make_unique<SymbolLibrary>(Catalogue::load(dir_.path()));
    }

    // Members are constructed in declaration order and destroyed in reverse, so the runtime
    // outlives the folder and the library.
    rt::Runtime runtime_;
    TempFolder dir_{"bmx-library"};
    std::unique_ptr<SymbolLibrary> library_;
};

TEST_F(SymbolLibraryFixture, BitmapsAreRasterisedOncePerSizeAndShared) {
    auto a = library_->makeBitmapData("flag");
    auto b = library_->makeBitmapData("flag", 8, 4);
    ASSERT_EQ(a->width(), 8);
    ASSERT_EQ(a->height(), 4);
    // Asking for the authored size explicitly or by default reaches the same pixel storage.
    EXPECT_EQ(a->sharedPixels(), b->sharedPixels());
    // Pixel (1, 1) lies in the left, red half and (6, 1) in the right, blue half. Both are fully
    // opaque.
    EXPECT_EQ(a->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(a->getPixel32(6, 1), 0xFF0000FFu);
    // Another size is drawn stretched to it, and kept apart.
    auto big = library_->makeBitmapData("flag", 16, 8);
    EXPECT_NE(big->sharedPixels(), a->sharedPixels());
    // At twice the size the halves are 8 columns wide, so x = 3 is red and x = 12 is blue.
    EXPECT_EQ(big->getPixel32(3, 3), 0xFFFF0000u);
    EXPECT_EQ(big->getPixel32(12, 3), 0xFF0000FFu);
}

TEST_F(SymbolLibraryFixture, ClipsPlayTheirFramesChildrenAndStops) {
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(library_->create("pole"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->totalFrames(), 3);
    auto bounds = clip->getBounds(clip.get());
    EXPECT_DOUBLE_EQ(bounds.x, 10);  // the drawing sits at its placed corner
    EXPECT_DOUBLE_EQ(bounds.width, 8);
    // Four ticks are more than a three-frame clip needs to pass frame 2, so ending there shows the
    // stop held.
    for (int i = 0; i < 4; ++i) {
        rt::MovieClip::advanceAll();
        rt::MovieClip::runPendingScripts();
    }
    EXPECT_EQ(clip->currentFrame(), 2) << "frame 2's script stops the clip";
    auto mark = clip->getChildByName("m");
    ASSERT_NE(mark, nullptr);
    // The child keeps the x and scaleX given in the catalogue's frame 2.
    EXPECT_DOUBLE_EQ(mark->x(), 5);
    EXPECT_DOUBLE_EQ(mark->scaleX(), 2);
    auto text = std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("t"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "go");
    EXPECT_EQ(text->defaultTextFormat().color, 0x112233u);
    EXPECT_EQ(text->defaultTextFormat().align, "center");
    EXPECT_DOUBLE_EQ(text->width(), 60);
    // Every instance shares the one timeline.
    EXPECT_EQ(&library_->timeline("pole")->frames, &clip->timeline().frames);
}

TEST_F(SymbolLibraryFixture, ShowsEachKindAndRefusesUnknownNames) {
    EXPECT_NE(std::dynamic_pointer_cast<rt::SimpleButton>(library_->create("ok")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<rt::Bitmap>(library_->create("flag")), nullptr);
    auto mark = std::dynamic_pointer_cast<rt::Sprite>(library_->create("mark"));
    ASSERT_NE(mark, nullptr);
    // The drawing's offset of -4, -2 moves the sprite's bounds left of its origin.
    EXPECT_DOUBLE_EQ(mark->getBounds(mark.get()).x, -4);
    // The sound path is resolved against the catalogue folder, and the file's content is not
    // checked.
    EXPECT_EQ(library_->soundFile("beep"), dir_ / "art/flag.svg");
    EXPECT_THROW(library_->create("nothing"), rt::ReferenceError);
    // A sound symbol cannot be created as a display object, and it is refused like an unknown
    // name.
    EXPECT_THROW(library_->create("beep"), rt::ReferenceError);
    EXPECT_THROW(library_->timeline("flag"), rt::TypeError);
}

TEST_F(SymbolLibraryFixture, DrawingsLargerThanABitmapAreRefusedNamingFileAndEntry) {
    struct Case {
        const char* symbol;
        std::string entry;
        std::string file;
        const char* size;
    };
    // Each case names a symbol, the prefix its error must start with (the entry and, for a clip,
    // the frame), the file and the declared size.
    const Case cases[] = {
        {"huge", "symbol 'huge': ", "art/huge.svg", "60000 x 60000"},
        {"vast", "symbol 'vast': ", "art/vast.svg", "1e+12 x 1"},
        {"hugeClip", "symbol 'hugeClip', frame 2: ", "art/huge.svg", "60000 x 60000"},
    };
    for (const Case& c : cases) {
        try {
            library_->create(c.symbol);
            ADD_FAILURE() << c.symbol << " was drawn";
        } catch (const rt::content::CatalogueError& e) {
            const std::string message = e.what();
            // rfind with position 0 matches only at the start, so the message must begin with the
            // catalogue path and the entry.
            EXPECT_EQ(message.rfind((dir_ / "catalogue.json").string() + ": " + c.entry, 0), 0u)
                << message;
            EXPECT_NE(message.find((dir_ / c.file).string() + ": a drawing of " + c.size +
                                   " pixels is larger than a bitmap may be"),
                      std::string::npos)
                << message;
        }
    }
    // A bitmap symbol asked for at a size no bitmap may have.
    EXPECT_THROW(library_->makeBitmapData("flag", 8192, 4), rt::content::CatalogueError);
    // The limit lies between 8191 and 8192 pixels wide.
    EXPECT_EQ(library_->makeBitmapData("flag", 8191, 4)->width(), 8191);
}

}  // namespace

TEST_F(SymbolLibraryFixture, PreparedArtNeedsNoFileWhenItIsFirstShown) {
    library_->prepare({"pole", "flag"});
    library_->prepare({"flag"});  // asked again while queued: moved ahead, drawn once
    library_->finishPreparing();
    // What the clip's frames place, and a bitmap at its authored size, were drawn ahead.
    std::filesystem::remove(dir_ / "art" / "flag.svg");
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(library_->create("pole"));
    ASSERT_TRUE(clip);
    clip->gotoAndStop(2);
    auto mark = std::dynamic_pointer_cast<rt::Sprite>(clip->getChildByName("m"));
    ASSERT_TRUE(mark);
    // mark's art was drawn ahead only because pole's frames place it.
    EXPECT_FALSE(mark->graphics().empty());
    EXPECT_EQ(library_->makeBitmapData("flag")->getPixel32(6, 1), 0xFF0000FFu);
    // Sizes other than the authored one are still drawn on first use.
    EXPECT_THROW(library_->makeBitmapData("flag", 16, 8), rt::content::CatalogueError);
}

TEST_F(SymbolLibraryFixture, ArtThatCannotBeDrawnAheadIsReportedWhereItIsUsed) {
    // prepare defers every failure, whether from an oversize drawing, an unknown name or a sound
    // symbol.
    EXPECT_NO_THROW(library_->prepare({"hugeClip", "huge", "vast", "nobody", "beep"}));
    // Taken while still being drawn or after: the same outcome.
    EXPECT_THROW(library_->create("vast"), rt::content::CatalogueError);
    library_->finishPreparing();
    EXPECT_THROW(library_->timeline("hugeClip"), rt::content::CatalogueError);
    EXPECT_THROW(library_->create("huge"), rt::content::CatalogueError);
    EXPECT_THROW(library_->create("nobody"), rt::ReferenceError);
}

TEST_F(SymbolLibraryFixture, ArtAskedForWhileBeingDrawnWaitsForIt) {
    // Each symbol below is used before finishPreparing, while its art may still be in progress.
    library_->prepare({"pole", "ok", "flag"});
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(library_->create("pole"));
    ASSERT_TRUE(clip);
    EXPECT_TRUE(library_->create("ok"));
    EXPECT_EQ(library_->makeBitmapData("flag")->getPixel32(1, 1), 0xFFFF0000u);
    library_->finishPreparing();
    library_->prepare({"pole"});  // all drawn: nothing to start
    library_->finishPreparing();
}

TEST_F(SymbolLibraryFixture, AClipMadeWhileItsArtIsDrawnWaitsForAFrameOnlyWhenShowingIt) {
    library_->prepare({"hugeClip", "pole"});
    // Frame 2 of hugeClip cannot be drawn: made now, the clip does not meet that until it
    // shows the frame.
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(library_->create("hugeClip"));
    ASSERT_TRUE(clip);
    // The error surfaces when the frame is shown, not when the clip is created.
    EXPECT_THROW(clip->gotoAndStop(2), rt::content::CatalogueError);
    // A frame shown later shows the drawing drawn for it.
    auto pole = std::dynamic_pointer_cast<rt::MovieClip>(library_->create("pole"));
    ASSERT_TRUE(pole);
    // Going through the empty frame 3 and back shows frame 1's drawing again, at x = 10 and 8
    // wide.
    pole->gotoAndStop(3);
    pole->gotoAndStop(1);
    EXPECT_DOUBLE_EQ(pole->getBounds(pole.get()).x, 10);
    EXPECT_DOUBLE_EQ(pole->getBounds(pole.get()).width, 8);
}

TEST_F(SymbolLibraryFixture, FinishingTheArtOfSomeSymbolsWaitsForTheirsOnly) {
    library_->prepare({"pole", "flag"});
    // Only flag's art is waited for, and pole may still be drawing.
    library_->finishPreparing({"flag"});
    std::filesystem::remove(dir_ / "art" / "flag.svg");
    EXPECT_EQ(library_->makeBitmapData("flag")->getPixel32(6, 1), 0xFF0000FFu);
    // Waits for the remaining art before the fixture is torn down.
    library_->finishPreparing();
}
