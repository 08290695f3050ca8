#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace rt {

// A read-only XML element, as the game reads level documents and server manifests. Parsing drops
// comments, processing instructions and whitespace-only text, and text is read with its leading
// and trailing white space removed, as the scripting runtime does by default. An XML value keeps
// its document alive; copies are cheap and share it. A missing element is an empty XML: its name
// and texts are empty and it has no children.
class XML {
  public:
    XML() = default;

    // Elements nested deeper than this are refused: no document the game reads comes close, and
    // code that walks a tree recursively must not meet one without end.
    static constexpr int MAX_DEPTH = 256;

    // Parses a document with one root element. Malformed text, or elements nested more than
    // MAX_DEPTH deep, throws the runtime's TypeError ("Error #1090: XML parser failure: element
    // is malformed." with the parser's offset and reason appended). Empty or whitespace-only
    // text gives an empty XML.
    static XML parse(std::string_view text);

    // False for a missing element.
    bool exists() const { return static_cast<bool>(node_); }
    std::string name() const;

    // The first child element with this name, or an empty XML.
    XML child(const std::string& name) const;
    bool hasChild(const std::string& name) const;
    // Child elements in document order; all of them, or those with the given name.
    std::vector<XML> children() const;
    std::vector<XML> children(const std::string& name) const;

    // The element's text content; "" for a missing element.
    std::string text() const;
    // The text of the first child with this name; "" when there is none.
    std::string childText(const std::string& name) const;

    bool hasAttribute(const std::string& name) const;
    // An attribute's text; "" when absent.
    std::string attribute(const std::string& name) const;
    // An attribute read as a Number (the language's string conversion: absent or "" is 0,
    // text that is no number NaN) and as an int (that Number truncated and wrapped).
    double attributeNumber(const std::string& name) const;
    std::int32_t attributeInt(const std::string& name) const;

  private:
    XML(std::shared_ptr<const pugi::xml_document> doc, pugi::xml_node node)
        : doc_(std::move(doc)), node_(node) {}

    std::shared_ptr<const pugi::xml_document> doc_;
    pugi::xml_node node_;
};

}  // namespace rt
