/*
 * Tests SharedObject stores and the SharedObjectFile record they read and write, all inside a temp
 * data folder. The fixture keeps its runtime in an optional, so reopen() can destroy it and build
 * a new one on the same folder, which forces a load from disk as after a restart. The tests check
 * exact round trips, clearing, damaged records moved aside with one warning, refused names, and
 * flushes that fail without touching the last good record. They also cover records that are left
 * unread and never overwritten, depth and size caps, removal of leftover temp files, and records
 * reached through a symlink. For the crash test, this binary is started again with kWriterEnv set;
 * the writerMode initializer then flushes in a loop until killed, before gtest runs.
 */
#include "runtime/storage/SharedObject.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "runtime/core/Errors.h"
#include "runtime/core/Runtime.h"
#include "runtime/storage/SharedObjectFile.h"
#include "tests/support/TempFolder.h"

// Declared so that posix_spawn can pass this process's environment on to the children it starts.
extern char** environ;

namespace fs = std::filesystem;
using rt::SharedObject;
using rt::Value;

namespace {

// When this variable is set, the binary acts as the flushing writer, and its value is the data
// folder.
constexpr const char* kWriterEnv = "BMX_TEST_FLUSH_WRITER_DIR";

std::string readFile(const fs::path& path) {
    // Read in binary mode so the bytes compare exactly as written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line runs.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<fs::path> filesMatching(const fs::path& dir, const std::string& part) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        // A substring match on the file name, so ".tmp-" finds temp files of any store.
        if (e.path().filename().string().find(part) != std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// The content written with each version by the crash test's writer: its size and bytes depend on
// the version, so a record mixing two versions, or cut short, is detected.
std::string payloadFor(int version) {
    // Example: version 3 gives 100 + 111 = 211 bytes, all of them 'd'.
    return std::string(100 + (version * 37) % 4000, static_cast<char>('a' + version % 26));
}

// The writer process of the crash test: this test binary started again with kWriterEnv set.
// It flushes new versions until it is killed, before gtest ever starts.
[[maybe_unused]] const bool writerMode = [] {
    // Unset in ordinary runs, so the initializer does nothing and gtest proceeds.
    const char* dir = std::getenv(kWriterEnv);
    if (!dir)
        return false;
    rt::RuntimeOptions options;
    options.dataDir = dir;
    rt::Runtime runtime(options);
    auto store = SharedObject::getLocal("Skarv");
    // Starting one past the stored version keeps versions rising from round to round, which the
    // crash test asserts.
    for (int v = store->data().get("version").toInt() + 1;; ++v) {
        store->data().set("version", v);
        store->data().set("payload", payloadFor(v));
        store->data().set("flags", Value::array({v % 2 == 0, v % 3 == 0}));
        // The loop has no exit; the writer ends only when killed.
        store->flush();
    }
}();

class SharedObjectTest : public ::testing::Test {
  protected:
    // dir_ is declared before runtime_, so the folder exists when the runtime is built on it.
    SharedObjectTest() : runtime_(std::in_place, options(dir_)) {}
    // The runtime goes before its folder.
    ~SharedObjectTest() override { runtime_.reset(); }

    static rt::RuntimeOptions options(const fs::path& dir) {
        rt::RuntimeOptions o;
        o.dataDir = dir;
        return o;
    }

    // A fresh load from disk in a new runtime, as after a restart.
    std::shared_ptr<SharedObject> reopen(const std::string& name = "Skarv") {
        // The old runtime goes first, so getLocal cannot return the object it cached.
        runtime_.reset();
        runtime_.emplace(options(dir_));
        return SharedObject::getLocal(name);
    }

    TempFolder dir_{"bmx-so"};
    std::optional<rt::Runtime> runtime_;
};

// Covers booleans, the int32 minimum and the uint32 maximum, a subnormal, -0.0, NaN, -infinity,
// escaped text, null and undefined, nested and typed arrays, a date and typed objects. deepEquals
// must tell all of them apart after a reload.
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
    // 1, 1.0 and 1u are distinct kinds here, and each must come back as the kind it went in as.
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
    // Both names refer to one object, so a change made through a shows through b.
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
    // A successful flush leaves no temp file behind.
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
    // The record is already gone, so this second clear has nothing to delete.
    store->clear();  // nothing left to delete: no error
}

TEST_F(SharedObjectTest, DamagedRecordIsMovedAsideAndReported) {
    // Truncated text, an empty file, a top-level array, array data, a numeric property, an unknown
    // value type, an unknown format version and nesting 15000 deep.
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
        // Deep enough to overflow the stack of a reader that recurses without a bound.
        "{\"format\": \"bmx.sharedobject\", \"version\": 1, \"data\": {\"type\": \"Object\", "
        "\"class\": \"Object\", \"properties\": {\"deep\": " +
            std::string(15000, '[') + std::string(15000, ']') + "}}}",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // Clear out the previous case's record and aside copy, so exactly one .corrupt- file can
        // exist.
        for (const auto& p : filesMatching(dir_, "Skarv"))
            fs::remove(p);
        writeFile(dir_ / "Skarv.json", text);

        testing::internal::CaptureStderr();
        auto store = reopen();
        std::string warning = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(store->data().keys().empty());
        EXPECT_NE(warning.find((dir_ / "Skarv.json").string()), std::string::npos) << warning;
        // One aside file, holding the damaged bytes unchanged, and the warning names its path.
        auto aside = filesMatching(dir_, "Skarv.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), text);
        EXPECT_NE(warning.find(aside[0].string()), std::string::npos) << warning;

        // The next flush writes a fresh record and leaves the damaged one alone.
        store->data().set("levelMax", 2);
        // This flush writes a fresh Skarv.json and leaves the aside copy as it is.
        store->flush();
        EXPECT_EQ(readFile(aside[0]), text);
        EXPECT_EQ(reopen()->data().get("levelMax").toInt(), 2);
    }
}

// The parser quotes the bytes it stopped at; on the terminal they are escaped as the device log
// escapes them, so a damaged file can neither send terminal controls nor break the line.
TEST_F(SharedObjectTest, TheBytesADamagedRecordShowsAreEscaped) {
    // A record of a quote, a non-UTF-8 byte and terminal control bytes, then a newline.
    writeFile(dir_ / "Skarv.json", "\"\xff\x1b[2J\n");
    testing::internal::CaptureStderr();
    reopen();
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("last read: '\"\\xFF"), std::string::npos) << warning;
    // Every character except the final newline must be printable ASCII, so the warning stays on
    // one line.
    for (const char c : warning.substr(0, warning.size() - 1))
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << warning;
    EXPECT_TRUE(warning.ends_with("\n"));
}

TEST_F(SharedObjectTest, NamesThatCouldLeaveTheDataDirectoryAreRefused) {
    // Empty, path separators, parent references, absolute, a space, a colon, an embedded NUL, and
    // 201 characters.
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
    // The error message quotes the name it refused.
    try {
        SharedObject::getLocal("../escape");
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find("../escape"), std::string::npos) << e.what();
    }
    // Letters, digits, a hyphen, an underscore, dots and a multibyte UTF-8 name are all accepted.
    for (const std::string name : {"Skarv", "high-score_1.v2", "\xE5\xAD\x98"}) {
        EXPECT_NO_THROW(SharedObject::getLocal(name)) << name;
    }
    // getLocal writes nothing by itself: the folder stays empty even after the accepted names.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);
}

