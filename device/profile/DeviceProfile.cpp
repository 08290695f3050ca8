/*
 * Loads device profiles, either from shipped JSON texts by name or from files, into DeviceProfile
 * values. parseDocument tracks the key path while parsing, so depth and range errors say where
 * they happened. parse then reads each key through Reader, whose failures all throw ProfileError
 * prefixed with the source and key path. The gameService, store and banners objects are kept as
 * JSON; gameService is type-checked key by key up front, and store's page settings are read out.
 * find prefers a shipped name over a path, and folderName turns any name into a directory-safe
 * one.
 */
#include "device/profile/DeviceProfile.h"

#include <cmath>
#include <limits>

#include "device/core/DeviceRecord.h"
#include "device/profile/ShippedProfiles.h"
#include "runtime/storage/JsonDepth.h"
#include "runtime/storage/RegularFile.h"

namespace dev {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The value in a few words: an object or an array is named, never printed (it may be huge
// or deep), and a long text is cut.
std::string describe(const json& value) {
    if (value.is_object())
        return "an object";
    if (value.is_array())
        return "an array";
    // A string is cut to 40 characters before it is quoted and escaped; the replace handler
    // substitutes invalid UTF-8 instead of throwing.
    std::string shown = value.is_string()
                            ? json(value.get_ref<const std::string&>().substr(0, 40))
                                  .dump(-1, ' ', false, json::error_handler_t::replace)
                            : value.dump();
    // A 50-character string dumps as 40 characters plus 2 quotes = 42, so it becomes its first 37
    // characters plus "...", 40 in all.
    if (shown.size() > 40)
        shown = shown.substr(0, 37) + "...";
    return shown;
}

// Reads the keys of one profile document, naming the file and the key in every error.
class Reader {
  public:
    Reader(const json& doc, std::string where) : doc_(doc), where_(std::move(where)) {}

    // `path` is separate from `key` so nested lookups name their full place, as in
    // "screenPoints.width".
    const json& member(const json& object, const std::string& key, const std::string& path) const {
        auto it = object.find(key);
        if (it == object.end())
            fail(path, "missing");
        return *it;
    }

    std::string text(const std::string& key) const {
        const json& value = member(doc_, key, key);
        if (!value.is_string())
            fail(key, "must be text, not " + describe(value));
        return value.get<std::string>();
    }

    std::vector<std::string> texts(const std::string& key) const {
        const json& value = member(doc_, key, key);
        if (!value.is_array())
            fail(key, "must be an array of text, not " + describe(value));
        std::vector<std::string> out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_string())
                fail(key + "[" + std::to_string(i) + "]",
                     "must be text, not " + describe(value[i]));
            out.push_back(value[i].get<std::string>());
        }
        return out;
    }

    std::uint64_t unsignedNumber(const std::string& key) const {
        const json& value = member(doc_, key, key);
        // nlohmann stores non-negative integer literals as unsigned, so -1, 1.5 and "1" all fail
        // here.
        if (!value.is_number_unsigned())
            fail(key, "must be a whole number of at least 0, not " + describe(value));
        return value.get<std::uint64_t>();
    }

    // {"width": w, "height": h}, each a whole number above 0.
    std::pair<int, int> size(const std::string& key) const {
        const json& value = member(doc_, key, key);
        if (!value.is_object())
            fail(key, "must be an object with \"width\" and \"height\", not " + describe(value));
        // Width is read first, so when both sides are wrong the error names width.
        return {side(value, key, "width"), side(value, key, "height")};
    }

    // Presence only: a key set to null counts as present and then fails its typed read.
    bool has(const std::string& key) const { return doc_.contains(key); }

    // An optional true or false inside the object at `key`.
    bool flag(const json& object, const std::string& key, const std::string& name,
              bool fallback) const {
        const auto it = object.find(name);
        if (it == object.end())
            return fallback;
        if (!it->is_boolean())
            fail(key + "." + name, "must be true or false, not " + describe(*it));
        return it->get<bool>();
    }

