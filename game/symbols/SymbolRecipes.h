#pragma once

#include <memory>
#include <string>

#include "runtime/content/Catalogue.h"
#include "runtime/core/ClassRegistry.h"

namespace rt::content {
class SymbolLibrary;
}

// How each kind of catalogue entry becomes a class of the class lookup. The symbol classes and
// their registration are generated from the catalogue (GenerateSymbols.cmake) and use these.

// The content every symbol class is built from.
rt::content::SymbolLibrary& symbolLibrary();

// A bitmap class takes (width, height); missing arguments keep the authored size.
template <class T>
void defineBitmapClass(rt::ClassRegistry& r, const std::string& name) {
    r.define(name, rt::ClassRegistry::BITMAP_DATA, [](const rt::ClassArgs& a) {
        int w = a.size() > 0 ? static_cast<int>(a[0]) : T::WIDTH;
        int h = a.size() > 1 ? static_cast<int>(a[1]) : T::HEIGHT;
        return std::make_shared<T>(w, h);
    });
}

// A class with no C++ type of its own (its name is no C++ name, or it is a button): an instance
// plays its entry as it is.
void defineContentClass(rt::ClassRegistry& r, const std::string& name,
                        rt::content::SymbolKind kind);

// Sounds derive from the runtime's sound class when the registry has one.
std::string soundBase(const rt::ClassRegistry& r);
