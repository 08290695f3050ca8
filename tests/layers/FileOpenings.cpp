/*
 * Scans every .h and .cpp file under a root, line by line, for code that opens a path itself, and
 * reports each such line unless its file falls under an exception. exceptionFor matches a file to
 * an exception once per file, and codeOf cuts the trailing // comment from each line. Each line is
 * then tried against the patterns of openings() in turn, and only the first match counts. An
 * exception that lets a line through is marked as used, and exceptions never marked are reported
 * afterwards as stale.
 */
#include "tests/layers/FileOpenings.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace layers {

namespace fs = std::filesystem;

const std::vector<OpeningException>& openingExceptions() {
    // Built once on the first call and shared by reference. An entry ending in '/' covers a whole
    // folder; any other entry covers exactly one file path relative to the root.
    static const std::vector<OpeningException> exceptions = {
        {"runtime/storage/RegularFile.cpp", "the one regular-file reader"},
        {"runtime/storage/AtomicFile.cpp", "the one atomic write"},
        {"runtime/storage/Folder.cpp",
         "opens the folders on the careful road, following no link below the root"},
        {"runtime/storage/TempFiles.cpp",
         "lists an open folder to sweep the atomic write's own temporaries"},
        {"device/core/LogFile.cpp",
         "the device log is appended to, not replaced: opened in a Folder without following a "
         "link, a plain file of its own only"},
        {"runtime/content/SvgRaster.cpp",
         "the art pipeline: librsvg reads the shipped SVG art from the assets folder"},
        {"runtime/backend/window/SdlMixer.cpp",
         "the shipped sounds: SDL_mixer reads the WAV files from the assets folder"},
        {"tools/", "developer tools, run on the source tree and their own output"},
        {"tests/", "tests plant and inspect the files they check"},
        {"bench/", "benchmarks plant the files they time"},
        {"fuzz/", "fuzz targets plant their inputs in scratch folders"},
    };
    return exceptions;
}

namespace {

struct Opening {
    std::regex pattern;
    std::string what;
};

const std::vector<Opening>& openings() {
    // The leading groups such as (^|[^\w:.>]) keep member calls like log.open() or p->open() and
    // qualified calls like Folder::open( from matching. A bare ::open( with nothing before the
    // colons still matches. A plain open( counts only when an O_ flag follows on the same line.
    static const std::vector<Opening> list = {
        {std::regex(R"(std::(i|o)?fstream\b|std::(basic_)?filebuf\b)"), "a file stream"},
        {std::regex(R"((^|[^\w:.>])(std::)?f(re)?open\s*\()"), "fopen"},
        {std::regex(R"((^|[^\w:])::(open|openat|creat|opendir|fdopendir)\s*\()"),
         "a POSIX open call"},
        {std::regex(R"((^|[^\w:.>])(open|openat)\s*\(.*\bO_[A-Z])"), "a POSIX open call"},
        {std::regex(R"(directory_iterator)"), "a walk of a folder"},
        {std::regex(R"(cairo_surface_write_to_png\s*\(|rsvg_handle_new_from_file|Mix_LoadWAV\b)"
                    R"(|SDL_RWFromFile|gdk_pixbuf_new_from_file|png_init_io|jpeg_stdio_src)"),
         "a library call that opens a file by name"},
    };
    return list;
}

const OpeningException* exceptionFor(const std::string& file,
                                     const std::vector<OpeningException>& exceptions) {
    // The first matching entry wins, so a file covered by both a folder entry and a file entry
    // marks only the earlier one as used.
    for (const OpeningException& exception : exceptions) {
        const bool folder = exception.place.ends_with('/');
        if (folder ? file.starts_with(exception.place) : file == exception.place)
            return &exception;
    }
    return nullptr;
}

// The line without its // comment (a comment may name what it does not do).
std::string codeOf(const std::string& line) {
    // Cuts at the first "//" on the line, wherever it stands; a comment-only line leaves only
    // whitespace, which no pattern matches.
    const auto comment = line.find("//");
    return comment == std::string::npos ? line : line.substr(0, comment);
}

}  // namespace

std::vector<Violation> checkFileOpenings(const fs::path& root,
                                         const std::vector<OpeningException>& exceptions) {
    std::vector<Violation> violations;
    std::set<std::string> used;
    for (const std::string& file : sourceFiles(root)) {
        // Looked up once per file, because every line of that file gets the same verdict.
        const OpeningException* exception = exceptionFor(file, exceptions);
        std::ifstream in(root / file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            const std::string code = codeOf(text);
            for (const Opening& opening : openings()) {
                if (!std::regex_search(code, opening.pattern))
                    continue;
                // An excepted file marks its exception as used instead of reporting the line; that
                // mark is what keeps the entry out of the stale reports below.
                if (exception) {
                    used.insert(exception->place);
                } else {
                    violations.push_back(
                        {file, line, "",
                         "opens a path itself (" + opening.what +
                             "): read through runtime/storage/RegularFile, write through "
                             "runtime/storage/AtomicFile, or add an exception with its reason"});
                }
                // At most one report per line, however many patterns it matches.
                break;
            }
        }
    }
    for (const OpeningException& exception : exceptions) {
        if (!used.contains(exception.place))
            violations.push_back(
                {exception.place, 0, "", "listed as an exception but opens no path; drop it"});
    }
    return violations;
}

}  // namespace layers
