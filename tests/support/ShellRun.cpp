/*
 * Appends shell redirections so both output streams land in the log, then reads that file back as
 * output.
 */
#include "tests/support/ShellRun.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/FileText.h"

int runShell(const std::string& command, const std::filesystem::path& log, std::string& output) {
    const std::string line = command + " >" + log.string() + " 2>&1";
    const int status = std::system(line.c_str());
    output = fileText(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
