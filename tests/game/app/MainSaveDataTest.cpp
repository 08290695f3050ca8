#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "game/app/LEVELSELECT.h"
#include "game/app/MAINMENU.h"
#include "game/app/RESULT.h"
#include "game/app/level_mc.h"
#include "game/ride/GAMESCREEN.h"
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

    Value reread() const {
        rt::SharedObject::resetCacheForTesting();
        return rt::SharedObject::getLocal("Skarv")->data();
    }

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
    for (const Value& flag : {Value(false), Value(), Value(nullptr)}) {
        SCOPED_TRACE(flag.debugString());
        Value data = Value::object();
        if (!flag.isUndefined())
            data.set("loadAble", flag);
        data.set("levelMax", 9);
        data.set("medalData", medals(std::vector<Main::MedalTriple>(15, {true, true, true})));
        data.set("rated", true);
        data.set("highScore", 1234.0);
        writeRecord(data);

        Main& main = restart();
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

// A record that claims progress but whose progress has the wrong shape must not stop the game:
// the progress starts afresh, the other keys stay, and the file is kept aside for inspection.
TEST_F(MainSaveDataTest, MalformedProgressStartsAfreshKeepsOtherKeysAndACopy) {
    auto withMedals = [](Value m) {
        Value d = Value::object();
        d.set("levelMax", 3);
        d.set("medalData", m);
        return d;
    };
    auto shortEntry = freshMedals();
    shortEntry.setAt(5, Value::array({true, true}));
    auto numberEntry = freshMedals();
    numberEntry.setAt(0, Value::array({1, 0, 1}));
    auto shortList = Value::array({Value::array({true, true, true})});
    const struct {
        const char* what;
        Value data;
    } cases[] = {
        {"medalData missing",
         [] {
             Value d = Value::object();
             d.set("levelMax", 3);
             return d;
         }()},
        {"medalData a string", withMedals("[[true,true,true]]")},
        {"medalData too short", withMedals(shortList)},
        {"an entry of two", withMedals(shortEntry)},
        {"an entry of numbers", withMedals(numberEntry)},
        {"levelMax a string",
         [&] {
             Value d = withMedals(freshMedals());
             d.set("levelMax", "three");
             return d;
         }()},
        {"levelMax negative",
         [&] {
             Value d = withMedals(freshMedals());
             d.set("levelMax", -2);
             return d;
         }()},
        {"levelMax NaN",
         [&] {
             Value d = withMedals(freshMedals());
             d.set("levelMax", std::numeric_limits<double>::quiet_NaN());
             return d;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& old : filesMatching(".malformed-"))
            fs::remove(old);
        Value data = c.data;
        data.set("loadAble", true);
        data.set("rated", false);
        data.set("highScore", 500.0);
        data.set("highLevel", 2.0);
        writeRecord(data);
        const std::string before = readFile(record());

        Main& main = restart();
        EXPECT_EQ(main.levelMax, 0);
        EXPECT_EQ(main.medalData, std::vector<Main::MedalTriple>(15));
        const Value stored = reread();
        EXPECT_TRUE(stored.get("levelMax").strictEquals(0));
        EXPECT_TRUE(stored.get("medalData").deepEquals(freshMedals()));
        EXPECT_TRUE(stored.get("rated").strictEquals(false));
        EXPECT_TRUE(stored.get("highScore").strictEquals(500.0));
        EXPECT_TRUE(stored.get("highLevel").strictEquals(2.0));
        const auto copies = filesMatching(".malformed-");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].parent_path(), dir_);
        EXPECT_EQ(readFile(copies[0]), before);
        // The level select still opens on the repaired progress.
        main.initLevelSelect();
        EXPECT_EQ(only<LEVELSELECT>()->levelButtons()[0]->currentFrame(), 2);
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