TEST_F(SharedObjectTest, FailedFlushThrowsAndKeepsThePreviousRecord) {
    auto store = SharedObject::getLocal("Skarv");
    store->data().set("levelMax", 5);
    store->flush();
    const std::string before = readFile(dir_ / "Skarv.json");

    // An array that holds itself cannot be encoded, so flush throws.
    Value loop = Value::array();
    loop.push(loop);
    store->data().set("loop", loop);
    EXPECT_THROW(store->flush(), rt::Error);
    store->data().remove("loop");
    // Emptying the array breaks the cycle so the value can be released.
    loop.resize(0);

    // Bytes that are not valid UTF-8 text also make the flush throw.
    store->data().set("bytes", "\xFF\xFE not text");
    EXPECT_THROW(store->flush(), rt::Error);

    // The earlier record is unchanged byte for byte, and no temp file is left over.
    EXPECT_EQ(readFile(dir_ / "Skarv.json"), before);
    EXPECT_TRUE(filesMatching(dir_, ".tmp-").empty());
}

TEST_F(SharedObjectTest, KilledWriterNeverLeavesATornRecord) {
    // On Linux this link names the running binary, which is started again as the writer.
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string env = std::string(kWriterEnv) + "=" + dir_.path().string();
    std::vector<char*> envp;
    // The child gets this process's environment plus the writer variable.
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(env.data());
    envp.push_back(nullptr);
    char* argv[] = {exe.data(), nullptr};

    // A fixed seed makes the kill moments the same on every run.
    std::mt19937 random(12345);
    int lastVersion = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        // Wait for the writer to have flushed at least once, then kill it at a random moment.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Wait up to 20 s for the writer's first record.
        while (!fs::exists(dir_ / "Skarv.json") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A random delay of 0 to 19999 microseconds before the kill.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // WIFSIGNALED confirms the kill stopped the writer, not an exit of its own.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";

        testing::internal::CaptureStderr();
        Value data = reopen()->data();
        // An empty stderr means the load found nothing damaged.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        int version = data.get("version").toInt();
        // Versions never go back, and the payload matches its version, so the record is whole and
        // from a single flush.
        ASSERT_GE(version, lastVersion) << "round " << round;
        ASSERT_EQ(data.get("payload").toString(), payloadFor(version)) << "round " << round;
        lastVersion = version;
    }
    EXPECT_GT(lastVersion, 0);
    EXPECT_TRUE(filesMatching(dir_, "corrupt").empty());
}

