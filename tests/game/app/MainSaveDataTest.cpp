#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "game/app/GAMESCREEN.h"
#include "game/app/LEVELSELECT.h"
#include "game/app/MAINMENU.h"
#include "game/app/RESULT.h"
#include "game/app/level_mc.h"
#include "runtime/storage/SharedObjectFile.h"
#include "tests/game/app/AppFixture.h"

namespace {

namespace fs = std::filesystem;
using rt::Value;

// While it lives, every write to a file fails as on a full disk (the write is refused with
// EFBIG): the process's file-size limit, which holds for root as well, set to 0.
class FullDisk {
  public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = old_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit old_{};
    sighandler_t oldSignal_;
};

// Collects what is written on standard error through a pipe, which the file-size limit above
// does not touch.
class StderrPipe {
  public:
    StderrPipe() {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        read_ = fds[0];
        std::cerr.flush();
        saved_ = dup(STDERR_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[1]);
    }
    ~StderrPipe() { take(); }
    StderrPipe(const StderrPipe&) = delete;
    StderrPipe& operator=(const StderrPipe&) = delete;

    // Everything written since the pipe was put in place; standard error is restored.
    std::string take() {
        if (saved_ < 0)
            return "";
        std::cerr.flush();
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(read_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        close(read_);
        return text;
    }

  private:
    int read_ = -1;
    int saved_ = -1;
};

class MainSaveDataTest : public AppFixture {
  protected:
    // Writes a record as an earlier run (or a hand edit) left it.
    void writeRecord(const Value& data) { rt::SharedObjectFile(record()).save(data); }

    // The record as it stands on disk.
    Value reread() const { return rt::SharedObjectFile(record()).load(); }

    static Value medals(std::vector<Main::MedalTriple> triples) {
        Value list = Value::array();
        for (const auto& t : triples)
            list.push(Value::array({t[0], t[1], t[2]}));
        return list;
    }

    static Value freshMedals() { return medals(std::vector<Main::MedalTriple>(15)); }

    static std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A path as it is on disk, without following a link or opening a pipe.
    static std::string describe(const fs::path& p) {
        struct stat info {};
        if (lstat(p.c_str(), &info) != 0)
            return "missing";
        return std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
               std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
    }

    std::vector<fs::path> filesMatching(const std::string& part) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (e.path().filename().string().find(part) != std::string::npos) {
                out.push_back(e.path());
            }
        }
        return out;
    }
};

TEST_F(MainSaveDataTest, FirstStartWritesTheRecordBeforeTheMenuShows) {
    ASSERT_FALSE(fs::exists(record()));
    Main& main = start();
    ASSERT_TRUE(fs::exists(record()));
    const Value data = reread();
    EXPECT_TRUE(data.get("loadAble").strictEquals(true));
    EXPECT_TRUE(data.get("levelMax").strictEquals(0));
    EXPECT_TRUE(data.get("medalData").deepEquals(freshMedals())) << data.get("medalData");
    EXPECT_EQ(main.levelMax, 0);
    EXPECT_EQ(main.medalData, std::vector<Main::MedalTriple>(15));
    EXPECT_NE(std::dynamic_pointer_cast<MAINMENU>(top()), nullptr);
}

TEST_F(MainSaveDataTest, RecordWithoutProgressFlagGetsDefaultsAndKeepsOtherKeys) {
    const struct {
        Value flag;
        std::string was;
    } cases[] = {{Value(false), "false instead of true"},
                 {Value(), "missing"},
                 {Value(nullptr), "null instead of true"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.was);
        Value data = Value::object();
        if (!c.flag.isUndefined())
            data.set("loadAble", c.flag);
        data.set("levelMax", 9);
        data.set("medalData", medals(std::vector<Main::MedalTriple>(15, {true, true, true})));
        data.set("rated", true);
        data.set("highScore", 1234.0);
        writeRecord(data);

        testing::internal::CaptureStderr();
        Main& main = restart();
        const std::string said = testing::internal::GetCapturedStderr();
        // One line that says why; the first record replaces the progress and nothing is copied.
        EXPECT_EQ(said, "saved progress: \"loadAble\" was " + c.was +
                            ", so the levels and medals in the record are not used and the "
                            "progress starts afresh\n");
        EXPECT_EQ(filesMatching("Skarv.json.").size(), 0u);
        EXPECT_EQ(main.levelMax, 0);
        const Value stored = reread();
        EXPECT_TRUE(stored.get("loadAble").strictEquals(true));
        EXPECT_TRUE(stored.get("levelMax").strictEquals(0));
        EXPECT_TRUE(stored.get("medalData").deepEquals(freshMedals()));
        EXPECT_TRUE(stored.get("rated").strictEquals(true));
        EXPECT_TRUE(stored.get("highScore").strictEquals(1234.0));
    }
}

