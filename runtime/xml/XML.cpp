/*
 * Parses text into a shared pugixml document and hands out XML handles that pair that document
 * with one node. parse checks its input in three steps: the parser's own verdict, a tree walk that
 * refuses nesting past MAX_DEPTH, and a scan of the top level for exactly one root element with no
 * stray text. Every accessor builds its handles from the same doc_ pointer, so any handle keeps
 * the whole document alive. On an empty handle, pugixml's null node makes names, texts and
 * attributes empty.
 */
#include "runtime/xml/XML.h"

#include <algorithm>

#include "runtime/core/Errors.h"
#include "runtime/value/Conversions.h"

namespace rt {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Trims from the right first, then searches for the start only up to that end. An all-space string
// gives begin == end and returns "", and "  hi \n" gives "hi".
std::string trimmed(std::string s) {
    auto end = std::find_if_not(s.rbegin(), s.rend(), isSpace).base();
    auto begin = std::find_if_not(s.begin(), end, isSpace);
    return std::string(begin, end);
}

// Finds whether elements nest deeper than a limit; pugixml's walk keeps its own stack.
class DepthCheck : public pugi::xml_tree_walker {
  public:
    explicit DepthCheck(int limit) : limit_(limit) {}
    // pugixml calls this for each node under the document, with depth() counting from the top
    // level. With limit 256, the first node found 256 levels down sets tooDeep_, and returning
    // false ends the walk with the flag still true.
    bool for_each(pugi::xml_node&) override {
        tooDeep_ = depth() >= limit_;  // depth() is 0 for the root element
        return !tooDeep_;
    }
    bool tooDeep() const { return tooDeep_; }

  private:
    int limit_;
    bool tooDeep_ = false;
};

}  // namespace

XML XML::parse(std::string_view text) {
    // Blank input is answered here, before the parser sees it, and gives an empty XML.
    if (std::all_of(text.begin(), text.end(), isSpace))
        return XML();
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result result =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        throw TypeError("Error #1090: XML parser failure: element is malformed. (offset " +
                            std::to_string(result.offset) + ": " + result.description() + ")",
                        1090);
    }
    DepthCheck depth(MAX_DEPTH);
    doc->traverse(depth);
    if (depth.tooDeep()) {
        throw TypeError(
            "Error #1090: XML parser failure: element is malformed. (elements nest "
            "more than " +
                std::to_string(MAX_DEPTH) + " deep)",
            1090);
    }
    pugi::xml_node root;
    // Only top-level nodes are scanned. The first element becomes the root, a second one throws
    // #1088, text or CDATA beside it throws #1090, and other top-level nodes are passed over.
    for (pugi::xml_node n : doc->children()) {
        if (n.type() == pugi::node_element) {
            if (root) {
                throw TypeError(
                    "Error #1088: The markup in the document following the root element must be "
                    "well-formed.",
                    1088);
            }
            root = n;
        } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            throw TypeError(
                "Error #1090: XML parser failure: element is malformed. (text outside the root "
                "element)",
                1090);
        }
    }
    if (!root)
        return XML();
    return XML(doc, root);
}

std::string XML::name() const {
    return node_.name();
}

XML XML::child(const std::string& name) const {
    pugi::xml_node c = node_.child(name.c_str());
    // The child shares doc_, so it keeps the document alive after this handle is gone.
    return c ? XML(doc_, c) : XML();
}

bool XML::hasChild(const std::string& name) const {
    return static_cast<bool>(node_.child(name.c_str()));
}

std::vector<XML> XML::children() const {
    std::vector<XML> out;
    for (pugi::xml_node c : node_.children()) {
        if (c.type() == pugi::node_element)
            out.push_back(XML(doc_, c));
    }
    return out;
}

std::vector<XML> XML::children(const std::string& name) const {
    std::vector<XML> out;
    for (pugi::xml_node c : node_.children(name.c_str()))
        out.push_back(XML(doc_, c));
    return out;
}

// Only direct pieces count, and they are trimmed once after joining, so inner spaces stay. For <a>
// x <b>z</b>y </a>, " x " and "y " join to " x y ", which becomes "x y"; the "z" inside <b> is
// left out.
std::string XML::text() const {
    // Direct text and CDATA children, joined: the simple content of the element.
    std::string out;
    for (pugi::xml_node c : node_.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
    }
    return trimmed(std::move(out));
}

std::string XML::childText(const std::string& name) const {
    return child(name).text();
}

bool XML::hasAttribute(const std::string& name) const {
    return static_cast<bool>(node_.attribute(name.c_str()));
}

std::string XML::attribute(const std::string& name) const {
    // A missing attribute is pugixml's null attribute, whose value is "". That is why "" stands
    // for an absent attribute here and in attributeNumber.
    return node_.attribute(name.c_str()).value();
}

double XML::attributeNumber(const std::string& name) const {
    return stringToNumber(attribute(name));
}

std::int32_t XML::attributeInt(const std::string& name) const {
    return toInt32(attributeNumber(name));
}

}  // namespace rt