namespace {

// For example, nestedArrays(1) is [] and nestedArrays(3) is [[[]]].
Value nestedArrays(int levels) {
    Value inner = Value::array();
    for (int i = 1; i < levels; ++i)
        inner = Value::array({inner});
    return inner;
}

// Counts levels by following the first element: [[[]]] gives 3, because the innermost empty array
// turns into an undefined Value, which stops the count.
int arrayDepth(Value v) {
    int depth = 0;
    for (; v.isArray(); ++depth)
        v = v.elements().empty() ? Value() : v.at(0);
    return depth;
}

// What a path is on disk, without following a link or reading a pipe: enough to tell whether
// anything touched it.
std::string describe(const fs::path& p) {
    // lstat reads the path itself, without following a link or opening a pipe.
    struct stat info {};
    if (lstat(p.c_str(), &info) != 0)
        return "missing";
    // Mode, size and nanosecond mtime change on any write or replacement, and a link's target is
    // added.
    std::string out = std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
                      std::to_string(info.st_mtim.tv_sec) + "." +
                      std::to_string(info.st_mtim.tv_nsec);
    if (S_ISLNK(info.st_mode))
        out += " -> " + fs::read_symlink(p).string();
    return out;
}

// The PID of a process that has ended and been reaped.
pid_t deadPid() {
    // The child is reaped before its PID is returned.
    pid_t pid;
    char* argv[] = {const_cast<char*>("true"), nullptr};
    if (posix_spawnp(&pid, "true", nullptr, nullptr, argv, environ) != 0)
        throw std::runtime_error("cannot start true");
    waitpid(pid, nullptr, 0);
    return pid;
}

// Wraps data in the format and version header of a valid record.
std::string recordText(const std::string& data) {
    return "{\"format\": \"bmx.sharedobject\", \"version\": 1, \"data\": " + data + "}";
}

}  // namespace