TEST_F(MainSaveDataTest, StoredProgressIsLoadedAndShownByTheLevelSelect) {
    std::vector<Main::MedalTriple> triples(15);
    triples[2] = {true, false, true};
    Value data = Value::object();
    data.set("loadAble", true);
    data.set("levelMax", 4);
    data.set("medalData", medals(triples));
    writeRecord(data);

    Main& main = start();
    EXPECT_EQ(main.levelMax, 4);
    EXPECT_EQ(main.medalData, triples);
    main.initLevelSelect();
    const auto& buttons = only<LEVELSELECT>()->levelButtons();
    ASSERT_EQ(buttons.size(), 15u);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(buttons[i]->currentFrame(), i <= 4 ? 2 : 1) << i;
    EXPECT_TRUE(buttons[2]->nocrash_sml_mc->visible());
    EXPECT_FALSE(buttons[2]->score_sml_mc->visible());
    EXPECT_TRUE(buttons[2]->collect_sml_mc->visible());
}

// A record from an older build, a hand edit or a damaged disk: what is sound is loaded as it is;
// what the game could not use is repaired in memory and said in one line. Loading writes nothing
// and copies nothing: the repaired progress reaches the record with the next finished level.
TEST_F(MainSaveDataTest, ProgressIsLoadedAsFarAsItIsSoundAndRepairedWhereItIsNot) {
    using Triples = std::vector<Main::MedalTriple>;
    const Main::MedalTriple none{}, all{true, true, true}, some{true, false, true};
    Triples sixteen(16, some);  // levels up to 9 finished, and an entry past the last level
    std::fill(sixteen.begin() + 9, sixteen.begin() + 15, none);
    Triples upToEight(15);  // level 8 (index 7) is the last one with a medal
    upToEight[1] = all;
    upToEight[7] = some;
    Triples oneEntry(15);
    oneEntry[0] = all;
    Value truthyEntries = medals(upToEight);
    truthyEntries.setAt(0, Value::array({1, 0, 1}));
    truthyEntries.setAt(1, Value::array({true, true, true, false}));
    truthyEntries.setAt(2, Value::array({"yes", "", Value()}));
    Triples readByTruth = upToEight;
    readByTruth[0] = some;
    readByTruth[1] = all;
    readByTruth[2] = {true, false, false};
    Value twoValues = medals(upToEight);
    twoValues.setAt(1, Value::array({true, true}));
    Triples firstTwo = upToEight;
    firstTwo[1] = {true, true, false};
    Value badEntries = medals(upToEight);  // a list of its own: values share their lists
    badEntries.setAt(1, Value::array({true, true}));
    badEntries.setAt(3, Value::array({0, "yes"}));
    badEntries.setAt(4, Value::array());
    badEntries.setAt(5, "true,true,true");
    badEntries.setAt(6, Value::array({true}));
    Triples readAsFarAsThere = firstTwo;
    readAsFarAsThere[3] = {false, true, false};
    readAsFarAsThere[6] = {true, false, false};
    const Triples fresh(15);

    const Value absent;
    const struct {
        const char* what;
        Value loadAble, levelMax, medalData;
        int wantMax;
        Triples wantMedals;
        std::vector<std::string> says;  // empty: a sound record, nothing reported
    } cases[] = {
        {"sound", true, 4, medals(upToEight), 4, upToEight, {}},
        {"levelMax 9 and 16 entries", true, 9, medals(sixteen), 9, sixteen, {}},
        {"levelMax as text", true, "5", medals(upToEight), 5, upToEight, {}},
        {"levelMax 6 and one entry",
         true,
         6,
         medals(Triples{all}),
         6,
         oneEntry,
         {"\"medalData\" had 1 entry instead of 15, so the missing levels start without medals"}},
        // Any value is converted to int as the language converts it, and a count past the
        // last level opens them all: nothing to repair.
        {"levelMax not a number", true, "three", medals(upToEight), 0, upToEight, {}},
        {"levelMax blank", true, "", medals(upToEight), 0, upToEight, {}},
        {"levelMax missing", true, absent, medals(upToEight), 0, upToEight, {}},
        {"levelMax a fraction", true, 2.5, medals(upToEight), 2, upToEight, {}},
        {"levelMax true", true, true, medals(upToEight), 1, upToEight, {}},
        {"levelMax NaN",
         true,
         std::numeric_limits<double>::quiet_NaN(),
         medals(upToEight),
         0,
         upToEight,
         {}},
        {"levelMax past the last level", true, 16, medals(upToEight), 16, upToEight, {}},
        {"levelMax negative",
         true,
         -2,
         medals(upToEight),
         8,
         upToEight,
         {"\"levelMax\" was -2, below 0, so it is set to 8, the level after the last one with a "
          "medal"}},
        {"levelMax wraps below 0",
         true,
         4294967295.0,
         medals(fresh),
         0,
         fresh,
         {"\"levelMax\" was 4294967295 (-1 as a whole number), below 0, so it is set to 0 as no "
          "level has a medal"}},
        {"entries read by their truth", true, 3, truthyEntries, 3, readByTruth, {}},
        {"an entry of two values keeps both medals",
         true,
         3,
         twoValues,
         3,
         firstTwo,
         {"the \"medalData\" entry for level 2 had fewer than three values, so the missing "
          "medals count as not earned"}},
        {"short entries and one that is no list",
         true,
         3,
         badEntries,
         3,
         readAsFarAsThere,
         {"the \"medalData\" entry for level 6 was not a list, so that level starts without "
          "medals",
          "; the \"medalData\" entries for levels 2, 4, 5 and 7 had fewer than three values"}},
        {"medalData text",
         true,
         3,
         "[[true,true,true]]",
         3,
         fresh,
         {"\"medalData\" was \"[[true,true,true]]\" instead of a list, so all levels start "
          "without medals"}},
        {"medalData missing", true, 3, absent, 3, fresh, {"\"medalData\" was missing"}},
        {"both faulty",
         true,
         -1,
         medals(Triples{none, all}),
         2,
         [&] {
             Triples t(15);
             t[1] = all;
             return t;
         }(),
         {"\"levelMax\" was -1, below 0, so it is set to 2",
          "; \"medalData\" had 2 entries instead of 15"}},
        {"loadAble false",
         false,
         9,
         medals(upToEight),
         0,
         fresh,
         {"\"loadAble\" was false instead of true, so the levels and medals in the record are "
          "not used"}},
        {"loadAble missing", absent, 9, medals(upToEight), 0, fresh, {"\"loadAble\" was missing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& old : filesMatching("Skarv"))
            fs::remove(old);
        Value data = Value::object();
        const std::pair<const char*, Value> fields[] = {
            {"loadAble", c.loadAble}, {"levelMax", c.levelMax}, {"medalData", c.medalData}};
        for (const auto& [key, value] : fields) {
            if (!value.isUndefined())
                data.set(key, value);
        }
        data.set("rated", false);
        data.set("highScore", 500.0);
        writeRecord(data);
        const std::string before = readFile(record());

        testing::internal::CaptureStderr();
        Main& main = restart();
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(main.levelMax, c.wantMax);
        EXPECT_EQ(main.medalData, c.wantMedals);
        EXPECT_EQ(filesMatching("Skarv.json.").size(), 0u);
        if (c.says.empty()) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(readFile(record()), before);
            continue;
        }
        EXPECT_EQ(said.rfind("saved progress: ", 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
        for (const std::string& part : c.says)
            EXPECT_NE(said.find(part), std::string::npos) << said;

        if (c.loadAble.toBoolean()) {
            // Repaired in memory only: the record stays as it was, and says so again next time.
            EXPECT_EQ(readFile(record()), before);
            testing::internal::CaptureStderr();
            Main& loaded = restart();
            EXPECT_EQ(testing::internal::GetCapturedStderr(), said);
            // A finished level saves the progress the game plays with.
            loaded.level = 0;
            loaded.initResult();
        }
        const Value stored = reread();
        EXPECT_TRUE(stored.get("loadAble").strictEquals(true));
        EXPECT_TRUE(stored.get("levelMax").strictEquals(c.wantMax));
        EXPECT_TRUE(stored.get("medalData").deepEquals(medals(c.wantMedals)));
        EXPECT_TRUE(stored.get("rated").strictEquals(false));
        EXPECT_TRUE(stored.get("highScore").strictEquals(500.0));

        // The saved record loads quietly on the next start.
        testing::internal::CaptureStderr();
        Main& again = restart();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(again.levelMax, c.wantMax);
        EXPECT_EQ(again.medalData, c.wantMedals);
        EXPECT_EQ(filesMatching("Skarv.json.").size(), 0u);
    }
}

TEST_F(MainSaveDataTest, ResultSavesTheProgressAndGameOverSavesNothing) {
    Main& main = start();
    main.level = 0;
    main.levelMax = 1;
    main.medalData[0] = {true, false, false};
    main.initGameOver();
    EXPECT_TRUE(reread().get("levelMax").strictEquals(0));

    main.initResult();
    const Value stored = reread();
    EXPECT_TRUE(stored.get("levelMax").strictEquals(1));
    EXPECT_TRUE(stored.get("medalData").at(0).deepEquals(Value::array({true, false, false})));
}

// A store that cannot be written must not end the game at the end of a level: the result
// screen shows, the record on disk keeps its last good state, and the player is told once.
TEST_F(MainSaveDataTest, FinishingALevelOnAFullDiskShowsTheResultAndKeepsTheRecord) {
    Main& main = start();
    const std::string firstRecord = readFile(record());
    auto finishLevel = [&] {
        only<GAMESCREEN>()->finish();
        tick(45);  // the ride's end countdown
    };

    StderrPipe err;
    {
        FullDisk full;
        click(*only<MAINMENU>()->play_but);
        click(*only<LEVELSELECT>()->levelButtons().at(0));
        finishLevel();
        EXPECT_TRUE(screens<GAMESCREEN>().empty());
        auto result = only<RESULT>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(main.levelMax, 1);  // kept for the rest of the run

        // The next level fails to save as well, and says nothing more.
        click(*result->next_but);
        finishLevel();
        EXPECT_NE(only<RESULT>(), nullptr);
        EXPECT_EQ(main.levelMax, 2);
    }
    const std::string said = err.take();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("progress could not be saved"), std::string::npos) << said;
    EXPECT_NE(said.find("Error #2130"), std::string::npos) << said;

    EXPECT_EQ(readFile(record()), firstRecord);
    EXPECT_TRUE(filesMatching(".tmp-").empty());
    EXPECT_EQ(restart().levelMax, 0);
}

// A record nested deep enough to overflow a reader that recurses without bound: the game
// starts, the record is kept aside as a damaged one, and progress starts afresh.
TEST_F(MainSaveDataTest, ARecordNestedTooDeepIsKeptAsideAndProgressStartsAfresh) {
    const std::string text =
        "{\"format\": \"bmx.sharedobject\", \"version\": 1, \"data\": {\"type\": \"Object\", "
        "\"class\": \"Object\", \"properties\": {\"loadAble\": true, \"levelMax\": 5, "
        "\"medalData\": " +
        std::string(15000, '[') + std::string(15000, ']') + "}}}";
    std::ofstream(record(), std::ios::binary) << text;

    testing::internal::CaptureStderr();
    Main& main = start();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_NE(std::dynamic_pointer_cast<MAINMENU>(top()), nullptr);
    EXPECT_EQ(main.levelMax, 0);
    EXPECT_EQ(main.medalData, std::vector<Main::MedalTriple>(15));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("nested deeper than"), std::string::npos) << said;
    const auto aside = filesMatching("Skarv.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), text);
    EXPECT_TRUE(reread().get("loadAble").strictEquals(true));
}

// A record the game must not read (not a file, or far larger than any progress) is left as it
// is: the game starts with fresh progress, says so once, and never saves over it in this run.
TEST_F(MainSaveDataTest, ARecordThatIsNotReadIsNeitherMovedNorSavedOver) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"600 MB file",
         [](const fs::path& p) {
             std::ofstream(p) << "{";
             fs::resize_file(p, 600ull << 20);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& old : filesMatching("Skarv"))
            fs::remove_all(old);
        c.make(record());
        const std::string before = describe(record());

        testing::internal::CaptureStderr();
        Main& main = restart();
        EXPECT_NE(std::dynamic_pointer_cast<MAINMENU>(top()), nullptr);
        EXPECT_EQ(main.levelMax, 0);
        main.level = 0;
        main.levelMax = 1;
        main.initResult();
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(record().string() + " was not read"), std::string::npos) << said;
        EXPECT_NE(said.find("not saved"), std::string::npos) << said;
        EXPECT_EQ(describe(record()), before);
        EXPECT_EQ(filesMatching("Skarv").size(), 1u);
    }
}

