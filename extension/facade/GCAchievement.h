#pragma once

#include <string>

namespace ext {

// An achievement and how far it is done (percent), offered to callers of the facade.
struct GCAchievement {
    std::string category;
    double value = 0.0;

    GCAchievement(std::string category, double value)
        : category(std::move(category)), value(value) {}

    static void dummy();
};

}  // namespace ext