// A record whose trouble is the machine or the file's kind rather than its content: it is not
// read, not called damaged, not moved, and never written over or deleted in this run.
TEST_F(SharedObjectTest, ARecordThatShouldNotBeReadIsLeftWhereItIs) {
    const fs::path record = dir_ / "Skarv.json";
    const std::string valid = recordText(
        "{\"type\": \"Object\", \"class\": \"Object\", \"properties\": {\"levelMax\": 3}}");
    const struct {
        const char* what;
        std::function<void()> make;
        std::string says;
    } cases[] = {
        {"named pipe", [&] { ASSERT_EQ(mkfifo(record.c_str(), 0600), 0); }, "named pipe"},
        {"folder", [&] { fs::create_directory(record); }, "folder"},
        {"link to a device", [&] { fs::create_symlink("/dev/zero", record); }, "device"},
        {"link to nothing", [&] { fs::create_symlink(dir_ / "gone.json", record); },
         "does not exist"},
        {"3 GB sparse file",
         [&] {
             writeFile(record, valid);
             // A valid head, then a resize to 3 << 30 = 3221225472 bytes, which is sparse on disk.
             fs::resize_file(record, 3ull << 30);
         },
         "3221225472 bytes, more than the 16 MB"},
        {"a sound record one byte over the cap",
         [&] {
             // Spaces pad the valid record to one byte over maxRecordBytes, so it is refused for
             // size alone.
             writeFile(
                 record,
                 valid + std::string(rt::SharedObjectFile::maxRecordBytes + 1 - valid.size(), ' '));
         },
         "16777217 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        c.make();
        // A snapshot taken before the load, to be compared after the flush and clear attempts.
        const std::string before = describe(record);

        testing::internal::CaptureStderr();
        auto store = reopen();
        const std::string warning = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(store->recordLeftUnread());
        EXPECT_TRUE(store->data().keys().empty());
        // The only newline is the last character, so the warning is one line.
        EXPECT_EQ(warning.find('\n'), warning.size() - 1) << warning;  // one line
        EXPECT_NE(warning.find(record.string() + " was not read: "), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.says), std::string::npos) << warning;
        EXPECT_NE(warning.find("left as it is"), std::string::npos) << warning;

        store->data().set("levelMax", 1);
        // The flush must throw error 2130, naming the same reason as the warning.
        try {
            store->flush();
            ADD_FAILURE() << "flush wrote over a record it did not read";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.errorID(), 2130);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // Clear is refused too, so the unread record is not deleted.
        EXPECT_THROW(store->clear(), rt::Error);
        EXPECT_EQ(describe(record), before);
        EXPECT_TRUE(filesMatching(dir_, "corrupt").empty());
        EXPECT_TRUE(filesMatching(dir_, ".tmp-").empty());
    }
}

TEST_F(SharedObjectTest, OutOfMemoryWhileReadingLeavesTheRecordUnreadNotDamaged) {
    const fs::path record = dir_ / "Skarv.json";
    const std::string text = recordText(
        "{\"type\": \"Object\", \"class\": \"Object\", \"properties\": {\"levelMax\": 3}}");
    writeFile(record, text);
    // A reader that always throws bad_alloc.
    rt::SharedObjectFile file(record,
                              [](int, std::size_t) -> std::string { throw std::bad_alloc(); });

    testing::internal::CaptureStderr();
    const Value data = file.load();
    const std::string warning = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(data.keys().empty());
    // Reported as memory running out, not as a record that could not be read.
    EXPECT_NE(warning.find("memory ran out"), std::string::npos) << warning;
    EXPECT_EQ(warning.find("could not be read ("), std::string::npos) << warning;
    // After an unread load, save is refused and the record stays as it was.
    EXPECT_THROW(file.save(Value::object()), rt::Error);
    EXPECT_EQ(readFile(record), text);
    EXPECT_TRUE(filesMatching(dir_, "corrupt").empty());

    // A later run with memory to spare reads it.
    EXPECT_EQ(reopen()->data().get("levelMax").toInt(), 3);
}

