#include "runtime/render/TileCache.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "runtime/display/Graphics.h"
#include "runtime/render/DrawingStamp.h"

namespace rt {

namespace {

// Frames an unused tile is kept: long enough to scroll back and forth without repainting.
constexpr std::uint64_t tileKeepFrames = 30;
// 16 MB of tiles: several frames' worth.
constexpr std::size_t maxTiles = 64;
// New tiles painted in one frame: a column of them as the view scrolls sideways. A tile costs
// about as much as drawing the whole view directly, so while more are missing (the first frame,
// a jump) the view is drawn directly and one more tile is painted each frame.
constexpr std::size_t maxNewTilesPerFrame = 3;
constexpr std::size_t newTilesWhileDrawingDirectly = 1;

}  // namespace

std::size_t TileCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = hashBasis;
    h = hashMix(h, reinterpret_cast<std::uintptr_t>(k.drawing));
    h = hashMix(h, k.version);
    h = hashMix(h, k.fills);
    h = hashMix(h, static_cast<std::uint32_t>(k.column));
    h = hashMix(h, static_cast<std::uint32_t>(k.row));
    return static_cast<std::size_t>(h);
}

TileCache::TileCache(int frameWidth, int frameHeight)
    : frameWidth_(frameWidth), frameHeight_(frameHeight), tiles_(tileKeepFrames, maxTiles) {}

bool TileCache::draw(cairo_t* cr, const Graphics& graphics, const Rectangle& reach,
                     const Matrix& device, double alpha, const PixelImage::Paint& paint,
                     DrawnArea& drawn) {
    // Exactly unscaled and unrotated: the tiles are the drawing's own pixels.
    if (alpha < 1.0 || device.a != 1.0 || device.b != 0.0 || device.c != 0.0 || device.d != 1.0)
        return false;
    if (reach.width <= 2.0 * frameWidth_ && reach.height <= 2.0 * frameHeight_)
        return false;
    const double originX = std::round(device.tx);
    const double originY = std::round(device.ty);
    // The tiles the frame shows, in the drawing's own pixels; a pixel of margin for antialiasing.
    const double left = std::max(-originX, std::floor(reach.x) - 1);
    const double top = std::max(-originY, std::floor(reach.y) - 1);
    const double right = std::min(frameWidth_ - originX, std::ceil(reach.right()) + 1);
    const double bottom = std::min(frameHeight_ - originY, std::ceil(reach.bottom()) + 1);
    if (right <= left || bottom <= top)
        return true;
    const int firstColumn = static_cast<int>(std::floor(left / tileSize));
    const int lastColumn = static_cast<int>(std::floor((right - 1) / tileSize));
    const int firstRow = static_cast<int>(std::floor(top / tileSize));
    const int lastRow = static_cast<int>(std::floor((bottom - 1) / tileSize));

    Key key{&graphics, graphics.version(), fillsStamp(graphics), 0, 0};
    std::size_t missing = 0;
    for (key.row = firstRow; key.row <= lastRow; ++key.row) {
        for (key.column = firstColumn; key.column <= lastColumn; ++key.column)
            missing += tiles_.find(key) ? 0 : 1;
    }
    if (!tiles_.makeRoom(std::min(missing, maxNewTilesPerFrame)))
        return false;
    auto paintTile = [&] {
        return &tiles_.add(key, PixelImage::paint(key.column * tileSize, key.row * tileSize,
                                                  tileSize, tileSize, Matrix(), paint));
    };
    if (missing > maxNewTilesPerFrame) {
        std::size_t painted = 0;
        for (key.row = firstRow; key.row <= lastRow && painted < newTilesWhileDrawingDirectly;
             ++key.row) {
            for (key.column = firstColumn;
                 key.column <= lastColumn && painted < newTilesWhileDrawingDirectly; ++key.column) {
                if (!tiles_.find(key)) {
                    paintTile();
                    ++painted;
                }
            }
        }
        paint(cr, Matrix(1, 0, 0, 1, originX, originY));
        drawn.mark(Rectangle(originX + left, originY + top, right - left, bottom - top));
        return true;
    }
    for (key.row = firstRow; key.row <= lastRow; ++key.row) {
        for (key.column = firstColumn; key.column <= lastColumn; ++key.column) {
            const PixelImage* tile = tiles_.find(key);
            if (!tile)
                tile = paintTile();
            tile->paste(cr, originX, originY);
            for (const ImageBands::Band& band : tile->bands.bands()) {
                drawn.mark(Rectangle(originX + tile->dx + band.x, originY + tile->dy + band.y,
                                     band.width, band.height));
            }
        }
    }
    return true;
}

}  // namespace rt
