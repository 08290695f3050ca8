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

// An entry holds a level's medals in its first three values, each read by its truth ([1, 0, 1]
// holds the first and the last medal); a longer entry is read the same way. Only an entry that
// has no three values to read is unusable.
bool readsAsMedalTriple(const rt::Value& entry) {
    return entry.isArray() && entry.length() >= 3;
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
    std::vector<std::size_t> unusable;
    for (const rt::Value& entry : stored.elements()) {
        MedalTriple triple{};
        if (readsAsMedalTriple(entry)) {
            for (std::size_t i = 0; i < 3; ++i)
                triple[i] = entry.at(i).toBoolean();
        } else {
            unusable.push_back(medals.size());
        }
        medals.push_back(triple);
    }
    if (!unusable.empty()) {
        const bool one = unusable.size() == 1;
        repairs.push_back(std::string("the \"medalData\" ") + (one ? "entry" : "entries") +
                          " for " + levelList(unusable) + (one ? " was" : " were") +
                          " not a list of three values, so " +
                          (one ? "that level starts" : "those levels start") + " without medals");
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

std::string SavedProgress::notice(const std::vector<std::string>& repairs,
                                  const std::filesystem::path& copy) {
    std::string line = "saved progress: ";
    for (std::size_t i = 0; i < repairs.size(); ++i) {
        if (i > 0)
            line += "; ";
        line += repairs[i];
    }
    if (copy.empty())
        return line + " (the original could not be copied aside and is left as it is for now)";
    return line + " (the original is kept as " + copy.string() + ")";
}