// Whatever the store writes, it reads back on the next start: it does not write a record
// nested deeper or larger than it reads.
TEST_F(SharedObjectTest, TheDeepestAndLargestRecordsWrittenAreReadBack) {
    // encode throws runtime_error when the data is nested too deep.
    auto canStore = [](int levels) {
        Value data = Value::object();
        data.set("deep", nestedArrays(levels));
        try {
            rt::SharedObjectFile::encode(data);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    };
    int fits = 1, tooDeep = 4 * rt::SharedObjectFile::maxDepth;
    ASSERT_TRUE(canStore(fits));
    ASSERT_FALSE(canStore(tooDeep));
    // Binary search: fits always encodes and tooDeep never does. Each step moves one bound to the
    // middle, until the two differ by 1 and fits is the deepest level encode accepts.
    while (tooDeep - fits > 1) {
        const int middle = (fits + tooDeep) / 2;
        (canStore(middle) ? fits : tooDeep) = middle;
    }
    EXPECT_GE(fits, 250);  // far deeper than any progress the game keeps

    auto store = SharedObject::getLocal("Skarv");
    store->data().set("deep", nestedArrays(fits));
    store->flush();
    const std::string deepest = readFile(dir_ / "Skarv.json");
    // One level more cannot be flushed, and the deepest record stays on disk.
    store->data().set("deep", nestedArrays(fits + 1));
    EXPECT_THROW(store->flush(), rt::Error);
    EXPECT_EQ(readFile(dir_ / "Skarv.json"), deepest);
    testing::internal::CaptureStderr();
    // The deepest record reads back at its full depth, with no warning.
    EXPECT_EQ(arrayDepth(reopen()->data().get("deep")), fits);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const std::string body = recordText(
        "{\"type\": \"Object\", \"class\": \"Object\", \"properties\": {\"big\": \"\"}}");
    const std::size_t cap = rt::SharedObjectFile::maxRecordBytes;
    // Newlines pad the record to exactly the cap: a record of that size is read, not left unread.
    writeFile(dir_ / "Skarv.json", body + std::string(cap - body.size(), '\n'));
    store = reopen();
    EXPECT_FALSE(store->recordLeftUnread());
    EXPECT_TRUE(store->data().get("big").strictEquals(""));
    // A string of cap bytes alone pushes the record past the cap, so flush throws and the file
    // keeps its size.
    store->data().set("big", std::string(cap, 'x'));
    EXPECT_THROW(store->flush(), rt::Error);
    EXPECT_EQ(fs::file_size(dir_ / "Skarv.json"), cap);
}

TEST_F(SharedObjectTest, TempFilesOfSavesThatCannotFinishAreRemovedAtLoad) {
    // A PID of an ended process, a parent that is still running, and this process's own PID.
    const std::string dead = std::to_string(deadPid());
    const std::string live = std::to_string(getppid());
    const std::string own = std::to_string(getpid());
    const struct {
        std::string name;
        // A file marked old is given a write time one hour back.
        bool old;
        bool kept;
    } files[] = {
        {"Skarv.json.tmp-" + dead + "-0", false, false},
        {"Skarv.json.tmp-" + own + "-3", false, false},  // no save of ours is under way
        {"Skarv.json.tmp-" + live + "-1", false, true},  // another run may be saving
        {"Skarv.json.tmp-" + live + "-2", true, false},  // ...but not for that long
        {"Skarv.json.tmp-" + dead + "-x", false, true},
        {"Skarv.json.tmp-notes", true, true},
        {"Other.json.tmp-" + dead + "-0", false, true},
    };
    for (const auto& f : files) {
        writeFile(dir_ / f.name, "{\"format\"");
        if (f.old) {
            // Set back one hour, so the file counts as old.
            fs::last_write_time(dir_ / f.name,
                                fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
    }
    // Loading this store removes only its own temp files. Names that are not PID-number and other
    // stores' files stay.
    auto store = SharedObject::getLocal("Skarv");
    EXPECT_TRUE(store->data().keys().empty());
    for (const auto& f : files)
        EXPECT_EQ(fs::exists(dir_ / f.name), f.kept) << f.name;
}

// A record that is a link is written through, as an editor does: the file it names is
// replaced atomically beside it, and the link stays as the player made it.
TEST_F(SharedObjectTest, ALinkedRecordIsWrittenThroughAndStaysALink) {
    fs::create_directory(dir_ / "synced");
    auto store = SharedObject::getLocal("Skarv");
    store->data().set("levelMax", 2);
    store->flush();
    fs::rename(dir_ / "Skarv.json", dir_ / "synced" / "progress.json");
    fs::create_symlink(fs::path("synced") / "progress.json", dir_ / "Skarv.json");
    // A leftover temp file from an ended process beside the link's target, which the load must
    // remove.
    writeFile(dir_ / "synced" / ("progress.json.tmp-" + std::to_string(deadPid()) + "-0"), "");

    store = reopen();
    EXPECT_EQ(store->data().get("levelMax").toInt(), 2);
    store->data().set("levelMax", 5);
    // The flush writes through the link, replacing the target file.
    store->flush();

    EXPECT_TRUE(fs::is_symlink(dir_ / "Skarv.json"));
    // The link keeps its relative target.
    EXPECT_EQ(fs::read_symlink(dir_ / "Skarv.json"), fs::path("synced") / "progress.json");
    EXPECT_EQ(reopen()->data().get("levelMax").toInt(), 5);
    EXPECT_TRUE(filesMatching(dir_, ".tmp-").empty());
    EXPECT_TRUE(filesMatching(dir_ / "synced", ".tmp-").empty());
}
