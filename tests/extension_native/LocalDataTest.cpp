#include "extension/native/LocalData.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "device/core/DeviceCore.h"
#include "device/core/DeviceFiles.h"
#include "extension/native/NativeState.h"
#include "tests/extension_native/NativeFixture.h"
#include "tests/support/GuardedFifo.h"

namespace {

namespace fs = std::filesystem;
using namespace ext::native;

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files of a folder, by name.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class LocalDataTest : public native_test::NativeTest {
  protected:
    fs::path documents() { return *documentsFolder(); }
    TempFolder outside{"bmx-outside"};
};

TEST_F(LocalDataTest, LinksPlantedInTheDocumentsFolderAreNotWrittenThrough) {
    start();
    const fs::path target = outside / "target.txt";
    std::ofstream(target) << "outside";
    // At the temporary names earlier versions used, and at the file itself.
    for (const char* name : {"appleGames.data.partial1", "appleGames.data.partial2",
                             "appleGames.data.partial3", "appleGames.data"})
        fs::create_symlink(target, documents() / name);
    saveData("INMOB:id-1");
    EXPECT_TRUE(logged("saveData done!"));
    EXPECT_EQ(fileText(target), "outside");
    EXPECT_FALSE(fs::is_symlink(documents() / "appleGames.data"));
    EXPECT_EQ(fileText(documents() / "appleGames.data"), "INMOB:id-1");
}

TEST_F(LocalDataTest, AFailedSaveKeepsTheSavedIdAndLeavesNoTemporaryFile) {
    start();
    saveData("id-old");
    dev::DeviceCore::current()->files().setWriteBytes([](int, const std::string&) {
        errno = ENOSPC;
        return false;
    });
    saveData("id-new");
    const std::string path = (documents() / "appleGames.data").string();
    EXPECT_TRUE(
        logged("saveData error:" + path + " can not be written! (No space left on device)"));
    EXPECT_EQ(namesIn(documents()), std::vector<std::string>{"appleGames.data"});
    readData(native());
    EXPECT_EQ(native().banner.savedNetworkId.get(), "id-old");
}

// What is at the data file's name and is no record of ours is not read, whatever it is: the
// start neither hangs (a pipe) nor grows (a device, a huge file), and the log names the file.
TEST_F(LocalDataTest, ADataFileThatIsNoPlainFileOfItsSizeIsNotRead) {
    const struct {
        std::string label;
        std::function<std::unique_ptr<GuardedFifo>(const fs::path&)> plant;
        std::string reason;
    } cases[] = {
        {"named pipe", [](const fs::path& p) { return std::make_unique<GuardedFifo>(p); },
         "it is a named pipe, not a file"},
        {"link to /dev/zero",
         [](const fs::path& p) {
             fs::create_symlink("/dev/zero", p);
             return nullptr;
         },
         "it is a device, not a file"},
        {"huge file",
         [](const fs::path& p) {
             std::ofstream(p) << "id";
             fs::resize_file(p, MAX_DATA_BYTES + 1);
             return nullptr;
         },
         "it is " + std::to_string(MAX_DATA_BYTES + 1) + " bytes, more than the " +
             std::to_string(MAX_DATA_BYTES >> 20) + " MB it may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        start();
        const fs::path path = documents() / DATA_FILE;
        auto guard = c.plant(path);
        readData(native());
        EXPECT_TRUE(logged("readData error:" + path.string() + " is not read: " + c.reason));
        EXPECT_FALSE(native().banner.savedNetworkId.get());
        TearDown();
        guard.reset();
        fs::remove(path);
    }
}

// A folder on the way that is a link to one outside the data folder leads nowhere: the device
// neither writes nor reads the extension's files there.
TEST_F(LocalDataTest, ADocumentsFolderLinkedOutsideIsNeitherWrittenNorRead) {
    start();
    const fs::path docs = documents();
    TearDown();
    fs::remove_all(docs);
    std::ofstream(outside / DATA_FILE) << "planted-id";
    fs::create_directory_symlink(outside.path(), docs);
    start();
    readData(native());
    EXPECT_FALSE(native().banner.savedNetworkId.get());
    saveData("id-1");
    std::string why;
    EXPECT_FALSE(dev::writeDeviceFile(docs / "a_iphone.png", "picture", why));
    EXPECT_NE(why.find("is a symbolic link"), std::string::npos) << why;
    EXPECT_EQ(namesIn(outside), std::vector<std::string>{DATA_FILE});
    EXPECT_EQ(fileText(outside / DATA_FILE), "planted-id");
    EXPECT_TRUE(fs::is_symlink(docs));
}

// The temporaries a write of the device's own files left when its writer died go when that file
// is next read at the start or written; nothing else in the folder is touched, whatever its name.
TEST_F(LocalDataTest, OnlyTheDevicesOwnTemporariesOfGoneWritersAreSwept) {
    start();
    const fs::path docs = documents();
    const fs::path folder = dev::DeviceCore::current()->folder();
    TearDown();
    const std::string gone = "2147483646";  // no process has a PID this large
    enum class Kind { Plain, Old, HardLink, Link };
    const struct {
        fs::path file;
        Kind kind;
        bool kept;
    } cases[] = {
        {docs / ("appleGames.data.tmp-" + gone + "-3"), Kind::Plain, false},
        {docs / ("a_iphone.png.tmp-" + gone + "-1"), Kind::Plain, false},
        {folder / ("UserDefaults.json.tmp-" + gone + "-0"), Kind::Plain, false},
        {docs / "appleGames.data.tmp-1-4", Kind::Old, false},   // a reused PID by now
        {docs / "appleGames.data.tmp-1-2", Kind::Plain, true},  // a live writer's, fresh
        {docs / ("appleGames.data.tmp-" + gone + "-5"), Kind::HardLink, true},
        {docs / ("appleGames.data.tmp-" + gone + "-6"), Kind::Link, true},
        {docs / ("notes.txt.tmp-" + gone + "-1"), Kind::Plain, true},  // no file of the device's
        {folder / ("notes.txt.tmp-" + gone + "-1"), Kind::Plain, true},
        {docs / "movie.partial3", Kind::Plain, true},
        {docs / "appleGames.data.partial2", Kind::Plain, true},
        {docs / ("appleGames.data.tmp-" + gone + "-x"), Kind::Plain, true},
    };
    std::ofstream(outside / "target.txt") << "outside";
    for (const auto& c : cases) {
        if (c.kind == Kind::HardLink)
            fs::create_hard_link(outside / "target.txt", c.file);
        else if (c.kind == Kind::Link)
            fs::create_symlink(outside / "target.txt", c.file);
        else
            std::ofstream(c.file) << "half";
        if (c.kind == Kind::Old)
            fs::last_write_time(c.file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    start();
    saveData("id-1");
    std::string why;
    ASSERT_TRUE(dev::writeDeviceFile(docs / "a_iphone.png", "picture", why)) << why;
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(c.file)), c.kept) << c.file;
    EXPECT_EQ(fileText(outside / "target.txt"), "outside");
}

}  // namespace
