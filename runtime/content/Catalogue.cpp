/*
 * Loads a content catalogue from JSON and checks it before anything is built from it. `load` reads
 * `catalogue.json` from a directory, up to `MAX_FILE_BYTES`, and hands the text to `parse`.
 * `parse` runs the JSON parser with a `ParsePosition` callback, which tracks the symbol entry and
 * key being read so that syntax errors can name them. A `Reader` then turns each entry into a
 * `Symbol` of one of five kinds, checking types, ranges, colours and content file paths. Later
 * passes refuse duplicate names, children that name unknown or sound symbols, and, through
 * `checkNesting`, rings and over-deep chains of clips; every failure is a `CatalogueError`
 * prefixed with the label.
 */
#include "runtime/content/Catalogue.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/display/BitmapData.h"
#include "runtime/storage/RegularFile.h"

namespace rt::content {

namespace {

using nlohmann::json;

// Nesting of the JSON text: a catalogue needs eight levels; anything far deeper is not one, and
// tools that walk values (printing one in an error) recurse on it.
constexpr int MAX_JSON_DEPTH = 32;
// Clips inside clips: each level is a recursion when an instance is built.
constexpr int MAX_CLIP_NESTING = 32;
// Upper bound for a text field's font size; `Reader::text` refuses sizes at or below 0 and sizes
// above this.
constexpr double MAX_TEXT_SIZE = 1000;  // pixels

// `position` counts from 0, so an unnamed first entry reads "entry 1", and a named one reads
// "symbol 'hero'".
std::string entryName(std::size_t position, const std::string& name) {
    return name.empty() ? "entry " + std::to_string(position + 1) : "symbol '" + name + "'";
}

// Follows the parse through the symbol list, so that an error in the text itself (a number out
// of range) names the entry and key it is in, and refuses nesting deeper than MAX_JSON_DEPTH.
class ParsePosition {
  public:
    explicit ParsePosition(std::string label) : label_(std::move(label)) {}

    // Parser callback: it returns true for every event, so nothing is discarded, and it stops a
    // parse only by throwing. Depth at a start event is the number of enclosing values.
    bool operator()(int depth, json::parse_event_t event, json& parsed) {
        using Event = json::parse_event_t;
        if (event == Event::object_start || event == Event::array_start) {
            if (depth >= MAX_JSON_DEPTH) {
                throw CatalogueError(label_ + ": " + where() + "values are nested more than " +
                                     std::to_string(MAX_JSON_DEPTH) + " deep");
            }
            // Depth 0 is the top object, 1 the symbol list, 2 its entries.
            if (event == Event::object_start && depth == 2 && inSymbols_) {
                ++entries_;
                name_.clear();
                key_.clear();
            }
        } else if (event == Event::key) {
            // Each key of the top object resets `inSymbols_`, so only the value of "symbols"
            // counts as the symbol list.
            if (depth == 1)
                inSymbols_ = parsed == "symbols";
            // Keys nested below an entry overwrite `key_` as well, so an error reports the
            // innermost key seen, such as 'x' inside a drawing.
            key_ = depth >= 3 ? parsed.get<std::string>() : std::string();
        } else if (event == Event::value && depth == 3 && inSymbols_ && key_ == "name" &&
                   parsed.is_string()) {
            name_ = parsed.get<std::string>();
        }
        return true;
    }

    // "symbol 'a', near 'x': " while inside an entry, else "".
    std::string where() const {
        // Empty outside the symbol list or before its first entry has started, so the message then
        // has no position part.
        if (!inSymbols_ || entries_ == 0)
            return "";
        // `entries_` is a count, and the subtraction turns it into the position `entryName`
        // expects. For example, the third entry named "hero" while at key "x" gives "symbol
        // 'hero', near 'x': ".
        return entryName(entries_ - 1, name_) + (key_.empty() ? "" : ", near '" + key_ + "'") +
               ": ";
    }

