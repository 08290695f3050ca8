/*
 * Reads a whole file in binary mode, so line ends stay as written.
 */
#include "tests/support/FileText.h"

#include <fstream>
#include <sstream>

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
