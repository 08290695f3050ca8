// The records the device keeps in its folder, planted hostile: each is refused or set aside with
// one line in the log, and the start goes on.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "device/app/Application.h"
#include "device/app/UserDefaults.h"
#include "device/gameservice/GameService.h"
#include "tests/device/DeviceFixture.h"

namespace {

namespace fs = std::filesystem;

class DeviceRecordsTest : public DeviceFixture {
  protected:
    // Every helper below reads this one profile folder under the fixture's data path, where the
    // tests plant records and the device writes device.log.
    fs::path folder() const { return data_.path() / "device" / "phone"; }
    // If device.log does not exist the stream fails at once and the result is empty, so a missing
    // log shows up as a count of zero rather than an error.
    std::vector<std::string> logLines() const {
        std::ifstream in(folder() / "device.log");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // Looks only at direct entries of the folder and keeps names that begin with the record's file
    // name plus ".corrupt-", such as "GameService.json.corrupt-…"; rfind at position 0 is a prefix
    // test.
    std::vector<fs::path> setAside(const std::string& file) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder())) {
            if (entry.path().filename().string().rfind(file + ".corrupt-", 0) == 0)
                found.push_back(entry.path());
        }
        return found;
    }
};

// One row per kind of record the device keeps; the tests run every row against every planted case.
struct Record {
    std::string file;
    std::string owner;
    std::string wrongShape;           // JSON that is no record of this kind
    std::string wrongShapeReason;     // what the log says of it
    // It must find nothing, so a value left over from a planted file, or from an earlier round,
    // fails the check.
    std::function<bool()> openEmpty;  // opens the record; true when it holds nothing
    // Empty for GameService, so for that record only the open is exercised and no save is
    // attempted.
    std::function<void()> change;     // a change that saves the record
};

const Record kRecords[] = {
    {"UserDefaults.json", "UserDefaults", "[1]", "not a JSON object",
     [] { return !dev::UserDefaults::standard().string("name"); },
     [] { dev::UserDefaults::standard().setString("name", "rider"); }},
    {"LocalNotifications.json", "LocalNotifications", R"({"scheduled": [5]})",
     "cannot use at() with number",
     [] { return dev::Application::shared().scheduledLocalNotifications().empty(); },
     [] { dev::Application::shared().scheduleLocalNotification({}); }},
    {"GameService.json",
     "GameService",
     R"({"scores": 5})",
     "scores: not an array",
     [] {
         // A null service makes the lambda return false, so the check fails instead of
         // dereferencing null.
         const auto service = dev::gamekit::GameService::shared();
         return service && service->reportedScores().empty() && !service->achievementPercent("a");
     },
     {}},
};

TEST_F(DeviceRecordsTest, ARecordThatIsNoRegularFileIsLeftUnreadAndUntouched) {
    struct Plant {
        std::string label;
        std::function<void(const fs::path&)> make;
        std::string reason;
    };
    const Plant plants[] = {
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "it is a named pipe, not a file"},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "it is a device, not a file"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); },
         "it is a folder, not a file"},
    };
    for (const Record& record : kRecords) {
        for (const Plant& plant : plants) {
            SCOPED_TRACE(record.file + ", " + plant.label);
            // Clearing and recreating the folder gives each round an empty folder and a fresh log.
            // remove_all deletes a symlink itself, not /dev/zero behind it.
            fs::remove_all(folder());
            fs::create_directories(folder());
            const fs::path path = folder() / record.file;
            plant.make(path);
            // symlink_status sees the link rather than its target, so the comparison at 99 notices
            // if the link or pipe was replaced by a regular file.
            const auto before = fs::symlink_status(path).type();
            startRuntime();
            EXPECT_TRUE(record.openEmpty());
            // The change runs after the start so the record tries to save; the planted entry must
            // survive that attempt too.
            if (record.change)
                record.change();
            EXPECT_EQ(fs::symlink_status(path).type(), before) << "written over";
            const std::string expected = record.owner + ": " + path.string() +
                                         " was not read: " + plant.reason +
                                         "; it is left as it is, starts empty and is not saved "
                                         "in this run";
            const auto log = logLines();
            // Exactly one matching line, so the refusal is reported once even though both the open
            // and the save touch the record.
            EXPECT_EQ(std::count(log.begin(), log.end(), expected), 1) << expected;
            endRuntime();
        }
    }
}