    // An optional number of at least 0 inside the object at `key`.
    double amount(const json& object, const std::string& key, const std::string& name,
                  double fallback) const {
        const auto it = object.find(name);
        if (it == object.end())
            return fallback;
        // Written as !(x >= 0) so that a NaN fails too; isfinite rejects infinities.
        if (!it->is_number() || !(it->get<double>() >= 0) || !std::isfinite(it->get<double>()))
            fail(key + "." + name, "must be a number of at least 0, not " + describe(*it));
        return it->get<double>();
    }

    json object(const std::string& key) const {
        auto it = doc_.find(key);
        // A missing section reads as an empty object, so every later flag or amount in it takes
        // its fallback.
        if (it == doc_.end())
            return json::object();
        if (!it->is_object())
            fail(key, "must be an object, not " + describe(*it));
        return *it;
    }

    // The "gameService" object, checked key by key so that a wrong type stops the start here
    // rather than switching the service off later without a word.
    void checkGameService(const json& service) const {
        const std::string key = "gameService";
        // Return values are dropped: these calls only validate, and the raw object is kept as is.
        flag(service, key, "present", true);
        amount(service, key, "latencySeconds", 0);
        if (const json* player = optionalObject(service, key, "localPlayer")) {
            const std::string at = key + ".localPlayer";
            optionalText(*player, at, "id");
            optionalText(*player, at, "alias");
            flag(*player, at, "signedIn", false);
        }
        eachOf(service, key, "players", [&](const json& item, const std::string& at) {
            optionalText(item, at, "id");
            optionalText(item, at, "alias");
        });
        eachText(service, key, "friends");
        eachOf(service, key, "leaderboards", [&](const json& item, const std::string& at) {
            optionalText(item, at, "category");
            optionalText(item, at, "title");
        });
        eachOf(service, key, "scores", [&](const json& item, const std::string& at) {
            optionalText(item, at, "category");
            optionalText(item, at, "player");
            // "value" is optional and only checked when present.
            if (const auto it = item.find("value"); it != item.end() && !isInt64(*it))
                fail(at + ".value", "must be a whole number of 64 bits, not " + describe(*it));
            amount(item, at, "ageSeconds", 0);
        });
        eachOf(service, key, "achievements", [&](const json& item, const std::string& at) {
            optionalText(item, at, "identifier");
            optionalText(item, at, "title");
        });
        eachText(service, key, "fail");
    }

    // Being [[noreturn]] lets member() dereference its iterator right after the check.
    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        throw ProfileError(where_ + ": " + key + ": " + what);
    }

  private:
    void optionalText(const json& object, const std::string& key, const std::string& name) const {
        const auto it = object.find(name);
        if (it != object.end() && !it->is_string())
            fail(key + "." + name, "must be text, not " + describe(*it));
    }

    const json* optionalObject(const json& object, const std::string& key,
                               const std::string& name) const {
        const auto it = object.find(name);
        if (it == object.end())
            return nullptr;
        if (!it->is_object())
            fail(key + "." + name, "must be an object, not " + describe(*it));
        return &*it;
    }

    // Each element of the optional array `name`, which must be an object.
    template <typename Check>
    void eachOf(const json& object, const std::string& key, const std::string& name,
                const Check& check) const {
        const auto it = object.find(name);
        if (it == object.end())
            return;
        const std::string at = key + "." + name;
        if (!it->is_array())
            fail(at, "must be an array of objects, not " + describe(*it));
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string element = at + "[" + std::to_string(i) + "]";
            if (!(*it)[i].is_object())
                fail(element, "must be an object, not " + describe((*it)[i]));
            check((*it)[i], element);
        }
    }

    void eachText(const json& object, const std::string& key, const std::string& name) const {
        const auto it = object.find(name);
        if (it == object.end())
            return;
        const std::string at = key + "." + name;
        if (!it->is_array())
            fail(at, "must be an array of text, not " + describe(*it));
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (!(*it)[i].is_string())
                fail(at + "[" + std::to_string(i) + "]", "must be text, not " + describe((*it)[i]));
        }
    }

    int side(const json& object, const std::string& key, const std::string& name) const {
        const std::string path = key + "." + name;
        const json& value = member(object, name, path);
        // Rejects floats such as 2.0, zero and negatives, and anything above int's maximum before
        // get<int> can narrow it (3000000000 fails).
        if (!value.is_number_integer() || value.get<std::int64_t>() <= 0 ||
            value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            fail(path, "must be a whole number above 0, not " + describe(value));
        }
        return value.get<int>();
    }

    const json& doc_;
    std::string where_;
};