  private:
    std::string label_;
    bool inSymbols_ = false;
    std::size_t entries_ = 0;
    std::string name_;
    std::string key_;
};

// Reads entries of one symbol and reports problems with the file and entry named.
class Reader {
  public:
    // Keeps a reference to `dir`, so the path passed in must outlive the reader.
    Reader(const std::filesystem::path& dir, std::string label)
        : dir_(dir), label_(std::move(label)) {}

    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw CatalogueError(label_ + ": " + where + ": " + what);
    }

    // An absent key yields `fallback` unchecked. A present key must be a finite number, so NaN and
    // infinities in the data are refused here.
    double number(const json& j, const char* key, double fallback, const std::string& where) const {
        if (!j.contains(key))
            return fallback;
        const json& v = j.at(key);
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            fail(where, std::string("'") + key + "' is not a finite number");
        }
        return v.get<double>();
    }

    // Without a fallback the key is required; with one, only a present value has to be a string.
    std::string string(const json& j, const char* key, const std::string& where,
                       std::optional<std::string> fallback = std::nullopt) const {
        if (!j.contains(key)) {
            if (fallback)
                return *fallback;
            fail(where, std::string("'") + key + "' is missing");
        }
        if (!j.at(key).is_string())
            fail(where, std::string("'") + key + "' is not a string");
        return j.at(key).get<std::string>();
    }

    bool flag(const json& j, const char* key, bool fallback, const std::string& where) const {
        if (!j.contains(key))
            return fallback;
        if (!j.at(key).is_boolean())
            fail(where, std::string("'") + key + "' is not true or false");
        return j.at(key).get<bool>();
    }

    // A content file: relative, inside the content directory, and present.
    std::string file(const json& j, const char* key, const std::string& where) const {
        // The returned text is the relative path as written, not joined to the directory.
        std::string f = string(j, key, where);
        std::filesystem::path p(f);
        // Any ".." component is refused, even one that stays inside, such as "a/../b.png". The
        // existence test below therefore always looks under `dir_`.
        bool escapes = p.is_absolute() || f.empty();
        for (const auto& part : p)
            escapes = escapes || part == "..";
        if (escapes)
            fail(where, "file '" + f + "' is not a path inside the content directory");
        if (!std::filesystem::is_regular_file(dir_ / p))
            fail(where, "missing file '" + f + "'");
        return f;
    }

    Drawing drawing(const json& j, const std::string& where) const {
        if (!j.is_object())
            fail(where, "a drawing must be an object");
        return Drawing{file(j, "file", where), number(j, "x", 0, where), number(j, "y", 0, where)};
    }

    // Exactly '#' and six hex digits, with no alpha. For example, "#ff8000" gives 0xFF8000; six
    // digits cannot exceed 0xFFFFFF, so `stoul` cannot overflow.
    std::uint32_t colour(const std::string& text, const std::string& where) const {
        bool ok = text.size() == 7 && text[0] == '#';
        for (std::size_t i = 1; ok && i < text.size(); ++i)
            ok = std::isxdigit(static_cast<unsigned char>(text[i]));
        if (!ok)
            fail(where, "colour '" + text + "' is not #rrggbb");
        return static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
    }

    TextSpec text(const json& j, const std::string& where) const {
        if (!j.is_object())
            fail(where, "'text' must be an object");
        TextSpec t;
        t.font = string(j, "font", where, std::string("DejaVu Sans"));
        t.size = number(j, "size", 12, where);
        t.bold = flag(j, "bold", false, where);
        t.color = colour(string(j, "color", where, std::string("#000000")), where);
        t.align = string(j, "align", where, std::string("left"));
        if (t.align != "left" && t.align != "center" && t.align != "right") {
            fail(where, "align '" + t.align + "' is not left, center or right");
        }
        t.width = number(j, "width", 100, where);
        t.height = number(j, "height", 20, where);
        t.text = string(j, "text", where, std::string());
        // Written as a negated range, so the test fails for any value outside (0, 1000].
        if (!(t.size > 0 && t.size <= MAX_TEXT_SIZE)) {
            fail(where, "text size must be above 0 and at most " +
                            std::to_string(static_cast<int>(MAX_TEXT_SIZE)) + " pixels");
        }
        // Fractional boxes are checked at their rounded-up pixel size; a width of 100.5 is checked
        // as 101.
        if (!(t.width > 0 && t.height > 0 &&
              BitmapData::sizeAllowed(std::ceil(t.width), std::ceil(t.height)))) {
            fail(where, "text box must be positive and no larger than a bitmap may be");
        }
        return t;
    }

