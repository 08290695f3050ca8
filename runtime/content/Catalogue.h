#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Errors.h"

namespace rt::content {

// A catalogue that does not hold together: the message names the file and the entry.
class CatalogueError : public Error {
  public:
    using Error::Error;
    const char* name() const override { return "CatalogueError"; }
};

// An SVG file drawn with its top-left corner at (x, y) of the symbol's space.
struct Drawing {
    std::string file;  // relative to the content directory
    double x = 0;
    double y = 0;
};

// A text field placed in a clip.
struct TextSpec {
    std::string font;
    double size = 12;  // pixels
    bool bold = false;
    std::uint32_t color = 0;  // 0xRRGGBB
    std::string align = "left";
    double width = 100;
    double height = 20;
    std::string text;
};

// One child placed on a frame: an instance of `symbol`, or a text field when `text` is set.
struct Placement {
    std::string name;
    std::string symbol;
    std::optional<TextSpec> text;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
};

struct Frame {
    std::optional<Drawing> drawing;
    std::vector<Placement> children;
    std::vector<std::string> labels;
};

enum class SymbolKind { Bitmap, Sprite, Clip, Button, Sound };

struct Symbol {
    std::string name;
    SymbolKind kind = SymbolKind::Clip;
    // Content only (screens and their parts): not a class of its own in the class lookup.
    bool internal = false;
    std::string file;  // bitmap (SVG) and sound
    int width = 0;     // bitmap: authored size in pixels
    int height = 0;
    std::optional<Drawing> drawing;              // sprite
    std::vector<Frame> frames;                   // clip
    std::vector<int> stops;                      // clip: 1-based frames whose script calls stop()
    std::optional<Drawing> up, over, down, hit;  // button states; over/down/hit default to up
};

// The symbol catalogue: one JSON file binding every symbol name to its kind and content files.
// Loading checks the whole file, so a bad catalogue fails at start-up with the entry named,
// never later in the middle of a level.
class Catalogue {
  public:
    // The largest catalogue read, hundreds of times the shipped one.
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;

    // Reads `dir`/catalogue.json (a plain file of at most MAX_FILE_BYTES). Throws CatalogueError.
    static Catalogue load(const std::filesystem::path& dir);
    // Parses catalogue text; files are looked up under `dir`; `label` names the file in errors.
    static Catalogue parse(const std::string& text, const std::filesystem::path& dir,
                           const std::string& label);

    const Symbol* find(const std::string& name) const;
    const std::vector<Symbol>& symbols() const { return symbols_; }
    const std::filesystem::path& dir() const { return dir_; }
    // The file as errors name it.
    const std::string& label() const { return label_; }
    std::filesystem::path pathOf(const std::string& file) const { return dir_ / file; }

  private:
    std::filesystem::path dir_;
    std::string label_;
    std::vector<Symbol> symbols_;
    std::map<std::string, std::size_t> index_;
};

}  // namespace rt::content
