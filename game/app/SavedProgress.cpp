#include "game/app/SavedProgress.h"

#include <algorithm>

#include "runtime/value/Conversions.h"

namespace {

using MedalTriple = SavedProgress::MedalTriple;

// A stored value in words for the player: never the store's own notation.
std::string describe(const rt::Value& value) {
    using Type = rt::Value::Type;
    switch (value.type()) {
        case Type::Undefined:
            return "missing";
        case Type::Null:
            return "null";
        case Type::Boolean:
            return value.asBoolean() ? "true" : "false";
        case Type::Int:
        case Type::Uint:
        case Type::Number:
            return rt::numberToString(value.toNumber());
        case Type::String: {
            const std::string& text = value.asString();
            const bool plain = text.size() <= 20 &&
                               std::all_of(text.begin(), text.end(),
                                           [](char c) { return c >= ' ' && c <= '~' && c != '"'; });
            return plain ? "\"" + text + "\""
                         : "a text of " + std::to_string(text.size()) + " bytes";
        }
        case Type::Array:
            return "a list";
        case Type::Date:
            return "a date";
        case Type::Object:
            return "an object";
    }
    return "unreadable";
}

// "level 6", "levels 1, 6 and 9", "levels 1, 2, 3, 4, 5 and 7 more" for 0-based indices.
std::string levelList(const std::vector<std::size_t>& indices) {
    constexpr std::size_t shown = 5;
    std::string text = indices.size() == 1 ? "level " : "levels ";
    const std::size_t named = std::min(indices.size(), shown);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0)
            text += (i + 1 == named && indices.size() <= shown) ? " and " : ", ";
        text += std::to_string(indices[i] + 1);
    }
    if (indices.size() > shown)
        text += " and " + std::to_string(indices.size() - shown) + " more";
    return text;
}

// "the \"medalData\" entry for level 6", "the \"medalData\" entries for levels 2 and 6".
std::string entriesFor(const std::vector<std::size_t>& indices) {
    return std::string("the \"medalData\" ") + (indices.size() == 1 ? "entry" : "entries") +
           " for " + levelList(indices);
}

// Reads "medalData", adding a clause to repairs for each kind of fault it mends.
std::vector<MedalTriple> readMedals(const rt::Value& stored, int levelCount,
                                    std::vector<std::string>& repairs) {
    const std::size_t wanted = static_cast<std::size_t>(levelCount);
    if (!stored.isArray()) {
        repairs.push_back("\"medalData\" was " + describe(stored) +
                          (stored.isUndefined() ? "" : " instead of a list") +
                          ", so all levels start without medals");
        return std::vector<MedalTriple>(wanted);
    }

    std::vector<MedalTriple> medals;
    std::vector<std::size_t> notLists, shortOnes;
    for (const rt::Value& entry : stored.elements()) {
        // Each value present is read by its truth ([1, 0, 1] holds the first and the last medal,
        // [true, true] the first two); a value that is not there is a medal not earned.
        MedalTriple triple{};
        if (!entry.isArray()) {
            notLists.push_back(medals.size());
        } else {
            const std::size_t present = std::min<std::size_t>(entry.length(), 3);
            for (std::size_t i = 0; i < present; ++i)
                triple[i] = entry.at(i).toBoolean();
            if (present < 3)
                shortOnes.push_back(medals.size());
        }
        medals.push_back(triple);
    }
    if (!notLists.empty()) {
        const bool one = notLists.size() == 1;
        repairs.push_back(entriesFor(notLists) + (one ? " was" : " were") + " not a list, so " +
                          (one ? "that level starts" : "those levels start") + " without medals");
    }
    if (!shortOnes.empty()) {
        repairs.push_back(
            entriesFor(shortOnes) +
            " had fewer than three values, so the missing medals count as not earned");
    }
    if (medals.size() < wanted) {
        repairs.push_back("\"medalData\" had " + std::to_string(medals.size()) +
                          (medals.size() == 1 ? " entry" : " entries") + " instead of " +
                          std::to_string(wanted) + ", so the missing levels start without medals");
        medals.resize(wanted);
    }
    return medals;
}

// Finishing a level is what earns its medals and opens the level after it, so the last level
// with any medal tells how far the player got. A level finished without any medal leaves no
// trace and cannot be counted.
std::int32_t levelMaxFromMedals(const std::vector<MedalTriple>& medals, int levelCount) {
    const int known = std::min(static_cast<int>(medals.size()), levelCount);
    for (int i = known - 1; i >= 0; --i) {
        const MedalTriple& m = medals[static_cast<std::size_t>(i)];
        if (m[0] || m[1] || m[2])
            return i + 1;
    }
    return 0;
}

}  // namespace

SavedProgress SavedProgress::read(const rt::Value& data, int levelCount) {
    SavedProgress progress;
    std::vector<std::string> medalRepairs;
    progress.medalData = readMedals(data.get("medalData"), levelCount, medalRepairs);

    // Any value converts to a level count ("three" and a missing value to 0, 2.5 to 2); one
    // past the last level opens them all. Only a negative count would lock every level.
    const rt::Value storedMax = data.get("levelMax");
    progress.levelMax = storedMax.toInt();
    if (progress.levelMax < 0) {
        const std::int32_t was = progress.levelMax;
        progress.levelMax = levelMaxFromMedals(progress.medalData, levelCount);
        const std::string to = std::to_string(progress.levelMax);
        progress.repairs.push_back("\"levelMax\" was " + describe(storedMax) +
                                   (storedMax.isNumber() && storedMax.toNumber() == was
                                        ? ""
                                        : " (" + std::to_string(was) + " as a whole number)") +
                                   ", below 0, so it is set to " + to +
                                   (progress.levelMax > 0
                                        ? ", the level after the last one with a medal"
                                        : " as no level has a medal"));
    }
    progress.repairs.insert(progress.repairs.end(), medalRepairs.begin(), medalRepairs.end());
    return progress;
}

std::string SavedProgress::unflaggedProgress(const rt::Value& data) {
    if (data.get("levelMax").isUndefined() && data.get("medalData").isUndefined())
        return "";
    const rt::Value flag = data.get("loadAble");
    return "\"loadAble\" was " + describe(flag) + (flag.isUndefined() ? "" : " instead of true") +
           ", so the levels and medals in the record are not used and the progress starts afresh";
}

std::string SavedProgress::notice(const std::vector<std::string>& repairs) {
    std::string line = "saved progress: ";
    for (std::size_t i = 0; i < repairs.size(); ++i) {
        if (i > 0)
            line += "; ";
        line += repairs[i];
    }
    return line;
}
