#include "runtime/storage/SharedObject.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <thread>

#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"

extern char** environ;

namespace fs = std::filesystem;
using rt::SharedObject;
using rt::Value;

namespace {

constexpr const char* kWriterEnv = "BMX_TEST_FLUSH_WRITER_DIR";

fs::path makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "bmx-so-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<fs::path> filesMatching(const fs::path& dir, const std::string& part) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().find(part) != std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// The content written with each version by the crash test's writer: its size and bytes depend on
// the version, so a record mixing two versions, or cut short, is detected.
std::string payloadFor(int version) {
    return std::string(100 + (version * 37) % 4000, static_cast<char>('a' + version % 26));
}

// The writer process of the crash test: this test binary started again with kWriterEnv set.
// It flushes new versions until it is killed, before gtest ever starts.
[[maybe_unused]] const bool writerMode = [] {
    const char* dir = std::getenv(kWriterEnv);
    if (!dir)
        return false;
    rt::RuntimeOptions options;
    options.dataDir = dir;
    rt::Runtime runtime(options);
    auto store = SharedObject::getLocal("Skarv");
    for (int v = store->data().get("version").toInt() + 1;; ++v) {
        store->data().set("version", v);
        store->data().set("payload", payloadFor(v));
        store->data().set("flags", Value::array({v % 2 == 0, v % 3 == 0}));
        store->flush();
    }
}();

class SharedObjectTest : public ::testing::Test {
  protected:
    SharedObjectTest() : dir_(makeTempDir()), runtime_(options(dir_)) {
        SharedObject::resetCacheForTesting();
    }
    ~SharedObjectTest() override {
        SharedObject::resetCacheForTesting();
        fs::remove_all(dir_);
    }

    static rt::RuntimeOptions options(const fs::path& dir) {
        rt::RuntimeOptions o;
        o.dataDir = dir;
        return o;
    }

    // A fresh load from disk, as after a restart.
    std::shared_ptr<SharedObject> reopen(const std::string& name = "Skarv") {
        SharedObject::resetCacheForTesting();
        return SharedObject::getLocal(name);
    }

    fs::path dir_;
    rt::Runtime runtime_;
};

Value everyKindOfValue() {
    Value data = Value::object();
    data.set("loadAble", true);
    data.set("rated", false);
    data.set("levelMax", 14);
    data.set("negative", std::numeric_limits<std::int32_t>::min());
    data.set("count", 4294967295u);
    data.set("half", 0.5);
    data.set("whole", 3.0);
    data.set("tiny", 5e-324);
    data.set("minusZero", -0.0);
    data.set("nan", std::numeric_limits<double>::quiet_NaN());
    data.set("inf", -std::numeric_limits<double>::infinity());
    data.set("text", "Skarv \xE2\x80\x94 \xE6\xB5\x8B\xE8\xAF\x95 \"quoted\"\n");
    data.set("empty", "");
    data.set("nothing", nullptr);
    data.set("undef", Value());
    Value medals = Value::array();
    for (int i = 0; i < 15; ++i)
        medals.push(Value::array({i % 2 == 0, false, i == 14}));
    data.set("medalData", medals);
    data.set("when", Value::date(1.5e12));
    Value score = Value::object("com.example.Score");
    score.set("value", 1200);
    score.set("player", Value::object("com.example.Player"));
    data.set("score", score);
    data.set("scores", Value::array({score}, "Vector.<com.example.Score>"));
    data.set("mixed", Value::array({1, 1.0, 1u, "1", true, Value(), nullptr}));
    return data;
}

}  // namespace

TEST_F(SharedObjectTest, SameObjectForTheSameNameWithinARun) {
    auto a = SharedObject::getLocal("Skarv");
    auto b = SharedObject::getLocal("Skarv");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, SharedObject::getLocal("Other"));
    EXPECT_TRUE(a->data().isObject());
    EXPECT_TRUE(a->data().get("rated").isUndefined());
    a->data().set("rated", false);
    EXPECT_FALSE(b->data().get("rated").isUndefined());
}

TEST_F(SharedObjectTest, ValuesRoundTripExactlyAcrossARestart) {
    auto store = SharedObject::getLocal("Skarv");
    Value expected = everyKindOfValue();
    for (const auto& key : expected.keys())
        store->data().set(key, expected.get(key));
    EXPECT_EQ(store->flush(), rt::SharedObjectFlushStatus::FLUSHED);

    auto again = reopen();
    EXPECT_NE(again, store);
    EXPECT_TRUE(again->data().deepEquals(expected))
        << "stored:  " << expected << "\nloaded:  " << again->data();
    EXPECT_TRUE(filesMatching(dir_, ".tmp-").empty());
}

TEST_F(SharedObjectTest, ClearDeletesValuesAndRecord) {
    auto store = SharedObject::getLocal("Skarv");
    store->data().set("levelMax", 3);
    store->flush(10000);
    ASSERT_TRUE(fs::exists(dir_ / "Skarv.json"));
    store->clear();
    EXPECT_TRUE(store->data().keys().empty());
    EXPECT_FALSE(fs::exists(dir_ / "Skarv.json"));
    EXPECT_TRUE(reopen()->data().keys().empty());
    store->clear();  // nothing left to delete: no error
}

