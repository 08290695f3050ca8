/*
 * Checks store names and loads each store once from a JSON file under the runtime's data
 * directory. Later requests get the same instance back. flush writes the data to the file, and
 * clear empties the data and removes the file.
 */
#include "runtime/storage/SharedObject.h"

#include <map>
#include <string_view>
#include <utility>

#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"

namespace rt {

namespace {

// The stores a runtime has loaded, by (data directory, name).
struct LoadedStores {
    // Keyed by the data directory as text and by the name, so the same name under another
    // directory is a different store.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<SharedObject>> byKey;
};

}  // namespace

bool SharedObject::isValidName(const std::string& name) {
    // Accepts names of 1 to 200 bytes with no "..", no control byte or DEL, and none of the listed
    // characters.
    if (name.empty() || name.size() > 200)
        return false;
    if (name.find("..") != std::string::npos)
        return false;
    constexpr std::string_view refused = "/\\~%&;:\"',<>?# ";
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || refused.find(static_cast<char>(c)) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name) {
    if (!isValidName(name)) {
        std::string shown;
        for (char c : name)
            shown += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
        throw Error("Error #2134: Cannot create SharedObject. (invalid name \"" + shown + "\")",
                    2134);
    }
    Runtime& runtime = Runtime::current();
    const std::filesystem::path dir = runtime.dataDir();
    auto key = std::make_pair(dir.string(), name);
    auto& stores = runtime.state<LoadedStores>().byKey;
    if (auto it = stores.find(key); it != stores.end())
        return it->second;

    // The file is read only when the store is first asked for.
    SharedObjectFile file(dir / (name + ".json"));
    Value data = file.load();
    std::shared_ptr<SharedObject> store(new SharedObject(name, std::move(file), std::move(data)));
    stores.emplace(std::move(key), store);
    return store;
}

SharedObject::SharedObject(std::string name, SharedObjectFile file, Value data)
    : name_(std::move(name)), file_(std::move(file)), data_(std::move(data)) {}

std::string SharedObject::flush(int /*minDiskSpace*/) {
    file_.save(data_);
    // Reports FLUSHED whenever save returns; minDiskSpace is not consulted.
    return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::clear() {
    for (const std::string& key : data_.keys())
        data_.remove(key);
    file_.remove();
}

}  // namespace rt