    Placement placement(const json& j, const std::string& where) const {
        if (!j.is_object())
            fail(where, "a child must be an object");
        Placement p;
        p.name = string(j, "name", where, std::string());
        std::string at = where + ", child '" + p.name + "'";
        // A child with "text" is a text field, and any "symbol" key on it is ignored; otherwise
        // "symbol" is required.
        if (j.contains("text")) {
            p.text = text(j.at("text"), at);
        } else {
            p.symbol = string(j, "symbol", at);
        }
        p.x = number(j, "x", 0, at);
        p.y = number(j, "y", 0, at);
        p.scaleX = number(j, "scaleX", 1, at);
        p.scaleY = number(j, "scaleY", 1, at);
        p.rotation = number(j, "rotation", 0, at);
        p.alpha = number(j, "alpha", 1, at);
        p.visible = flag(j, "visible", true, at);
        return p;
    }

    // `where` names the entry by position until the name is known and valid, then by name.
    Symbol symbol(const json& j, std::size_t position) const {
        if (!j.is_object())
            fail("entry " + std::to_string(position + 1), "not an object");
        Symbol s;
        s.name = string(j, "name", "entry " + std::to_string(position + 1));
        if (s.name.empty())
            fail("entry " + std::to_string(position + 1), "empty name");
        std::string where = "symbol '" + s.name + "'";
        std::string kind = string(j, "kind", where);
        s.internal = flag(j, "internal", false, where);
        if (kind == "bitmap") {
            s.kind = SymbolKind::Bitmap;
            s.file = file(j, "file", where);
            // A missing width or height arrives as NaN. Since NaN != floor(NaN) holds, the
            // whole-number test below refuses it whatever `sizeAllowed` returns.
            double w = number(j, "width", NAN, where), h = number(j, "height", NAN, where);
            if (!BitmapData::sizeAllowed(w, h) || w != std::floor(w) || h != std::floor(h)) {
                fail(where, "width and height must be whole numbers from 1 to " +
                                std::to_string(BitmapData::MAX_SIDE) + ", at most " +
                                std::to_string(BitmapData::MAX_PIXELS) + " pixels in all");
            }
            s.width = static_cast<int>(w);
            s.height = static_cast<int>(h);
        } else if (kind == "sprite") {
            s.kind = SymbolKind::Sprite;
            if (!j.contains("drawing"))
                fail(where, "'drawing' is missing");
            s.drawing = drawing(j.at("drawing"), where);
        } else if (kind == "clip") {
            s.kind = SymbolKind::Clip;
            if (!j.contains("frames") || !j.at("frames").is_array() || j.at("frames").empty()) {
                fail(where, "'frames' must be a non-empty list");
            }
            for (const json& fj : j.at("frames")) {
                // Frames are numbered from 1, taken from the count already pushed.
                std::string at = where + ", frame " + std::to_string(s.frames.size() + 1);
                if (!fj.is_object())
                    fail(at, "a frame must be an object");
                Frame fr;
                if (fj.contains("drawing"))
                    fr.drawing = drawing(fj.at("drawing"), at);
                if (fj.contains("children")) {
                    if (!fj.at("children").is_array())
                        fail(at, "'children' must be a list");
                    for (const json& cj : fj.at("children"))
                        fr.children.push_back(placement(cj, at));
                }
                if (fj.contains("label"))
                    fr.labels.push_back(string(fj, "label", at));
                s.frames.push_back(std::move(fr));
            }
            // Stops are 1-based frame numbers that must be whole and within the clip; with 3
            // frames, 0, 4 and 2.5 are all refused. Repeats are not checked.
            if (j.contains("stops")) {
                if (!j.at("stops").is_array())
                    fail(where, "'stops' must be a list of frames");
                for (const json& v : j.at("stops")) {
                    if (!v.is_number_integer() || v.get<long>() < 1 ||
                        v.get<long>() > static_cast<long>(s.frames.size())) {
                        fail(where, "stop frame " + v.dump() + " is not a frame of the clip");
                    }
                    s.stops.push_back(v.get<int>());
                }
            }
        } else if (kind == "button") {
            s.kind = SymbolKind::Button;
            if (!j.contains("up"))
                fail(where, "'up' is missing");
            s.up = drawing(j.at("up"), where + ", up");
            // Missing over, down and hit states each take a copy of the up drawing.
            s.over = j.contains("over") ? drawing(j.at("over"), where + ", over") : *s.up;
            s.down = j.contains("down") ? drawing(j.at("down"), where + ", down") : *s.up;
            s.hit = j.contains("hit") ? drawing(j.at("hit"), where + ", hit") : *s.up;
        } else if (kind == "sound") {
            s.kind = SymbolKind::Sound;
            s.file = file(j, "file", where);
        } else {
            fail(where, "unknown kind '" + kind + "'");
        }
        return s;
    }

