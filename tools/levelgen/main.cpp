// levelgen: writes the fifteen level documents (levels/level01.xml ... level15.xml) and, on
// request, an overview image of each.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/levelgen/Course.h"
#include "tools/levelgen/LevelTable.h"
#include "tools/levelgen/Overview.h"
#include "tools/levelgen/Pt.h"
#include "tools/levelgen/Quotas.h"
#include "tools/levelgen/RampProfiles.h"
#include "tools/levelgen/RestartSpot.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    CLI::App app{"Writes the fifteen level documents"};
    std::string out, overview;
    // The default path is built from the BMX_SOURCE_DIR macro; --profiles replaces it.
    std::string profilesPath = std::string(BMX_SOURCE_DIR) + "/assets/profiles/ramps.json";
    app.add_option("--out", out, "folder for level01.xml ... level15.xml");
    app.add_option("--overview", overview, "folder for level01.png ... level15.png");
    app.add_option("--profiles", profilesPath, "ramp profile file")->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);
    // With neither folder there is nothing to do. Exit code 2 sets this apart from generation
    // failures, which return 1.
    if (out.empty() && overview.empty()) {
        std::cerr << "levelgen: give --out DIR and/or --overview DIR\n";
        return 2;
    }
    try {
        using namespace levelgen;
        const RampProfiles profiles = loadRampProfiles(profilesPath);
        // Quotas are allocated once for all levels, because their split is balanced across the
        // whole set.
        const std::vector<LevelQuota> quotas = allocateQuotas();
        for (int i = 0; i < kLevelCount; ++i) {
            const LevelSpec& spec = levelTable()[i];
            LevelDocument doc;
            try {
                doc = Course(spec, quotas[i], profiles).build();
                // A document with a checkpoint that is no fair restart is never written.
                checkRestarts(doc);
            } catch (const std::exception& e) {
                // Prefixes the level number. The outer handler prints the message and returns 1,
                // and files for earlier levels are already written by then.
                throw std::runtime_error("level " + std::to_string(spec.level) + ": " + e.what());
            }
            char name[32];
            if (!out.empty()) {
                fs::create_directories(out);
                std::snprintf(name, sizeof name, "level%02d.xml", spec.level);
                // Binary mode writes the text exactly as write returns it, with no line-ending
                // translation.
                std::ofstream file(fs::path(out) / name, std::ios::binary);
                file << doc.write();
                // The stream state is checked after writing, so a failed open and a failed write
                // both throw.
                if (!file)
                    throw std::runtime_error(std::string("cannot write ") + name);
            }
            if (!overview.empty()) {
                fs::create_directories(overview);
                std::snprintf(name, sizeof name, "level%02d.png", spec.level);
                drawOverview(doc, profiles, (fs::path(overview) / name).string());
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
