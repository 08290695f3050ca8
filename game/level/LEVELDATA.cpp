/*
 * Parses each level document lazily and at most once, even across threads, and keeps it for the
 * rest of the run.
 */
#include "game/level/LEVELDATA.h"

#include <array>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/level/LevelTexts.h"

const LevelDocument& LEVELDATA::document(int index) {
    static std::array<std::optional<LevelDocument>, COUNT> documents;
    static std::array<std::once_flag, COUNT> parsed;
    if (index < 0 || index >= COUNT)
        throw std::out_of_range("no level document for level index " + std::to_string(index));
    const auto i = static_cast<std::size_t>(index);
    // If parse throws, std::call_once leaves the flag unset, so the next call for that index tries
    // again.
    std::call_once(parsed[i],
                   [&] { documents[i].emplace(LevelDocument::parse(index + 1, levelTexts()[i])); });
    return *documents[i];
}

const std::vector<LevelDocument>& LEVELDATA::DATA() {
    static const std::vector<LevelDocument> data = [] {
        std::vector<LevelDocument> all;
        // DATA holds copies of the cached documents, made once on its first call.
        for (int i = 0; i < COUNT; ++i)
            all.push_back(document(i));
        return all;
    }();
    return data;
}