  private:
    const std::filesystem::path& dir_;
    std::string label_;
};

// Refuses clips that hold one another in a ring (A holds B, B holds A), which would build
// instances for ever, and chains of clips nested deeper than MAX_CLIP_NESTING. The walk keeps
// its own stack, so a long chain in the file cannot exhaust the thread's.
void checkNesting(const std::vector<Symbol>& symbols,
                  const std::map<std::string, std::size_t>& index, const std::string& label) {
    // Builds, for each symbol, the list of symbols its frames place. `index.at` cannot miss,
    // because `parse` has already refused unknown child names before calling this.
    const std::size_t n = symbols.size();
    std::vector<std::vector<std::size_t>> holds(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (const Frame& f : symbols[i].frames) {
            for (const Placement& p : f.children) {
                if (!p.text)
                    holds[i].push_back(index.at(p.symbol));
            }
        }
    }
    // Open marks symbols on the current path, so meeting an Open child means a ring; Done symbols
    // have a final depth and are not walked again.
    enum class Mark { Unseen, Open, Done };
    std::vector<Mark> mark(n, Mark::Unseen);
    std::vector<int> depth(n, 1);  // levels of clips from this symbol down, itself included
    struct Step {
        std::size_t symbol;
        std::size_t next;  // index into holds[symbol]
    };
    std::vector<Step> path;
    for (std::size_t root = 0; root < n; ++root) {
        if (mark[root] != Mark::Unseen)
            continue;
        mark[root] = Mark::Open;
        path.push_back({root, 0});
        while (!path.empty()) {
            const std::size_t at = path.back().symbol;
            // `next` advances before any push, so when the child is popped the walk resumes at the
            // following child.
            if (path.back().next < holds[at].size()) {
                const std::size_t child = holds[at][path.back().next++];
                if (mark[child] == Mark::Open) {
                    std::string ring;
                    bool inRing = false;
                    // The ring is printed from the child's place on the path. For example, path A,
                    // B, C meeting B gives "B -> C -> B".
                    for (const Step& s : path) {
                        inRing = inRing || s.symbol == child;
                        if (inRing)
                            ring += symbols[s.symbol].name + " -> ";
                    }
                    throw CatalogueError(label + ": clips form a cycle: " + ring +
                                         symbols[child].name);
                }
                if (mark[child] == Mark::Unseen) {
                    mark[child] = Mark::Open;
                    path.push_back({child, 0});
                }
                continue;
            }
            // Post-order: every child is Done by now, because an Open one would have thrown, so
            // its depth is final. For example, A holds B holds C gives C=1, B=2, A=3.
            for (std::size_t child : holds[at])
                depth[at] = std::max(depth[at], depth[child] + 1);
            // A chain of 33 clips gives a depth of 33 and fails; 32 is allowed.
            if (depth[at] > MAX_CLIP_NESTING) {
                throw CatalogueError(label + ": symbol '" + symbols[at].name +
                                     "': clips are nested more than " +
                                     std::to_string(MAX_CLIP_NESTING) + " deep");
            }
            mark[at] = Mark::Done;
            path.pop_back();
        }
    }
}

}  // namespace

