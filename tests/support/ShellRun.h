#pragma once

#include <filesystem>
#include <string>

// Runs a command line through the shell with its standard output and error into `log`; the
// command's exit code (-1 when it did not exit), with what it wrote in `output`.
int runShell(const std::string& command, const std::filesystem::path& log, std::string& output);
