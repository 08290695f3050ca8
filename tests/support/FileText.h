#pragma once

#include <filesystem>
#include <string>

// The bytes of a file as text; empty when it cannot be read.
std::string fileText(const std::filesystem::path& file);
