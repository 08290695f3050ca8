/*
 * Turns an in-memory level document into its text form. formatNumber decides how every number is
 * spelt, and a private Writer collects indented lines that each end in CRLF. writeLevelText walks
 * the document's sections in a fixed order. It opens and closes each container even when the
 * container is empty, and writes one self-closing element per item, with the attributes in the
 * order they are listed. Integer fields go through the same number formatting, so they print with
 * no fraction.
 */
#include "tools/levelgen/LevelDoc.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace levelgen {

std::string formatNumber(double value) {
    char buffer[64];
    // "%.3f" always prints a decimal point and three fraction digits, so trimming zeros stops at
    // the point and never eats integer digits. For example, 100.0 gives "100.000", then "100.",
    // then "100", and 2.25 gives "2.250", then "2.25". Values are rounded to three digits before
    // trimming, so 0.0004 prints as "0".
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text = buffer;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    // A value that rounds to zero from below prints as "-0"; the documents want "0".
    return text == "-0" ? std::string("0") : text;
}

namespace {

using Attributes = std::vector<std::pair<const char*, std::string>>;

// Each call to open, close or leaf adds exactly one line, so nesting shows only through the depth
// the caller passes; nothing checks that opens and closes match.
class Writer {
  public:
    void open(int depth, const char* name, const Attributes& attributes = {}) {
        line(depth, std::string("<").append(name).append(joined(attributes)).append(">"));
    }
    void close(int depth, const char* name) {
        line(depth, std::string("</").append(name).append(">"));
    }
    void leaf(int depth, const char* name, const Attributes& attributes) {
        line(depth, std::string("<").append(name).append(joined(attributes)).append("/>"));
    }
    // Can only be called on an rvalue, as writeLevelText does at its end, and it moves the buffer
    // out instead of copying it.
    std::string text() && { return std::move(text_); }

  private:
    // Each pair becomes ' key="value"' with a leading space. An empty list adds nothing, so the
    // tag reads "<Name>" or "<Name/>".
    static std::string joined(const Attributes& attributes) {
        std::string out;
        for (const auto& [key, value] : attributes)
            out.append(" ").append(key).append("=\"").append(value).append("\"");
        return out;
    }
    void line(int depth, const std::string& content) {
        // Two spaces per depth, so depth 3 indents six spaces.
        text_.append(static_cast<size_t>(depth) * 2, ' ');
        text_ += content;
        text_ += "\r\n";
    }
    std::string text_;
};

std::string num(double value) {
    return formatNumber(value);
}

void writePoints(Writer& w, int depth, const std::vector<Pt>& points) {
    for (const Pt& p : points)
        w.leaf(depth, "Point", {{"x", num(p.x)}, {"y", num(p.y)}});
}

}  // namespace

std::string writeLevelText(const LevelDoc& doc) {
    Writer w;
    w.open(0, "levelXML");
    w.leaf(1, "Start", {{"x", num(doc.start.x)}, {"y", num(doc.start.y)}});

    w.open(1, "Cars");
    for (const CarDef& c : doc.cars)
        w.leaf(2, "Car",
               {{"id", num(c.id)},
                {"sprite", c.sprite},
                {"x", num(c.x)},
                {"y", num(c.y)},
                {"angle", num(c.angle)},
                {"endX", num(c.endX)},
                {"endY", num(c.endY)}});
    w.close(1, "Cars");

    w.open(1, "CheckPoints");
    for (const CheckPointDef& c : doc.checkPoints)
        w.leaf(2, "CheckPoint", {{"x", num(c.x)}, {"y", num(c.y)}, {"type", c.type}});
    w.close(1, "CheckPoints");

    w.open(1, "Dangers");
    for (const DangerDef& d : doc.dangers)
        w.leaf(2, "Danger",
               {{"x", num(d.x)},
                {"y", num(d.y)},
                {"type", d.type},
                {"width", num(d.width)},
                {"height", num(d.height)},
                {"actualWidth", num(d.actualWidth)},
                {"actualHeight", num(d.actualHeight)},
                {"rotation", num(d.rotation)}});
    w.close(1, "Dangers");

    w.open(1, "Pickups");
    for (const PickupDef& p : doc.pickups) {
        Attributes attributes = {
            {"x", num(p.x)}, {"y", num(p.y)}, {"type", p.type}, {"rotation", num(p.rotation)}};
        // The force attribute is added last, and only when the type is exactly "arrow"; other
        // pickups never carry it, whatever their force field holds.
        if (p.type == "arrow")
            attributes.push_back({"force", num(p.force)});
        w.leaf(2, "Pickup", attributes);
    }
    w.close(1, "Pickups");

    w.open(1, "Objects");
    for (const ObjectDef& o : doc.objects)
        w.leaf(2, "Object",
               {{"id", num(o.id)},
                {"sprite", o.sprite},
                {"x", num(o.x)},
                {"y", num(o.y)},
                {"angle", num(o.angle)},
                {"scaleX", num(o.scaleX)},
                {"scaleY", num(o.scaleY)}});
    w.close(1, "Objects");

    w.open(1, "Collision");
    for (const GroundDef& g : doc.grounds) {
        // An unfilled ground gets no fill attribute at all, rather than fill="false".
        if (g.filled)
            w.open(2, "Ground", {{"fill", "true"}});
        else
            w.open(2, "Ground");
        writePoints(w, 3, g.points);
        w.close(2, "Ground");
    }
    w.close(1, "Collision");

    w.open(1, "Rails");
    for (const auto& rail : doc.rails) {
        w.open(2, "Rail");
        writePoints(w, 3, rail);
        w.close(2, "Rail");
    }
    w.close(1, "Rails");

    w.open(1, "Speeds");
    // slow is written as "1" or "0", not through formatNumber.
    for (const SpeedDef& s : doc.speeds)
        w.leaf(2, "Speed",
               {{"x", num(s.x)},
                {"y", num(s.y)},
                {"radius", num(s.radius)},
                {"slow", s.slow ? "1" : "0"}});
    w.close(1, "Speeds");

    w.close(0, "levelXML");
    return std::move(w).text();
}

}  // namespace levelgen
