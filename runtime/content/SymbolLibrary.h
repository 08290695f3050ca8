#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/content/Catalogue.h"
#include "runtime/display/Timeline.h"

namespace rt {
class BitmapData;
class DisplayObject;
class Graphics;
class MovieClip;
class PixelBuffer;
class Sprite;
}  // namespace rt

namespace rt::content {
class SvgBatch;
}

namespace rt::content {

// Turns catalogue entries into runtime objects. Everything built from content is made once and
// shared: the pixels of a bitmap symbol (per size), the rasterised drawing of each SVG, and the
// timeline of each clip. Instances share them read-only; a BitmapData copies its pixels before
// its first write and disposes on its own.
class SymbolLibrary {
  public:
    explicit SymbolLibrary(Catalogue catalogue);
    ~SymbolLibrary();
    SymbolLibrary(const SymbolLibrary&) = delete;
    SymbolLibrary& operator=(const SymbolLibrary&) = delete;

    // The current runtime's library: the game's content, loaded from contentDirectory() on its
    // first use in that runtime, so its caches go with the runtime.
    // Errors: throws std::logic_error when no runtime exists.
    static SymbolLibrary& shared();
    // Replaces the current runtime's library (tests and tools pointing at other content).
    static void setShared(std::shared_ptr<SymbolLibrary> library);
    // Where the content lives: "assets" next to the executable, then "../share/bmx/assets"
    // beside it (an installed program), then the source tree's assets folder of this build.
    static std::filesystem::path contentDirectory();

    const Catalogue& catalogue() const { return catalogue_; }
    // The entry of this name. Errors: an unknown name throws ReferenceError.
    const Symbol& symbol(const std::string& name) const;

    // Starts drawing ahead of use, on worker threads, every SVG the named symbols can show that
    // is not drawn yet: a bitmap at its authored size, a sprite's or a button's drawings, and
    // the drawing of every frame of a clip and of whatever its frames place, however deep. Art
    // is drawn soonest first: what the symbols show when made, then the later frames of those
    // clips, then what only a later frame places; and the art of the latest call before that
    // of earlier calls at the same depth (the art of what is being opened now comes first).
    // It returns at once; art asked for before a worker has started it is drawn where it is
    // asked for, art being drawn is waited for, and a clip made meanwhile takes the drawing of
    // a frame only when it first shows that frame. Unknown names and art that cannot be drawn
    // are left for their first use to report.
    void prepare(const std::vector<std::string>& names);
    // Waits until all the art prepare() started is drawn.
    void finishPreparing();
    // Waits until the art of the named symbols (as prepare() walks it) is drawn.
    void finishPreparing(const std::vector<std::string>& names);

    // Pixels of a bitmap symbol drawn at width x height (its authored size when 0 or less).
    std::shared_ptr<const PixelBuffer> bitmapPixels(const std::string& name, int width = 0,
                                                    int height = 0);
    std::shared_ptr<BitmapData> makeBitmapData(const std::string& name, int width = 0,
                                               int height = 0);

    // A drawing as a Graphics that paints its rasterised SVG in place (smoothed, no repeat).
    // Errors: an SVG that cannot be read, or that declares a size no bitmap may have, throws
    // rt::Error naming the file; the calls below that draw an entry name it as well
    // (CatalogueError).
    std::shared_ptr<Graphics> drawing(const Drawing& d);
    // Draws a sprite symbol into the sprite's own graphics.
    void drawSprite(Sprite& sprite, const std::string& name);
    // The shared timeline of a clip symbol.
    std::shared_ptr<const Timeline> timeline(const std::string& name);
    // Gives an existing clip the timeline and the stop() frame scripts of a clip entry: how a
    // class with code of its own (a screen) takes its authored content.
    void buildFromCatalogue(MovieClip& clip, const std::string& name);
    // A new display object for any symbol that can be shown: a clip, a sprite, a button, or a
    // Bitmap of a bitmap symbol. Errors: unknown name or a sound throws ReferenceError.
    std::shared_ptr<DisplayObject> create(const std::string& name);
    // The audio file of a sound symbol.
    std::filesystem::path soundFile(const std::string& name) const;

  private:
    // Runs make(); an rt::Error from an art file comes out as a CatalogueError naming the
    // catalogue and `where` (the entry).
    template <class Make>
    auto forEntry(const std::string& where, Make make) -> decltype(make());
    const Symbol& require(const std::string& name, SymbolKind kind) const;
    std::shared_ptr<BitmapData> drawingBitmap(const std::string& file);
    TimelinePlacement placement(const Placement& p);
    // The art symbols can show, each with its depth: how many later frames must be reached
    // before it can show (0: shown when the symbol is made). Drawings by file, bitmaps by name
    // and authored size; in walk order, possibly repeated.
    struct ArtList {
        std::vector<std::pair<std::string, int>> drawings;
        std::vector<std::pair<std::tuple<std::string, int, int>, int>> bitmaps;
    };
    ArtList artOf(const std::vector<std::string>& names) const;
    // Adds the symbol's art and that of what it places, at `depth` and deeper; `visited` holds
    // the symbols walked so far and the least depth each was walked at.
    void collectArt(const std::string& name, int depth, std::map<std::string, int>& visited,
                    ArtList& art) const;

    Catalogue catalogue_;
    std::map<std::tuple<std::string, int, int>, std::shared_ptr<const PixelBuffer>> bitmaps_;
    std::map<std::string, std::shared_ptr<BitmapData>> drawingBitmaps_;
    std::map<std::tuple<std::string, double, double>, std::shared_ptr<Graphics>> drawings_;
    std::map<std::string, std::shared_ptr<const Timeline>> timelines_;
    // The workers drawing what prepare() started, made at its first call; the art being drawn,
    // each with its job there.
    std::unique_ptr<SvgBatch> batch_;
    std::int64_t prepareCalls_ = 0;
    std::map<std::string, std::size_t> pendingDrawings_;
    std::map<std::tuple<std::string, int, int>, std::size_t> pendingBitmaps_;
    // Takes a pending drawing or bitmap and keeps it; null when it could not be drawn.
    std::shared_ptr<const PixelBuffer> takePendingBitmap(
        std::map<std::tuple<std::string, int, int>, std::size_t>::iterator it);
    std::shared_ptr<BitmapData> takePendingDrawing(std::map<std::string, std::size_t>::iterator it);
};

}  // namespace rt::content
