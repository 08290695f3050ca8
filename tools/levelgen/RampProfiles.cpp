/*
 * Reads the ramp profile JSON and builds one RampProfile per entry under symbols, from its width,
 * height and a top list of [x, y] pairs. Missing keys throw; parse errors are rethrown with the
 * path in front.
 */
#include "tools/levelgen/RampProfiles.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace levelgen {

RampProfiles loadRampProfiles(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open ramp profiles " + path);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    RampProfiles profiles;
    for (const auto& [name, entry] : doc.at("symbols").items()) {
        RampProfile p;
        p.width = entry.at("width").get<int>();
        p.height = entry.at("height").get<int>();
        for (const auto& point : entry.at("top"))
            p.top.push_back({point.at(0), point.at(1)});
        // rise compares the first and last points, so two points are the minimum.
        if (p.top.size() < 2)
            throw std::runtime_error(path + ": " + name + " needs two points");
        profiles[name] = p;
    }
    return profiles;
}

}  // namespace levelgen