TEST_F(SharedObjectTest, KeepCopyLeavesTheRecordAsItIsOnDiskBesideIt) {
    auto store = SharedObject::getLocal("Skarv");
    EXPECT_TRUE(store->keepCopy("old").empty());  // no record yet
    store->data().set("levelMax", 3);
    store->flush();
    const std::string onDisk = readFile(dir_ / "Skarv.json");
    store->data().set("levelMax", 4);  // not flushed: the copy holds what the disk holds

    const fs::path first = store->keepCopy("old");
    const fs::path second = store->keepCopy("old");
    EXPECT_EQ(first, dir_ / "Skarv.json.old");
    EXPECT_EQ(second, dir_ / "Skarv.json.old-1");
    EXPECT_EQ(readFile(first), onDisk);
    EXPECT_EQ(readFile(second), onDisk);
    EXPECT_EQ(readFile(dir_ / "Skarv.json"), onDisk);
}

TEST_F(SharedObjectTest, DamagedRecordIsMovedAsideAndReported) {
    const std::string damaged[] = {
        "{\"format\": \"bmx.sharedobject\", \"version\": 1, \"data\": {\"type\": \"Obj",
        "",
        "[1, 2, 3]",
        "{\"format\": \"bmx.sharedobject\", \"version\": 1, \"data\": [true]}",
        "{\"format\": \"bmx.sharedobject\", \"version\": 1, \"data\": {\"type\": \"Object\", "
        "\"class\": \"Object\", \"properties\": {\"n\": 3000000000}}}",
        "{\"format\": \"bmx.sharedobject\", \"version\": 1, \"data\": {\"type\": \"Object\", "
        "\"class\": \"Object\", \"properties\": {\"n\": {\"type\": \"mystery\"}}}}",
        "{\"format\": \"bmx.sharedobject\", \"version\": 7, \"data\": {}}",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        for (const auto& p : filesMatching(dir_, "Skarv"))
            fs::remove(p);
        writeFile(dir_ / "Skarv.json", text);

        testing::internal::CaptureStderr();
        auto store = reopen();
        std::string warning = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(store->data().keys().empty());
        EXPECT_NE(warning.find((dir_ / "Skarv.json").string()), std::string::npos) << warning;
        auto aside = filesMatching(dir_, "Skarv.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), text);
        EXPECT_NE(warning.find(aside[0].string()), std::string::npos) << warning;

        // The next flush writes a fresh record and leaves the damaged one alone.
        store->data().set("levelMax", 2);
        store->flush();
        EXPECT_EQ(readFile(aside[0]), text);
        EXPECT_EQ(reopen()->data().get("levelMax").toInt(), 2);
    }
}

TEST_F(SharedObjectTest, NamesThatCouldLeaveTheDataDirectoryAreRefused) {
    const std::string refused[] = {"",
                                   "a/b",
                                   "../x",
                                   "..",
                                   "a\\b",
                                   "/etc",
                                   "a b",
                                   "x:y",
                                   std::string("a\0b", 3),
                                   std::string(201, 'n')};
    for (const auto& name : refused) {
        EXPECT_THROW(SharedObject::getLocal(name), rt::Error) << name;
    }
    try {
        SharedObject::getLocal("../escape");
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find("../escape"), std::string::npos) << e.what();
    }
    for (const std::string name : {"Skarv", "high-score_1.v2", "\xE5\xAD\x98"}) {
        EXPECT_NO_THROW(SharedObject::getLocal(name)) << name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);
}

TEST_F(SharedObjectTest, FailedFlushThrowsAndKeepsThePreviousRecord) {
    auto store = SharedObject::getLocal("Skarv");
    store->data().set("levelMax", 5);
    store->flush();
    const std::string before = readFile(dir_ / "Skarv.json");

    Value loop = Value::array();
    loop.push(loop);
    store->data().set("loop", loop);
    EXPECT_THROW(store->flush(), rt::Error);
    store->data().remove("loop");
    loop.resize(0);

    store->data().set("bytes", "\xFF\xFE not text");
    EXPECT_THROW(store->flush(), rt::Error);

    EXPECT_EQ(readFile(dir_ / "Skarv.json"), before);
    EXPECT_TRUE(filesMatching(dir_, ".tmp-").empty());
}

TEST_F(SharedObjectTest, KilledWriterNeverLeavesATornRecord) {
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string env = std::string(kWriterEnv) + "=" + dir_.string();
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(env.data());
    envp.push_back(nullptr);
    char* argv[] = {exe.data(), nullptr};

    std::mt19937 random(12345);
    int lastVersion = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        // Wait for the writer to have flushed at least once, then kill it at a random moment.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(dir_ / "Skarv.json") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";

        testing::internal::CaptureStderr();
        Value data = reopen()->data();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        int version = data.get("version").toInt();
        ASSERT_GE(version, lastVersion) << "round " << round;
        ASSERT_EQ(data.get("payload").toString(), payloadFor(version)) << "round " << round;
        lastVersion = version;
    }
    EXPECT_GT(lastVersion, 0);
    EXPECT_TRUE(filesMatching(dir_, "corrupt").empty());
}