Catalogue Catalogue::load(const std::filesystem::path& dir) {
    std::filesystem::path file = dir / "catalogue.json";
    // Anything but a complete read, including a file over the size limit, is refused with the
    // reason given.
    const FileRead read = readRegularFile(file, MAX_FILE_BYTES);
    if (read.outcome != FileRead::Outcome::Read)
        throw CatalogueError(file.string() + ": cannot be read (" + read.whyNotRead() + ")");
    return parse(read.text, dir, file.string());
}

Catalogue Catalogue::parse(const std::string& text, const std::filesystem::path& dir,
                           const std::string& label) {
    json root;
    ParsePosition position(label);
    try {
        // `std::ref` makes the parser call this very `position` rather than a copy, so `where()`
        // in the handler below reports where parsing stopped.
        root = json::parse(text, std::ref(position));
    } catch (const json::exception& e) {
        // Syntax errors, and numbers too large for a double (1e400).
        throw CatalogueError(label + ": " + position.where() + "not valid JSON: " + e.what());
    }
    Reader reader(dir, label);
    if (!root.is_object() || !root.contains("symbols") || !root.at("symbols").is_array()) {
        reader.fail("top level", "'symbols' must be a list");
    }
    Catalogue cat;
    cat.dir_ = dir;
    cat.label_ = label;
    const json& list = root.at("symbols");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Symbol s;
        try {
            s = reader.symbol(list[i], i);
        } catch (const CatalogueError&) {
            throw;
        } catch (const std::exception& e) {
            // Anything the reader did not foresee (a file system error on a path) still names
            // the entry.
            const json* name =
                list[i].is_object() && list[i].contains("name") ? &list[i]["name"] : nullptr;
            reader.fail(entryName(i, name && name->is_string() ? name->get<std::string>() : ""),
                        e.what());
        }
        // Names are checked once the entry is fully read, so the first of two duplicates is kept
        // and the second fails.
        if (cat.index_.count(s.name))
            reader.fail("symbol '" + s.name + "'", "duplicate name");
        // `index_` maps each name to its position in `symbols_`; `find` relies on this.
        cat.index_[s.name] = cat.symbols_.size();
        cat.symbols_.push_back(std::move(s));
    }
    // Children must name symbols that can be shown.
    for (const Symbol& s : cat.symbols_) {
        for (std::size_t f = 0; f < s.frames.size(); ++f) {
            for (const Placement& p : s.frames[f].children) {
                if (p.text)
                    continue;
                std::string where = "symbol '" + s.name + "', frame " + std::to_string(f + 1) +
                                    ", child '" + p.name + "'";
                const Symbol* target = cat.find(p.symbol);
                if (!target)
                    reader.fail(where, "unknown symbol '" + p.symbol + "'");
                if (target->kind == SymbolKind::Sound)
                    reader.fail(where, "'" + p.symbol + "' is a sound");
                // Direct self-containment would also be caught as a ring, but this check runs
                // first and gives the plainer message.
                if (target == &s)
                    reader.fail(where, "a clip cannot contain itself");
            }
        }
    }
    // Must follow the child checks above, since `checkNesting` assumes every child name resolves.
    checkNesting(cat.symbols_, cat.index_, label);
    return cat;
}

const Symbol* Catalogue::find(const std::string& name) const {
    auto it = index_.find(name);
    // Returns null for an unknown name, otherwise a pointer into `symbols_`.
    return it == index_.end() ? nullptr : &symbols_[it->second];
}

}  // namespace rt::content
