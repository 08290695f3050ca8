#pragma once

#include <string>

namespace rt {

// The address of an HTTP GET, as the game builds it.
class URLRequest {
  public:
    explicit URLRequest(std::string address = "") : url(std::move(address)) {}

    std::string url;
};

}  // namespace rt
