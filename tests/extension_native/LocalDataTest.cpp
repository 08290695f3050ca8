#include "extension/native/LocalData.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "device/core/DeviceCore.h"
#include "extension/native/NativeState.h"
#include "tests/extension_native/NativeFixture.h"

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

TEST_F(LocalDataTest, WritesThatNeverFinishedAreSweptAtTheStart) {
    start();
    const fs::path docs = documents();
    const fs::path folder = dev::DeviceCore::current()->folder();
    TearDown();
    // A writer long gone (no process has a PID this large), an earlier version's partial file,
    // a link in its place, and the files that stay.
    for (const fs::path& stale :
         {docs / "a_iphone.png.tmp-2147483646-3", docs / "a_iphone.png.partial2",
          folder / "UserDefaults.json.tmp-2147483646-0"})
        std::ofstream(stale) << "half";
    fs::create_symlink(outside / "target.txt", docs / "appleGames.data.partial1");
    for (const fs::path& kept : {docs / "a_iphone.png", docs / "notes.partial", folder / "x.tmp"})
        std::ofstream(kept) << "whole";
    start();
    EXPECT_EQ(namesIn(docs), (std::vector<std::string>{"a_iphone.png", "notes.partial"}));
    EXPECT_TRUE(fs::exists(folder / "x.tmp"));
    EXPECT_FALSE(fs::exists(folder / "UserDefaults.json.tmp-2147483646-0"));
}

}  // namespace
