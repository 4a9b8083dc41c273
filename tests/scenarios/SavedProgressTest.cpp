/*
 * Runs the real game against damaged, locked, shared or unwritable prefs.sqlite3 stores and checks
 * that saved progress is neither lost nor replaced. The tests prepare a data folder inside a
 * temporary one, let the game play for a fixed time or up to a scene, and then compare the printed
 * output, the JSON written for --state, and the rows or bytes of the store. Cases about file
 * permissions go through playAsPlayer, because root is not bound by file modes.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <future>
#include <thread>

#include "scenarios/RunGame.h"
#include "support/Sql.h"

using scenario::runGame;
using scenario::TempDir;
using testsupport::runSql;

namespace {

namespace fs = std::filesystem;

// Level 3 of round 1 with 1500 to spend: what must never silently turn into a fresh start.
void seedProgress(const fs::path& data) {
    fs::create_directories(data);
    runSql(data / "prefs.sqlite3",
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
           "INSERT INTO prefs VALUES('Level','int',3),('Money','int',1500),('Round','int',1);");
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Searching on from one character past each match also counts overlapping ones: "aa" occurs twice
// in "aaa".
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Takes a file name holding "corrupt" as the sign that a store was set aside; looks only at the
// top level of the folder.
bool nothingMovedAside(const fs::path& data) {
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().find("corrupt") != std::string::npos) return false;
    return true;
}

// Turns the table into one JSON object shaped like the state file's "prefs", so that the two can
// be compared. If the query cannot be prepared, the statement stays null and the object comes back
// empty.
engine::Json storeRows(const fs::path& file) {
    engine::Json out = engine::Json::object();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The type column decides: "int" rows become JSON integers and the others strings, so 3
        // compares equal to 3 and not to "3".
        if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))) == "int") out[key] = sqlite3_column_int64(s, 2);
        else out[key] = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
    }
    // The statement must go first, as sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// True once some process holds the store's folder lock.
bool folderLockHeld(const fs::path& data) {
    // No lock file yet means that no copy has got as far as locking, so this is false and not an
    // error.
    const int fd = ::open((data / "prefs.sqlite3.lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Asks without waiting, so a refusal means someone else holds the lock. If it is granted
    // instead, closing the descriptor gives it straight back.
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// The seeded progress as a crash in the middle of a save leaves it: the file with the
// save's first pages written, and the journal that rolls them back.
void seedInterruptedSave(const fs::path& data, const fs::path& scratch) {
    // Built in a scratch folder, because the connection has to stay open in mid-transaction while
    // the files are copied.
    seedProgress(scratch);
    sqlite3* db = nullptr;
    sqlite3_open((scratch / "prefs.sqlite3").c_str(), &db);
    // A one-page cache writes the save's pages to the file before it commits.
    sqlite3_exec(db,
                 "PRAGMA cache_size=1; BEGIN; UPDATE prefs SET value=1 WHERE key='Level'; CREATE TABLE filler(x);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                 " INSERT INTO filler SELECT randomblob(1000) FROM n;",
                 nullptr, nullptr, nullptr);
    // The 200 blobs of 1000 bytes, some 200,000 bytes, overflow the one-page cache, so changed
    // pages are already in the file and the old ones in the journal. Copying must come before the
    // transaction ends, since ending it removes the journal.
    fs::create_directories(data);
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-journal"}) fs::copy_file(scratch / name, data / name);
    // Rolls back only the scratch original; the copies in `data` keep the half-written state.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// 25 s of the demo bot as a player whom file permissions bind; the state goes to `out`.
scenario::Run playAsPlayer(const fs::path& data, const fs::path& out) {
    fs::create_directories(out);
    // A new folder's mode is cut by the umask, and the game running as nobody must be able to
    // write s.json here.
    chmod(out.c_str(), 0777);
    scenario::Limits asPlayer;
    asPlayer.unprivileged = true;
    return runGame({"--headless", "--data-dir", data.string(), "--autoplay", "--run-for", "25", "--state",
                    (out / "s.json").string()},
                   {}, asPlayer);
}

}  // namespace

TEST(SavedProgress, APlayerRunsTheGameEvenFromAFolderOnlyItsOwnerMayEnter) {
    if (geteuid() != 0) GTEST_SKIP() << "the game runs as another user only when the tests run as root";
    TempDir d;
    // As a checkout made by root in a folder of mode 700 holds its build and content.
    const fs::path hidden = d.path() / "private";
    // The bin and share layout lets contentOf find this content beside this executable.
    fs::create_directories(hidden / "bin");
    fs::create_directories(hidden / "share");
    fs::copy_file(GRABDASH_EXE, hidden / "bin" / "grabdash");
    fs::copy(fs::path(GRABDASH_SOURCE_DIR) / "content", hidden / "share" / "grabdash", fs::copy_options::recursive);
    // Now only the owner, here root, may enter, so nobodyReaches fails for the original and
    // PlayerCopy has to make its copy.
    chmod(hidden.c_str(), 0700);
    const fs::path out = d.path() / "out";
    const char* was = std::getenv("GRABDASH_TEST_EXE");
    // Kept as a string, because the pointer from getenv may not survive the setenv below.
    const std::string before = was ? was : "";
    // playerCopy is keyed by this path, so the run gets a copy of its own and not one made for
    // another test.
    setenv("GRABDASH_TEST_EXE", (hidden / "bin" / "grabdash").c_str(), 1);
    const auto r = playAsPlayer(out / "data", out);
    // Restored before the first ASSERT, which would leave the test at once and let the changed
    // variable reach later tests.
    if (before.empty()) unsetenv("GRABDASH_TEST_EXE");
    else setenv("GRABDASH_TEST_EXE", before.c_str(), 1);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A missing Level reads as 0, so this fails both when nothing was saved and when no level was
    // won.
    EXPECT_GE(scenario::readJson(out / "s.json")["prefs"].value("Level", 0), 2) << "the player won and saved";
}

TEST(SavedProgress, AStoreLockedBySqliteAtStartIsWaitedForHoweverLongNotReplaced) {
    struct Case {
        const char* what;
        int lockedSeconds;
    };
    // Longer than any fixed wait the game might give up after.
    const Case cases[] = {{"a moment", 1}, {"ten seconds", 10}};
    for (const Case& c : cases) {
        TempDir d;
        const fs::path data = d.path() / "data";
        seedProgress(data);
        sqlite3* shell = nullptr;
        ASSERT_EQ(sqlite3_open((data / "prefs.sqlite3").c_str(), &shell), SQLITE_OK);
        // An exclusive transaction in SQLite's rollback-journal mode keeps other connections from
        // reading as well as writing, so the game cannot even load its progress until the commit.
        ASSERT_EQ(sqlite3_exec(shell, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Commits from another thread because runGame returns only when the game has ended, and
        // the game is waiting for this commit.
        std::thread letGo([shell, &c] {
            std::this_thread::sleep_for(std::chrono::seconds(c.lockedSeconds));
            sqlite3_exec(shell, "COMMIT", nullptr, nullptr, nullptr);
        });
        const auto r = runGame({"--headless", "--data-dir", data.string(), "--until-scene", "Level_3", "--run-for",
                                "120", "--state", d.str("s.json")});
        // Joined before the ASSERT: leaving the scope with a joinable thread would terminate the
        // whole test program. The connection is closed only after that, as the thread still uses
        // it.
        letGo.join();
        sqlite3_close(shell);
        ASSERT_EQ(r.exitCode, 0) << c.what << "\n" << r.output;
        const auto state = scenario::readJson(d.path() / "s.json");
        EXPECT_EQ(state["scene"], "Level_3") << c.what << ": the saved level, never Level_1\n" << r.output;
        EXPECT_EQ(state["game"]["currentLevel"], 3) << c.what;
        EXPECT_EQ(state["game"]["currentMoney"], 1500) << c.what;
        EXPECT_EQ(state["game"]["currentRound"], 1) << c.what;
        EXPECT_EQ(occurrences(r.output, "without saving"), 0) << c.what << "\n" << r.output;
        EXPECT_TRUE(nothingMovedAside(data)) << c.what << "\n" << r.output;
        const auto rows = storeRows(data / "prefs.sqlite3");
        EXPECT_EQ(rows["Level"], 3) << c.what;
        EXPECT_EQ(rows["Money"], 1500) << c.what;
        // seedProgress writes only Level, Money and Round, so a ListSkins row can come only from
        // the game's own save.
        EXPECT_TRUE(rows.contains("ListSkins")) << c.what << ": the store is written once free";
    }
}

TEST(SavedProgress, TwoCopiesOnOneDataFolderLeaveTheFirstCopysProgress) {
    TempDir d;
    const fs::path data = d.path() / "data";
    // runGame blocks until its game ends, so the first copy runs on another thread while this one
    // starts the second.
    auto first = std::async(std::launch::async, [&] {
        return runGame({"--headless", "--data-dir", data.string(), "--autoplay", "--run-for", "30", "--state",
                        d.str("first.json")});
    });
    // Waits up to 200 x 25 ms = 5 s for the lock, so that the copy started first is also the one
    // that owns the folder.
    for (int i = 0; i < 200 && !folderLockHeld(data); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The second copy plays longer from the same start, so it would save last.
    const auto second = runGame({"--headless", "--data-dir", data.string(), "--autoplay", "--run-for", "45",
                                 "--seed", "9", "--state", d.str("second.json")});
    const auto firstRun = first.get();
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(occurrences(firstRun.output, "another copy of the game"), 0) << firstRun.output;
    // Only the copy that came late reports the clash, once and with the folder's path.
    EXPECT_EQ(occurrences(second.output, "another copy of the game is using " + data.string()), 1) << second.output;
    const auto firstState = scenario::readJson(d.path() / "first.json");
    EXPECT_GE(firstState["prefs"].value("Level", 0), 2) << "the first copy won a level";
    // Compared without regard to member order.
    EXPECT_EQ(nlohmann::json::parse(storeRows(data / "prefs.sqlite3").dump()),
              nlohmann::json::parse(firstState["prefs"].dump()))
        << "the store holds the first copy's progress";
    EXPECT_TRUE(nothingMovedAside(data));
}

TEST(SavedProgress, AReadOnlyFolderOrStoreFilePlaysOnAndSaysSoOnce) {
    if (const std::string why = scenario::whyNoUnprivilegedRun(); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* what;
        mode_t folderMode, fileMode;
    };
    // In the first case the file is writable, but SQLite cannot create its journal in a 0555
    // folder; in the second the folder is open and the file itself refuses writes.
    const Case cases[] = {{"read-only folder", 0555, 0666}, {"read-only store file", 0777, 0444}};
    for (const Case& c : cases) {
        TempDir d;
        const fs::path data = d.path() / "data", out = d.path() / "out";
        seedProgress(data);
        chmod((data / "prefs.sqlite3").c_str(), c.fileMode);
        chmod(data.c_str(), c.folderMode);
        // Taken after seeding and before the game starts, so any byte the game writes shows up in
        // the comparison below.
        const std::string before = bytesOf(data / "prefs.sqlite3");
        const auto r = playAsPlayer(data, out);
        // Removing files needs write permission on their folder, so it is given back before any
        // check can cut the case short.
        chmod(data.c_str(), 0755);
        EXPECT_EQ(r.exitCode, 0) << c.what << ": " << r.output;
        // A failed run may have left no state file to read; going on to the next case still tests
        // the other permission.
        if (r.exitCode != 0) continue;
        EXPECT_EQ(occurrences(r.output, "playing on without saving"), 1) << c.what << ": " << r.output;
        // Whatever the words, the store is named once: not again at every save.
        EXPECT_EQ(occurrences(r.output, (data / "prefs.sqlite3").string()), 1) << c.what << ": " << r.output;
        const auto state = scenario::readJson(out / "s.json");
        EXPECT_GT(state["game"]["currentLevel"].get<int>(), 3) << c.what << ": levels were won, in memory";
        EXPECT_GT(state["game"]["currentMoney"].get<int>(), 1500) << c.what;
        EXPECT_EQ(bytesOf(data / "prefs.sqlite3"), before) << c.what << ": the store is left as it was";
    }
}

TEST(SavedProgress, AStoreThisPlayerCannotReadAsItStandsIsLeftAloneNotReplaced) {
    if (const std::string why = scenario::whyNoUnprivilegedRun(); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* what;
        mode_t fileMode, journalMode;
    };
    // SQLite must roll back a leftover journal before it reads, which takes write access to both
    // files. The first case denies that on the store and the third on the journal, which others
    // may read but not write; the second denies even opening the store.
    const Case cases[] = {{"an interrupted save in a read-only file", 0444, 0666},
                          {"a file the player may not read", 0, 0666},
                          {"another user's journal of an interrupted save", 0666, 0644}};
    for (const Case& c : cases) {
        TempDir d;
        const fs::path data = d.path() / "data", out = d.path() / "out";
        seedInterruptedSave(data, d.path() / "scratch");
        ASSERT_TRUE(fs::exists(data / "prefs.sqlite3-journal"));
        // The folder is open to everyone, so only the modes of the two files stand in the player's
        // way.
        chmod(data.c_str(), 0777);
        chmod((data / "prefs.sqlite3").c_str(), c.fileMode);
        chmod((data / "prefs.sqlite3-journal").c_str(), c.journalMode);
        const std::string before = bytesOf(data / "prefs.sqlite3");
        auto r = playAsPlayer(data, out);
        ASSERT_EQ(r.exitCode, 0) << c.what << ": " << r.output;
        EXPECT_EQ(occurrences(r.output, "playing on without saving"), 1) << c.what << ": " << r.output;
        EXPECT_TRUE(nothingMovedAside(data)) << c.what << ": " << r.output;
        EXPECT_EQ(bytesOf(data / "prefs.sqlite3"), before) << c.what << ": the store is left as it was";

        // Once the player may write it again, the save is rolled back: nothing was lost.
        for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-journal"}) chmod((data / name).c_str(), 0666);
        r = playAsPlayer(data, out);
        ASSERT_EQ(r.exitCode, 0) << c.what << ": " << r.output;
        const auto rows = storeRows(data / "prefs.sqlite3");
        // The seed held 1500 and winning adds to it, so less would mean that the game had started
        // afresh; a missing row reads as 0 and fails too.
        EXPECT_GE(rows.value("Money", 0), 1500) << c.what << ": " << r.output;
        EXPECT_GE(rows.value("Round", 0), 1) << c.what;
        EXPECT_TRUE(nothingMovedAside(data)) << c.what;
    }
}

TEST(SavedProgress, ADataFolderThatCannotBeMadePlaysOnAndSaysSoOnce) {
    if (const std::string why = scenario::whyNoUnprivilegedRun(); !why.empty()) GTEST_SKIP() << why;
    TempDir d;
    // The data folder lies below one of mode 0555, so the game cannot create it and has no place
    // at all for a store.
    const fs::path locked = d.path() / "locked", data = locked / "grabdash", out = d.path() / "out";
    fs::create_directories(locked);
    chmod(locked.c_str(), 0555);
    const auto r = playAsPlayer(data, out);
    // Made writable again before the ASSERT, so that the folder can be removed even if the run
    // failed.
    chmod(locked.c_str(), 0755);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(occurrences(r.output, "playing on without saving"), 1) << r.output;
    EXPECT_GT(scenario::readJson(out / "s.json")["game"]["currentLevel"].get<int>(), 1) << "levels were won, in memory";
    EXPECT_FALSE(fs::exists(data));
}

TEST(SavedProgress, AWinWithTheMostMoneyKeepsTheMost) {
    TempDir d;
    const fs::path data = d.path() / "data";
    fs::create_directories(data);
    // Both amounts start at 2147483647, the largest 32-bit int, so adding any reward would
    // overflow. There is no Level row, so the Level of at least 2 checked below has to come from a
    // win.
    runSql(data / "prefs.sqlite3",
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
           "INSERT INTO prefs VALUES('Money','int',2147483647),('CurrentMoneyLevel','int',2147483647);");
    const auto r = runGame({"--headless", "--data-dir", data.string(), "--autoplay", "--run-for", "25", "--state",
                            d.str("s.json")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto state = scenario::readJson(d.path() / "s.json");
    EXPECT_GE(state["prefs"].value("Level", 0), 2) << "a level was won";
    EXPECT_EQ(state["prefs"]["Money"], 2147483647) << "no wrap round to a debt";
    // 2147483647 / 5 is 429496729 in whole numbers: five times that is 2147483645, which fits,
    // while five times 429496730 is 2147483650, which does not.
    EXPECT_EQ(state["prefs"]["CurrentMoneyLevel"], INT_MAX / 5) << "the most whose five-fold reward fits";
}
