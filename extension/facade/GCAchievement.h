#pragma once

#include <string>

namespace ext {

// An achievement and how far it is done (percent), offered to callers of the facade.
struct GCAchievement {
    std::string category;
    double value = 0.0;

    GCAchievement(std::string category_, double value_)
        : category(std::move(category_)), value(value_) {}

    static void dummy();
};

}  // namespace ext
