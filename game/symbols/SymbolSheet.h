#pragma once

#include <filesystem>
#include <vector>

// Writes contact sheets of the game's content into `dir` as PNG files: every bitmap and sprite,
// every frame of every clip, each button state, and each screen at full size (the play screen
// with its background and touch pad), each picture named underneath. Returns the files written.
// Errors: a file that cannot be written throws std::runtime_error naming it.
std::vector<std::filesystem::path> writeSymbolSheets(const std::filesystem::path& dir);
