#pragma once

#include <any>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>

namespace ext::native {

// Finished Game Center loads waiting, under a key, for the script side to fetch them. Completion
// handlers park results from any thread; a fetch removes its entry.
class ReturnObjects {
  public:
    void put(const std::string& key, std::any result);
    // Draws keys (the decimal text of a non-negative pseudo-random number) until one is free,
    // and keeps the result under it; drawing and keeping are one step under the lock.
    std::string store(std::any result);
    std::optional<std::any> take(const std::string& key);
    bool contains(const std::string& key) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::any> byKey_;
    std::mt19937_64 draws_{std::random_device{}()};
};

}  // namespace ext::native
