/*
 * Converts a level's XML text to the LevelDocument model and back. parse() reads each section
 * through Reader, which checks required numbers against fixed ranges. On failure it names the
 * level, the element and its one-based position. Values the game never uses go through the
 * unchecked any* readers. write() rebuilds the XML through Writer as CRLF lines indented two
 * spaces per depth, with numbers in the short form that number() produces.
 */
#include "game/level/LevelDocument.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "runtime/core/Errors.h"
#include "runtime/value/Conversions.h"
#include "runtime/xml/XML.h"

namespace {

// What a level document may hold. Far beyond the shipped levels (about 40,000 pixels long, angles
// 0 to 360, arrow forces 100 to 500), yet small enough that positions stay exact as ints and
// the physics never meets an infinity.
struct Range {
    double lowest, highest;
};
constexpr Range COORDINATE{-1'000'000, 1'000'000};  // pixels
constexpr Range ANGLE{-360, 360};                   // degrees
constexpr Range SCALE{-100, 100};
constexpr Range FORCE{0, 10'000};
constexpr Range RADIUS{0, 10'000};  // pixels

// Reads the attributes of one document element, naming the level and the element in its errors.
class Reader {
  public:
    Reader(int level, const rt::XML& node, std::size_t index)
        : level_(level), node_(node), index_(index) {}

    // A Number within the range; NaN and the infinities never are.
    double number(const char* name, Range range) const {
        if (!node_.hasAttribute(name))
            fail(std::string("attribute \"") + name + "\" is missing");
        double v = node_.attributeNumber(name);
        // NaN fails both comparisons, so the negated test refuses it along with out-of-range
        // values. The message quotes the raw text, e.g. attribute "x" is "2000000", not a number
        // from -1000000 to 1000000.
        if (!(v >= range.lowest && v <= range.highest)) {
            fail(std::string("attribute \"") + name + "\" is \"" + node_.attribute(name) +
                 "\", not a number from " + whole(range.lowest) + " to " + whole(range.highest));
        }
        return v;
    }
    double coordinate(const char* name) const { return number(name, COORDINATE); }
    // Within the coordinate range the value fits an int32 with room to spare.
    std::int32_t integer(const char* name) const { return rt::toInt32(coordinate(name)); }
    std::string text(const char* name) const { return node_.attribute(name); }
    // Attributes the game never reads are taken as they come: absent is 0.
    double anyNumber(const char* name) const { return node_.attributeNumber(name); }
    std::int32_t anyInteger(const char* name) const { return node_.attributeInt(name); }

  private:
    static std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }

    [[noreturn]] void fail(const std::string& what) const {
        // Here level is the one-based level number the caller passes. A message reads like: level
        // 3, <Car> number 2: attribute "x" is missing.
        throw std::runtime_error("level " + std::to_string(level_) + ", <" + node_.name() +
                                 "> number " + std::to_string(index_ + 1) + ": " + what);
    }

    int level_;
    const rt::XML& node_;
    std::size_t index_;
};

// Reads every child of a section with `read(Reader)`, in document order.
template <class T, class Read>
std::vector<T> readList(int level, const rt::XML& section, Read read) {
    std::vector<T> out;
    const auto nodes = section.children();
    out.reserve(nodes.size());
    // Each Reader is a temporary bound to nodes[i] for the duration of one read call. Its index
    // gives the element's position in errors.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        out.push_back(read(Reader(level, nodes[i], i)));
    return out;
}

std::vector<LevelDocument::Point> readPoints(int level, const rt::XML& line) {
    return readList<LevelDocument::Point>(level, line, [](const Reader& r) {
        // Ground and rail vertices are whole numbers, range-checked as coordinates.
        return LevelDocument::Point{r.integer("x"), r.integer("y")};
    });
}

}  // namespace

LevelDocument LevelDocument::parse(int level, std::string_view text) {
    rt::XML root;
    try {
        // XML syntax errors are rethrown as TypeError, with the level number prefixed and the
        // original error id kept.
        root = rt::XML::parse(text);
    } catch (const rt::Error& e) {
        throw rt::TypeError(
            std::string("level ").append(std::to_string(level)).append(": ").append(e.message()),
            e.errorID());
    }
    return parse(level, root);
}

// The sections are checked in the order the play screen builds them, so that a document with
// several faults is refused for the one the game meets first.
LevelDocument LevelDocument::parse(int level, const rt::XML& root) {
    LevelDocument doc;
    const rt::XML startNode = root.child("Start");
    if (!startNode.exists())
        throw std::runtime_error("level " + std::to_string(level) + ": no <Start>");
    const Reader start(level, startNode, 0);
    doc.start = {start.coordinate("x"), start.coordinate("y")};

    doc.dangers = readList<Danger>(level, root.child("Dangers"), [](const Reader& r) {
        return Danger{
            r.coordinate("x"),           r.coordinate("y"),          r.text("type"),
            r.anyNumber("width"),        r.anyNumber("height"),      r.anyNumber("actualWidth"),
            r.anyNumber("actualHeight"), r.number("rotation", ANGLE)};
    });
    doc.cars = readList<Car>(level, root.child("Cars"), [](const Reader& r) {
        return Car{r.anyInteger("id"),  r.text("sprite"),         r.coordinate("x"),
                   r.coordinate("y"),   r.number("angle", ANGLE), r.coordinate("endX"),
                   r.coordinate("endY")};
    });
    // fill counts only when it reads exactly "true". Any other value, or no attribute, gives an
    // unfilled ground.
    for (const rt::XML& ground : root.child("Collision").children())
        doc.grounds.push_back({ground.attribute("fill") == "true", readPoints(level, ground)});
    doc.objects = readList<Object>(level, root.child("Objects"), [](const Reader& r) {
        return Object{r.anyInteger("id"),       r.text("sprite"),         r.integer("x"),
                      r.integer("y"),           r.number("angle", ANGLE), r.number("scaleX", SCALE),
                      r.number("scaleY", SCALE)};
    });
    doc.checkPoints = readList<CheckPoint>(level, root.child("CheckPoints"), [](const Reader& r) {
        return CheckPoint{r.integer("x"), r.integer("y"), r.text("type")};
    });
    for (const rt::XML& rail : root.child("Rails").children())
        doc.rails.push_back(readPoints(level, rail));
    doc.pickups = readList<Pickup>(level, root.child("Pickups"), [](const Reader& r) {
        Pickup p{r.coordinate("x"), r.coordinate("y"), r.text("type"), r.number("rotation", ANGLE)};
        // force is read, and therefore required, only for arrows. Other pickup types may omit it.
        if (p.type == "arrow")
            p.force = r.number("force", FORCE);
        return p;
    });
    doc.speeds = readList<Speed>(level, root.child("Speeds"), [](const Reader& r) {
        // slow is true only for the exact text "1".
        return Speed{r.coordinate("x"), r.coordinate("y"), r.number("radius", RADIUS),
                     r.text("slow") == "1"};
    });
    return doc;
}

namespace {

// A number as the documents write it: an integer, or a decimal with at most three fraction
// digits; a value that rounds to zero from below is "0", not "-0".
std::string number(double value) {
    // "%.3f" rounds to three places and always prints a '.', which stops the zero trimming before
    // it reaches the integer part. So 1.5 becomes "1.5", 1000 becomes "1000", and -0.0004 becomes
    // "-0" and then "0".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text = buffer;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? std::string("0") : text;
}

using Attributes = std::vector<std::pair<const char*, std::string>>;

class Writer {
  public:
    void open(int depth, const char* name, const Attributes& attributes = {}) {
        // open and leaf differ only in ending with ">" or "/>".
        line(depth, std::string("<").append(name).append(joined(attributes)).append(">"));
    }
    void close(int depth, const char* name) {
        line(depth, std::string("</").append(name).append(">"));
    }
    void leaf(int depth, const char* name, const Attributes& attributes) {
        line(depth, std::string("<").append(name).append(joined(attributes)).append("/>"));
    }
    void points(int depth, const std::vector<LevelDocument::Point>& points) {
        for (const LevelDocument::Point& p : points)
            leaf(depth, "Point", {{"x", number(p.x)}, {"y", number(p.y)}});
    }
    // A list element with its items, written by `item(element)` one depth further in.
    template <class T, class Item>
    void list(const char* name, const std::vector<T>& elements, Item item) {
        open(1, name);
        for (const T& element : elements)
            item(element);
        close(1, name);
    }
    // Callable only on an rvalue Writer, since it moves the text out.
    std::string text() && { return std::move(text_); }