TEST_F(MainSaveDataTest, StartingOnAFullDiskPlaysWithFreshProgressAndSaysItCannotSave) {
    StderrPipe err;
    {
        FullDisk full;
        Main& main = start();
        EXPECT_NE(std::dynamic_pointer_cast<MAINMENU>(top()), nullptr);
        EXPECT_EQ(main.levelMax, 0);
    }
    const std::string said = err.take();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("progress could not be saved"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(record()));
    EXPECT_TRUE(filesMatching(".tmp-").empty());
}

TEST_F(MainSaveDataTest, HighScoreAndHighLevel) {
    start();
    EXPECT_EQ(Main::getHighScore(), 0);
    EXPECT_TRUE(stored("highLevel").isUndefined());
    EXPECT_EQ(Main::getLevel(), 1);  // stores 1 when there is none
    EXPECT_TRUE(reread().get("highLevel").looseEquals(1));

    Main::commitHighScore(900);
    Main::commitHighScore(300);  // lower scores are stored too
    EXPECT_EQ(Main::getHighScore(), 300);
    Main::commitHighScore(-5);
    EXPECT_EQ(Main::getHighScore(), -5);

    Main::commitHighLevel(7);
    Main::commitHighLevel(-1);  // ignored
    EXPECT_EQ(Main::getLevel(), 7);
    EXPECT_TRUE(reread().get("highLevel").looseEquals(7));
}

}  // namespace