// nlohmann's text names the byte; keep it, as one line of sensible length.
std::string oneLine(std::string why) {
    // Caps the text at 200 characters and puts it on one line by turning newlines into spaces.
    if (why.size() > 200)
        why = why.substr(0, 197) + "...";
    for (char& c : why) {
        if (c == '\n')
            c = ' ';
    }
    return why;
}

// The profile's document, refused with the key named when it nests too deep or holds a number
// beyond a double.
json parseDocument(const std::string& text, const std::string& where) {
    // keys[d - 1]: the key last read in the object d levels deep ("" in an array).
    std::vector<std::string> keys;
    // Joins the non-empty keys with dots, so array levels vanish: {"gameService","scores",""}
    // gives "gameService.scores: ". A path over 120 characters keeps its first 60 and last 57
    // around "...", 120 in all.
    const auto keyPath = [&] {
        std::string path;
        for (const std::string& key : keys) {
            if (!key.empty())
                path += (path.empty() ? "" : ".") + key;
        }
        if (path.size() > 120)  // deep or long keys: their start and their end
            path = path.substr(0, 60) + "..." + path.substr(path.size() - 57);
        return path.empty() ? std::string() : path + ": ";
    };
    try {
        return json::parse(text, [&](int depth, json::parse_event_t event, json& parsed) {
            using Parsed = json::parse_event_t;
            // Checked on every parse event, so an over-deep document stops while it is being read;
            // the JsonTooDeep it throws is caught below and gets the key path.
            rt::checkJsonDepth(depth, event);
            const auto level = static_cast<std::size_t>(depth);
            // A key fills the slot of its level. An object or array start opens a slot that stays
            // empty until a key fills it; an end drops the slot again.
            if (event == Parsed::key) {
                keys.resize(level);
                keys[level - 1] = parsed.get<std::string>();
            } else if (event == Parsed::object_start || event == Parsed::array_start) {
                keys.resize(level + 1);
            } else if (event == Parsed::object_end || event == Parsed::array_end) {
                keys.resize(level);
            }
            // Keeps every value; the callback only watches.
            return true;
        });
    } catch (const rt::JsonTooDeep& e) {
        throw ProfileError(where + ": " + keyPath() + e.what());
    } catch (const json::out_of_range& e) {
        throw ProfileError(where + ": " + keyPath() +
                           "a number out of range: " + oneLine(e.what()));
    } catch (const json::exception& e) {
        throw ProfileError(where + ": not JSON: " + oneLine(e.what()));
    }
}