  private:
    static std::string joined(const Attributes& attributes) {
        std::string out;
        // Each attribute is written as a space, key, '=' and the quoted value, in list order.
        for (const auto& [key, value] : attributes)
            out.append(" ").append(key).append("=\"").append(value).append("\"");
        return out;
    }
    void line(int depth, const std::string& content) {
        // Two spaces per depth level, and each line ends in CRLF.
        text_.append(static_cast<std::size_t>(depth) * 2, ' ');
        text_ += content;
        text_ += "\r\n";
    }
    std::string text_;
};

}  // namespace

// An empty list still writes its open and close tags. Pickups carry force only for arrows, and a
// ground carries fill only when filled, mirroring what parse requires.
std::string LevelDocument::write() const {
    Writer w;
    w.open(0, "levelXML");
    w.leaf(1, "Start", {{"x", number(start.x)}, {"y", number(start.y)}});
    w.list("Cars", cars, [&](const Car& c) {
        // Ids go through number(), so an integer id prints without a fraction.
        w.leaf(2, "Car",
               {{"id", number(c.id)},
                {"sprite", c.sprite},
                {"x", number(c.x)},
                {"y", number(c.y)},
                {"angle", number(c.angle)},
                {"endX", number(c.endX)},
                {"endY", number(c.endY)}});
    });
    w.list("CheckPoints", checkPoints, [&](const CheckPoint& c) {
        w.leaf(2, "CheckPoint", {{"x", number(c.x)}, {"y", number(c.y)}, {"type", c.type}});
    });
    w.list("Dangers", dangers, [&](const Danger& d) {
        w.leaf(2, "Danger",
               {{"x", number(d.x)},
                {"y", number(d.y)},
                {"type", d.type},
                {"width", number(d.width)},
                {"height", number(d.height)},
                {"actualWidth", number(d.actualWidth)},
                {"actualHeight", number(d.actualHeight)},
                {"rotation", number(d.rotation)}});
    });
    w.list("Pickups", pickups, [&](const Pickup& p) {
        Attributes attributes = {{"x", number(p.x)},
                                 {"y", number(p.y)},
                                 {"type", p.type},
                                 {"rotation", number(p.rotation)}};
        if (p.type == "arrow")
            attributes.push_back({"force", number(p.force)});
        w.leaf(2, "Pickup", attributes);
    });
    w.list("Objects", objects, [&](const Object& o) {
        w.leaf(2, "Object",
               {{"id", number(o.id)},
                {"sprite", o.sprite},
                {"x", number(o.x)},
                {"y", number(o.y)},
                {"angle", number(o.angle)},
                {"scaleX", number(o.scaleX)},
                {"scaleY", number(o.scaleY)}});
    });
    w.list("Collision", grounds, [&](const Ground& g) {
        // An unfilled ground omits fill entirely, which parse reads back as unfilled.
        w.open(2, "Ground", g.filled ? Attributes{{"fill", "true"}} : Attributes{});
        w.points(3, g.points);
        w.close(2, "Ground");
    });
    w.list("Rails", rails, [&](const Rail& rail) {
        w.open(2, "Rail");
        w.points(3, rail);
        w.close(2, "Rail");
    });
    w.list("Speeds", speeds, [&](const Speed& s) {
        // slow is written as "1" or "0", matching the exact "1" test in parse.
        w.leaf(2, "Speed",
               {{"x", number(s.x)},
                {"y", number(s.y)},
                {"radius", number(s.radius)},
                {"slow", s.slow ? "1" : "0"}});
    });
    w.close(0, "levelXML");
    return std::move(w).text();
}
