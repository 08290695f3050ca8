/*
 * Turns catalogue symbols into display objects and caches the rasterised art. Bitmap pixels are
 * cached by (name, width, height), drawing bitmaps by file, Graphics fills by (file, x, y) and
 * clip timelines by name. prepare() walks the art that a set of symbols can reach and queues it on
 * one SvgBatch with depth-based priorities; the pending maps hold batch indices until a take moves
 * each result into the caches. The getters look in the cache, then the pending map, then draw on
 * the spot, so a failed batch draw is redone where its error can name the entry. Each Runtime
 * holds its own library in its state, loaded on first use.
 */
#include "runtime/content/SymbolLibrary.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "runtime/content/SvgBatch.h"
#include "runtime/content/SvgRaster.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/RuntimeClasses.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TextFormat.h"

#ifndef BMX_ASSETS_DIR
#define BMX_ASSETS_DIR "assets"
#endif

namespace rt::content {

namespace {

// The library a runtime draws its symbols from.
struct LibraryInUse {
    std::shared_ptr<SymbolLibrary> library;
};

std::shared_ptr<SymbolLibrary>& sharedSlot() {
    return Runtime::current().state<LibraryInUse>().library;
}

// Empty when /proc/self/exe cannot be read; contentDirectory then skips both candidates.
std::filesystem::path executableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

const char* kindName(SymbolKind k) {
    switch (k) {
        case SymbolKind::Bitmap:
            return "bitmap";
        case SymbolKind::Sprite:
            return "sprite";
        case SymbolKind::Clip:
            return "clip";
        case SymbolKind::Button:
            return "button";
        case SymbolKind::Sound:
            return "sound";
    }
    // Reached only for a value outside the enumerators.
    return "symbol";
}

}  // namespace

SymbolLibrary::SymbolLibrary(Catalogue catalogue) : catalogue_(std::move(catalogue)) {}

SymbolLibrary::~SymbolLibrary() = default;

// A CatalogueError from loading leaves the slot empty, so the next call tries to load again.
SymbolLibrary& SymbolLibrary::shared() {
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_shared<SymbolLibrary>(Catalogue::load(contentDirectory()));
    return *slot;
}

void SymbolLibrary::setShared(std::shared_ptr<SymbolLibrary> library) {
    sharedSlot() = std::move(library);
}

std::filesystem::path SymbolLibrary::contentDirectory() {
    std::filesystem::path exe = executableDir();
    for (const auto& candidate : {exe / "assets", exe / ".." / "share" / "bmx" / "assets"}) {
        if (!exe.empty() && std::filesystem::is_regular_file(candidate / "catalogue.json"))
            return candidate;
    }
    // The last fallback, used when neither location beside the executable holds a catalogue.json.
    return BMX_ASSETS_DIR;
}

const Symbol& SymbolLibrary::symbol(const std::string& name) const {
    const Symbol* s = catalogue_.find(name);
    if (!s)
        throw ReferenceError("Error #1065: Variable " + name + " is not defined.", 1065);
    return *s;
}

template <class Make>
auto SymbolLibrary::forEntry(const std::string& where, Make make) -> decltype(make()) {
    try {
        return make();
    } catch (const CatalogueError&) {
        throw;
    } catch (const Error& e) {
        // The art file's own error (unreadable, or too large to draw), with the entry named.
        throw CatalogueError(catalogue_.label() + ": " + where + ": " + e.message());
    }
}

const Symbol& SymbolLibrary::require(const std::string& name, SymbolKind kind) const {
    const Symbol& s = symbol(name);
    if (s.kind != kind) {
        throw TypeError("symbol " + name + " is a " + kindName(s.kind) + ", not a " +
                        kindName(kind));
    }
    return s;
}

// Depth counts clip frames away from the requested names. Frame 0 of a clip keeps the clip's
// depth, while later frames are one deeper. A name already visited is walked again only when
// reached at a smaller depth: reached first at 2 and later at 1, it is walked twice. Each symbol's
// art is therefore listed at its shallowest depth, and cycles end. The same file may appear in the
// list more than once; prepare turns repeats into hurry calls.
void SymbolLibrary::collectArt(const std::string& name, int depth,
                               std::map<std::string, int>& visited, ArtList& art) const {
    const Symbol* s = catalogue_.find(name);
    // Unknown names are skipped here; they throw only when a build asks for them.
    if (!s)
        return;
    // Walked again only when reached sooner than before.
    if (auto [it, added] = visited.try_emplace(name, depth); !added) {
        if (it->second <= depth)
            return;
        it->second = depth;
    }
    auto addDrawing = [&](const std::optional<Drawing>& d, int at) {
        if (d)
            art.drawings.emplace_back(d->file, at);
    };
    switch (s->kind) {
        case SymbolKind::Bitmap:
            art.bitmaps.emplace_back(std::make_tuple(name, s->width, s->height), depth);
            break;
        case SymbolKind::Sprite:
            addDrawing(s->drawing, depth);
            break;
        case SymbolKind::Button:
            for (const auto* d : {&s->up, &s->over, &s->down, &s->hit})
                addDrawing(*d, depth);
            break;
        case SymbolKind::Clip:
            for (std::size_t f = 0; f < s->frames.size(); ++f) {
                const int at = f == 0 ? depth : depth + 1;
                addDrawing(s->frames[f].drawing, at);
                for (const Placement& p : s->frames[f].children) {
                    // Text fields have no art of their own.
                    if (!p.text)
                        collectArt(p.symbol, at, visited, art);
                }
            }
            break;
        case SymbolKind::Sound:
            break;
    }
}

SymbolLibrary::ArtList SymbolLibrary::artOf(const std::vector<std::string>& names) const {
    std::map<std::string, int> visited;
    ArtList art;
    for (const std::string& name : names)
        collectArt(name, 0, visited, art);
    return art;
}

// The priority is depth times 2^40 minus the call count. For example, depth 1 in call 3 gives 2^40
// - 3, which sorts before depth 1 of call 2 (2^40 - 2). Every depth 0 value is negative and sorts
// before both.
void SymbolLibrary::prepare(const std::vector<std::string>& names) {
    const ArtList art = artOf(names);
    // Depth first, then the latest call: a later call's art goes before what earlier calls
    // queued at the same depth.
    const std::int64_t call = ++prepareCalls_;
    auto priority = [call](int depth) {
        return static_cast<std::int64_t>(depth) * (std::int64_t{1} << 40) - call;
    };
    if (!batch_)
        batch_ = std::make_unique<SvgBatch>();
    // Bitmaps first: a screen's background is the first thing its build asks for.
    for (const auto& [key, depth] : art.bitmaps) {
        // Art already drawn needs nothing. Art already queued can only have its priority raised,
        // through hurry.
        if (bitmaps_.contains(key))
            continue;
        if (auto it = pendingBitmaps_.find(key); it != pendingBitmaps_.end()) {
            batch_->hurry(it->second, priority(depth));
            continue;
        }
        const auto& [name, width, height] = key;
        // symbol(name) finds the entry here, because collectArt lists only names the catalogue
        // holds.
        pendingBitmaps_[key] =
            batch_->add({catalogue_.pathOf(symbol(name).file), width, height}, priority(depth));
    }
    for (const auto& [file, depth] : art.drawings) {
        if (drawingBitmaps_.contains(file))
            continue;
        if (auto it = pendingDrawings_.find(file); it != pendingDrawings_.end()) {
            batch_->hurry(it->second, priority(depth));
            continue;
        }
        pendingDrawings_[file] = batch_->add({catalogue_.pathOf(file)}, priority(depth));
    }
}

// Takes every pending job, drawing on this thread any that no worker has started. Each take erases
// its own map entry, so begin() moves on. A failed draw leaves nothing cached; the getter draws it
// again later and throws then.
void SymbolLibrary::finishPreparing() {
    while (!pendingBitmaps_.empty())
        takePendingBitmap(pendingBitmaps_.begin());
    while (!pendingDrawings_.empty())
        takePendingDrawing(pendingDrawings_.begin());
}

// Waits only for the art reachable from `names`, leaving other pending jobs queued.
void SymbolLibrary::finishPreparing(const std::vector<std::string>& names) {
    const ArtList art = artOf(names);
    for (const auto& [key, depth] : art.bitmaps) {
        if (auto it = pendingBitmaps_.find(key); it != pendingBitmaps_.end())
            takePendingBitmap(it);
    }
    for (const auto& [file, depth] : art.drawings) {
        if (auto it = pendingDrawings_.find(file); it != pendingDrawings_.end())
            takePendingDrawing(it);
    }
}

// A null result is not cached, so the caller falls through to a direct draw whose error names the
// entry.
std::shared_ptr<const PixelBuffer> SymbolLibrary::takePendingBitmap(
    std::map<std::tuple<std::string, int, int>, std::size_t>::iterator it) {
    std::shared_ptr<const PixelBuffer> drawn = batch_->take(it->second);
    if (drawn)
        bitmaps_.emplace(it->first, drawn);
    pendingBitmaps_.erase(it);
    return drawn;
}

std::shared_ptr<BitmapData> SymbolLibrary::takePendingDrawing(
    std::map<std::string, std::size_t>::iterator it) {
    std::shared_ptr<const PixelBuffer> drawn = batch_->take(it->second);
    std::shared_ptr<BitmapData> bitmap;
    if (drawn) {
        bitmap = std::make_shared<BitmapData>(drawn, true);
        drawingBitmaps_.emplace(it->first, bitmap);
    }
    pendingDrawings_.erase(it);
    return bitmap;
}

// A width or height of 0 or less means the authored size from the catalogue. This way (name, 0, 0)
// and a request at that same size share one cache key.
std::shared_ptr<const PixelBuffer> SymbolLibrary::bitmapPixels(const std::string& name, int width,
                                                               int height) {
    const Symbol& s = require(name, SymbolKind::Bitmap);
    if (width <= 0 || height <= 0) {
        width = s.width;
        height = s.height;
    }
    auto key = std::make_tuple(name, width, height);
    auto it = bitmaps_.find(key);
    if (it != bitmaps_.end())
        return it->second;
    if (auto pending = pendingBitmaps_.find(key); pending != pendingBitmaps_.end()) {
        if (auto drawn = takePendingBitmap(pending))
            return drawn;
    }
    // Reached when nothing was queued or the batch draw failed; the error now carries the symbol's
    // name.
    std::shared_ptr<const PixelBuffer> pixels = forEntry("symbol '" + name + "'", [&] {
        return rasteriseSvg(catalogue_.pathOf(s.file), width, height);
    });
    bitmaps_.emplace(key, pixels);
    return pixels;
}

std::shared_ptr<BitmapData> SymbolLibrary::makeBitmapData(const std::string& name, int width,
                                                          int height) {
    return std::make_shared<BitmapData>(bitmapPixels(name, width, height), true);
}

// Errors from the direct draw here are not wrapped; the callers of drawing() pass through forEntry
// to name the entry.
std::shared_ptr<BitmapData> SymbolLibrary::drawingBitmap(const std::string& file) {
    auto it = drawingBitmaps_.find(file);
    if (it != drawingBitmaps_.end())
        return it->second;
    if (auto pending = pendingDrawings_.find(file); pending != pendingDrawings_.end()) {
        if (auto bitmap = takePendingDrawing(pending))
            return bitmap;
    }
    auto bitmap = std::make_shared<BitmapData>(
        std::shared_ptr<const PixelBuffer>(rasteriseSvg(catalogue_.pathOf(file))), true);
    drawingBitmaps_.emplace(file, bitmap);
    return bitmap;
}

// Cached per (file, x, y). The same file placed at two offsets shares one BitmapData but gets two
// Graphics.
std::shared_ptr<Graphics> SymbolLibrary::drawing(const Drawing& d) {
    auto key = std::make_tuple(d.file, d.x, d.y);
    auto it = drawings_.find(key);
    if (it != drawings_.end())
        return it->second;
    std::shared_ptr<BitmapData> bitmap = drawingBitmap(d.file);
    auto g = std::make_shared<Graphics>();
    // The rasterised SVG fills exactly its box, its top-left corner at (x, y).
    g->beginBitmapFill(bitmap, Matrix(1, 0, 0, 1, d.x, d.y), false, true);
    g->drawRect(d.x, d.y, bitmap->width(), bitmap->height());
    g->endFill();
    drawings_.emplace(key, g);
    return g;
}

void SymbolLibrary::drawSprite(Sprite& sprite, const std::string& name) {
    const Symbol& s = require(name, SymbolKind::Sprite);
    // An error from drawing is reported under the sprite's entry name.
    sprite.graphics() = *forEntry("symbol '" + name + "'", [&] { return drawing(*s.drawing); });
}

// Rotation is converted from degrees to radians, so 90 becomes pi/2. Text children take the symbol
// "text:" plus their instance name and a factory holding a copy of their spec.
TimelinePlacement SymbolLibrary::placement(const Placement& p) {
    TimelinePlacement t;
    t.name = p.name;
    t.matrix =
        Matrix::fromTransform(p.scaleX, p.scaleY, p.rotation * std::numbers::pi / 180.0, p.x, p.y);
    t.alpha = p.alpha;
    t.visible = p.visible;
    if (p.text) {
        TextSpec spec = *p.text;
        t.symbol = "text:" + p.name;
        t.create = [spec]() -> std::shared_ptr<DisplayObject> {
            auto field = std::make_shared<TextField>();
            TextFormat format(spec.font, spec.size, spec.color, spec.bold);
            format.align = spec.align;
            field->setDefaultTextFormat(format);
            field->setSelectable(false);
            field->setWidth(spec.width);
            field->setHeight(spec.height);
            field->setText(spec.text);
            return field;
        };
    } else {
        t.symbol = p.symbol;
        std::string symbol = p.symbol;
        // Looked up now, so an unknown symbol throws while the timeline is built rather than when
        // its frame is shown.
        const Symbol& target = this->symbol(symbol);
        // Bitmaps and internal symbols are always built from the catalogue. Other symbols are made
        // through the class registry when a class of that name is found there.
        bool byClass = !target.internal && target.kind != SymbolKind::Bitmap;
        // The factory captures this, so the library must outlive any timeline it has built.
        t.create = [this, symbol, byClass]() -> std::shared_ptr<DisplayObject> {
            // A child whose symbol is a class is made as that class, as code would make it.
            if (const ClassInfo* cls = byClass ? classRegistry().find(symbol) : nullptr) {
                return cls->create<DisplayObject>();
            }
            return create(symbol);
        };
    }
    return t;
}

// drawnAhead is filled before prepare({name}) runs, because prepare queues the clip's other files
// too and they would then also look pending. Only files pending beforehand become lazy
// FrameDrawings; the rest are taken at once below.
std::shared_ptr<const Timeline> SymbolLibrary::timeline(const std::string& name) {
    auto it = timelines_.find(name);
    if (it != timelines_.end())
        return it->second;
    const Symbol& s = require(name, SymbolKind::Clip);
    // Drawings started ahead by prepare() are taken when their frame is first shown; the rest
    // of what the clip can show starts being drawn now, and is waited for here, where an
    // error names the clip as it is made.
    std::set<std::string> drawnAhead;
    for (const Frame& f : s.frames) {
        if (f.drawing && pendingDrawings_.contains(f.drawing->file))
            drawnAhead.insert(f.drawing->file);
    }
    // Queues all the clip can reach. The drawing() calls below then take each file from the batch
    // or draw it here.
    prepare({name});
    auto tl = std::make_shared<Timeline>();
    for (const Frame& f : s.frames) {
        TimelineFrame frame;
        if (f.drawing) {
            const std::string where =
                "symbol '" + name + "', frame " + std::to_string(tl->frames.size() + 1);
            const Drawing d = *f.drawing;
            if (drawnAhead.contains(d.file)) {
                // Still being drawn: the clip waits for it only when it shows this frame.
                frame.drawing = FrameDrawing(std::function<std::shared_ptr<Graphics>()>(
                    [this, d, where] { return forEntry(where, [&] { return drawing(d); }); }));
            } else {
                frame.drawing = forEntry(where, [&] { return drawing(d); });
            }
        }
        for (const Placement& p : f.children)
            frame.children.push_back(placement(p));
        frame.labels = f.labels;
        tl->frames.push_back(std::move(frame));
    }
    timelines_.emplace(name, tl);
    return tl;
}

void SymbolLibrary::buildFromCatalogue(MovieClip& clip, const std::string& name) {
    const Symbol& s = require(name, SymbolKind::Clip);
    clip.setTimeline(timeline(name));
    // Frame scripts take 0-based indices while stops are 1-based, hence frame - 1. Stops [1, 5]
    // add stop() to frames 0 and 4.
    MovieClip* self = &clip;  // the scripts belong to the clip, so they never outlive it
    for (int frame : s.stops)
        clip.addFrameScript(frame - 1, [self] { self->stop(); });
}

std::shared_ptr<DisplayObject> SymbolLibrary::create(const std::string& name) {
    const Symbol& s = symbol(name);
    switch (s.kind) {
        case SymbolKind::Clip: {
            auto clip = std::make_shared<MovieClip>();
            buildFromCatalogue(*clip, name);
            return clip;
        }
        case SymbolKind::Sprite: {
            auto sprite = std::make_shared<Sprite>();
            drawSprite(*sprite, name);
            return sprite;
        }
        case SymbolKind::Button: {
            // name is captured by reference; the lambda is used only within this call.
            auto state = [this, &name](const Drawing& d) {
                auto shape = std::make_shared<Sprite>();
                shape->graphics() = *forEntry("symbol '" + name + "'", [&] { return drawing(d); });
                return shape;
            };
            return std::make_shared<SimpleButton>(state(*s.up), state(*s.over), state(*s.down),
                                                  state(*s.hit));
        }
        case SymbolKind::Bitmap:
            return std::make_shared<Bitmap>(makeBitmapData(name));
        case SymbolKind::Sound:
            break;
    }
    // Reached only for sounds, which have a path from soundFile instead of a display object.
    throw ReferenceError("symbol " + name + " is a sound and cannot be shown");
}

// Returns the path only; the file is not opened here.
std::filesystem::path SymbolLibrary::soundFile(const std::string& name) const {
    return catalogue_.pathOf(require(name, SymbolKind::Sound).file);
}

}  // namespace rt::content