DeviceProfile parse(const std::string& text, const std::string& where, std::string name,
                    fs::path file) {
    const json doc = parseDocument(text, where);
    // A document of valid JSON that isn't an object, such as an array or a number, is refused.
    if (!doc.is_object())
        throw ProfileError(where + ": not a JSON object");

    const Reader read(doc, where);
    DeviceProfile p;
    p.name = std::move(name);
    p.file = std::move(file);
    const std::string idiom = read.text("idiom");
    if (idiom == "phone")
        p.idiom = Idiom::Phone;
    else if (idiom == "pad")
        p.idiom = Idiom::Pad;
    else
        read.fail("idiom", "must be \"phone\" or \"pad\", not " + describe(json(idiom)));
    std::tie(p.screenWidthPoints, p.screenHeightPoints) = read.size("screenPoints");
    std::tie(p.screenWidthPixels, p.screenHeightPixels) = read.size("screenPixels");
    p.systemVersion = read.text("systemVersion");
    p.machine = read.text("machine");
    p.memoryBytes = read.unsignedNumber("memoryBytes");
    p.languages = read.texts("languages");
    p.appVersion = read.text("appVersion");
    p.installedSchemes = read.texts("installedSchemes");
    // "network" is optional; without it the struct's default stays. Its 0, 1 and 2 are the numbers
    // Reachability casts to its Status.
    if (read.has("network")) {
        const std::string network = read.text("network");
        if (network == "none")
            p.network = 0;
        else if (network == "mobile")
            p.network = 1;
        else if (network == "wifi")
            p.network = 2;
        else
            read.fail("network",
                      "must be \"none\", \"mobile\" or \"wifi\", not " + describe(json(network)));
    }
    // Optional; when present it must hold exactly makerHostCount names.
    if (read.has("makerHosts")) {
        p.makerHosts = read.texts("makerHosts");
        if (p.makerHosts.size() != DeviceProfile::makerHostCount)
            read.fail("makerHosts",
                      "must name exactly 8 hosts, not " + std::to_string(p.makerHosts.size()));
    }
    p.gameService = read.object("gameService");
    // Stored first, then checked, so a bad type stops the load here instead of surfacing when the
    // service is used.
    read.checkGameService(p.gameService);
    p.store = read.object("store");
    p.storePage.productPage = read.flag(p.store, "store", "productPage", true);
    p.storePage.reachable = read.flag(p.store, "store", "reachable", true);
    // Without a value, the struct's existing latency is kept.
    p.storePage.latencySeconds =
        read.amount(p.store, "store", "latencySeconds", p.storePage.latencySeconds);
    p.banners = read.object("banners");
    return p;
}

}  // namespace

DeviceProfile DeviceProfile::load(const fs::path& file) {
    const rt::FileRead read = rt::readRegularFile(file, maxFileBytes);
    if (read.outcome == rt::FileRead::Outcome::Missing)
        throw ProfileError(file.string() + ": no such profile file");
    if (read.outcome == rt::FileRead::Outcome::Refused)
        throw ProfileError(file.string() + ": cannot be read: " + read.reason);
    // The profile's name is the file stem: "/x/tablet.json" is named "tablet".
    return parse(read.text, file.string(), file.stem().string(), file);
}

DeviceProfile DeviceProfile::find(const std::string& nameOrPath) {
    const auto& shipped = shippedProfileTexts();
    // A shipped name wins over a same-named file in the working directory; errors then cite it as
    // "<name>.json".
    if (auto it = shipped.find(nameOrPath); it != shipped.end())
        return parse(std::string(it->second), nameOrPath + ".json", nameOrPath, {});
    const fs::path path(nameOrPath);
    // A bare word without '/' and not ending in ".json" only lists the shipped names: "foo" is
    // refused, while "./foo" and "foo.json" go to load().
    if (nameOrPath.find('/') == std::string::npos && path.extension() != ".json") {
        std::string names;
        for (const auto& name : shippedNames())
            names += (names.empty() ? "" : ", ") + name;
        throw ProfileError(nameOrPath + ": no such profile (shipped: " + names +
                           "; or give a path to a .json file)");
    }
    return load(path);
}

std::vector<std::string> DeviceProfile::defaultMakerHosts() {
    std::vector<std::string> hosts;
    for (std::size_t i = 1; i <= makerHostCount; ++i)
        hosts.push_back("127.0.0." + std::to_string(i));
    return hosts;
}

std::string DeviceProfile::folderName() const {
    // Empty names, "." and "..", and names holding '/' or NUL can't be one folder, so they are
    // written out as hex: "a/b" becomes "profile-612f62", and an empty name "profile-".
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of(std::string("/\0", 2)) == std::string::npos;
    if (plain)
        return name;
    static const char* hex = "0123456789abcdef";
    std::string folder = "profile-";
    for (const unsigned char c : name) {
        folder += hex[c >> 4];
        folder += hex[c & 15];
    }
    return folder;
}

DeviceProfile DeviceProfile::standard() {
    // The shipped "phone" profile; find throws if it isn't shipped, since the bare name has no
    // path to fall back to.
    return find("phone");
}

std::vector<std::string> DeviceProfile::shippedNames() {
    std::vector<std::string> names;
    // Follows the iteration order of the shipped-profile map.
    for (const auto& [name, text] : shippedProfileTexts())
        names.emplace_back(name);
    return names;
}

}  // namespace dev
