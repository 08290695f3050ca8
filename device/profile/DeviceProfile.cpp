#include "device/profile/DeviceProfile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "device/profile/ShippedProfiles.h"

namespace dev {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Reads the keys of one profile document, naming the file and the key in every error.
class Reader {
  public:
    Reader(const json& doc, std::string where) : doc_(doc), where_(std::move(where)) {}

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
        if (!value.is_number_unsigned())
            fail(key, "must be a whole number of at least 0, not " + describe(value));
        return value.get<std::uint64_t>();
    }

    // {"width": w, "height": h}, each a whole number above 0.
    std::pair<int, int> size(const std::string& key) const {
        const json& value = member(doc_, key, key);
        if (!value.is_object())
            fail(key, "must be an object with \"width\" and \"height\", not " + describe(value));
        return {side(value, key, "width"), side(value, key, "height")};
    }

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
        if (!it->is_number() || !(it->get<double>() >= 0) || !std::isfinite(it->get<double>()))
            fail(key + "." + name, "must be a number of at least 0, not " + describe(*it));
        return it->get<double>();
    }

    json object(const std::string& key) const {
        auto it = doc_.find(key);
        if (it == doc_.end())
            return json::object();
        if (!it->is_object())
            fail(key, "must be an object, not " + describe(*it));
        return *it;
    }

    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        throw ProfileError(where_ + ": " + key + ": " + what);
    }

  private:
    int side(const json& object, const std::string& key, const std::string& name) const {
        const std::string path = key + "." + name;
        const json& value = member(object, name, path);
        if (!value.is_number_integer() || value.get<std::int64_t>() <= 0 ||
            value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            fail(path, "must be a whole number above 0, not " + describe(value));
        }
        return value.get<int>();
    }

    static std::string describe(const json& value) {
        std::string shown = value.dump();
        if (shown.size() > 40)
            shown = shown.substr(0, 37) + "...";
        return shown;
    }

    const json& doc_;
    std::string where_;
};

DeviceProfile parse(const std::string& text, const std::string& where, std::string name,
                    fs::path file) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // nlohmann's text names the byte; keep it, as one line.
        std::string why = e.what();
        for (char& c : why) {
            if (c == '\n')
                c = ' ';
        }
        throw ProfileError(where + ": not JSON: " + why);
    }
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
        read.fail("idiom", "must be \"phone\" or \"pad\", not \"" + idiom + "\"");
    std::tie(p.screenWidthPoints, p.screenHeightPoints) = read.size("screenPoints");
    std::tie(p.screenWidthPixels, p.screenHeightPixels) = read.size("screenPixels");
    p.systemVersion = read.text("systemVersion");
    p.machine = read.text("machine");
    p.memoryBytes = read.unsignedNumber("memoryBytes");
    p.languages = read.texts("languages");
    p.appVersion = read.text("appVersion");
    p.installedSchemes = read.texts("installedSchemes");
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
                      "must be \"none\", \"mobile\" or \"wifi\", not \"" + network + "\"");
    }
    if (read.has("makerHosts")) {
        p.makerHosts = read.texts("makerHosts");
        if (p.makerHosts.size() != DeviceProfile::makerHostCount)
            read.fail("makerHosts",
                      "must name exactly 8 hosts, not " + std::to_string(p.makerHosts.size()));
    }
    p.gameService = read.object("gameService");
    p.store = read.object("store");
    p.storePage.productPage = read.flag(p.store, "store", "productPage", true);
    p.storePage.reachable = read.flag(p.store, "store", "reachable", true);
    p.storePage.latencySeconds =
        read.amount(p.store, "store", "latencySeconds", p.storePage.latencySeconds);
    p.banners = read.object("banners");
    return p;
}

}  // namespace

DeviceProfile DeviceProfile::load(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        throw ProfileError(file.string() + ": no such profile file");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        throw ProfileError(file.string() + ": cannot be read");
    return parse(text.str(), file.string(), file.stem().string(), file);
}

DeviceProfile DeviceProfile::find(const std::string& nameOrPath) {
    const auto& shipped = shippedProfileTexts();
    if (auto it = shipped.find(nameOrPath); it != shipped.end())
        return parse(std::string(it->second), nameOrPath + ".json", nameOrPath, {});
    const fs::path path(nameOrPath);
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

DeviceProfile DeviceProfile::standard() {
    return find("phone");
}

std::vector<std::string> DeviceProfile::shippedNames() {
    std::vector<std::string> names;
    for (const auto& [name, text] : shippedProfileTexts())
        names.emplace_back(name);
    return names;
}

}  // namespace dev