TEST_F(DeviceRecordsTest, ADamagedRecordIsSetAsideAndTheDeviceStartsWithoutIt) {
    for (const Record& record : kRecords) {
        for (const bool deep : {true, false}) {
            SCOPED_TRACE(record.file + (deep ? ", nested 1,000,000 deep" : ", wrong shape"));
            fs::remove_all(folder());
            fs::create_directories(folder());
            const fs::path path = folder() / record.file;
            // A million brackets open and then close: a well-formed array nested far past the
            // 512-level limit named at 128.
            const std::string text =
                deep ? std::string(1000000, '[') + std::string(1000000, ']') : record.wrongShape;
            // The temporary stream is closed at the end of the statement, so the text is on disk
            // before the runtime starts.
            std::ofstream(path) << text;
            startRuntime();
            EXPECT_TRUE(record.openEmpty());
            const auto aside = setAside(record.file);
            // An ASSERT, not an EXPECT, so front() at 125 is never called on an empty list.
            ASSERT_EQ(aside.size(), 1u);
            std::ifstream kept(aside.front());
            // The set-aside copy must hold the planted text byte for byte.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
            const std::string reason =
                deep ? "nested deeper than 512 levels" : record.wrongShapeReason;
            const std::string start = record.owner + ": " + path.string() + " could not be read (";
            const std::string end =
                "); it was moved to " + aside.front().string() + " and starts empty";
            std::size_t found = 0;
            for (const auto& line : logLines()) {
                // The line is matched by its fixed prefix and suffix; the part between them is the
                // parser's message, which only has to contain the reason.
                if (line.rfind(start, 0) == 0 && line.ends_with(end)) {
                    ++found;
                    EXPECT_NE(line.find(reason), std::string::npos) << line;
                }
            }
            EXPECT_EQ(found, 1u);
            endRuntime();
        }
    }
}

TEST_F(DeviceRecordsTest, AFolderThatCannotBeWrittenIsSaidOnceAtTheStart) {
    struct Case {
        std::string label;
        std::function<void()> block;
    };
    std::vector<Case> cases = {
        {"a file where the folder goes",
         [&] {
             // A plain file named "device" stands where the device folder would be created, so the
             // folder cannot exist.
             fs::remove_all(data_.path() / "device");
             std::ofstream(data_.path() / "device") << "x";
         }},
    };
    if (::geteuid() != 0) {  // the super-user writes into a read-only folder all the same
        cases.push_back({"a read-only folder", [&] {
                             fs::create_directories(folder());
                             fs::permissions(folder(), fs::perms::owner_write,
                                             fs::perm_options::remove);
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The fixture's runtime is ended first so the folder can be blocked before a new start.
        endRuntime();
        c.block();
        // Capturing begins before the start so the warning given at start is caught; the save at
        // 170 must add no second warning.
        testing::internal::CaptureStderr();
        startRuntime();
        dev::UserDefaults::standard().setString("name", "rider");
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string line =
            "warning: the device folder " + folder().string() + " cannot be written (";
        // Position 0: the warning is the first thing written to stderr.
        EXPECT_EQ(said.find(line), 0u) << said;
        EXPECT_NE(said.find("): the device saves nothing in this run\n"), std::string::npos)
            << said;
        EXPECT_EQ(said.find(line, 1), std::string::npos) << "said twice: " << said;
        endRuntime();
        std::error_code ignored;
        // Write permission is restored so remove_all can empty a read-only folder; the error_code
        // keeps the first case, where no folder exists, from throwing.
        fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(data_.path() / "device");
    }
}

TEST_F(DeviceRecordsTest, AProfileNamedWithDotsKeepsItsFolderInsideTheDevicesFolder) {
    for (const std::string name : {"..", ".", ""}) {
        SCOPED_TRACE("\"" + name + "\"");
        dev::DeviceProfile profile = dev::DeviceProfile::standard();
        profile.name = name;  // what "...json" and "..json" are named after
        endRuntime();
        rt::RuntimeOptions options;
        options.dataDir = data_.path();
        // The runtime is built directly so the device can be started with the altered profile.
        runtime_ = std::make_unique<rt::Runtime>(options);
        const auto& device = dev::Device::start(*runtime_, profile);
        EXPECT_EQ(device.folder().parent_path(), data_.path() / "device");
        EXPECT_EQ(device.folder().filename().string().rfind("profile-", 0), 0u);
    }
    // The stem of "...json" is "..", so a file named after the profile would break out of the
    // devices folder. This is why the folder name at 196 must begin with "profile-".
    EXPECT_EQ(fs::path("...json").stem(), "..");
}

}  // namespace
