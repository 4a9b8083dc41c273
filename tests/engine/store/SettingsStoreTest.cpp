/*
 * Checks a key-value store that keeps typed settings in memory and commits them to prefs.sqlite3
 * when flushed. Reads see pending writes at once; the file sees them only after flush, and reopen
 * throws away what was not flushed. The tests look at the file through connections of their own,
 * so they see only what was committed. The rest covers trouble: a damaged file is renamed and
 * replaced, a locked one is waited for, a second store on the same folder only reads, and a full
 * disk leaves the saved rows as they were.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <fstream>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "support/ForeignLock.h"
#include "support/LogLines.h"
#include "support/Sql.h"
#include "support/TempDir.h"
#include "support/EngineWorld.h"

using engine::SettingsStore;
using engine::World;
using testsupport::ForeignLock;
using testsupport::linesWith;
using testsupport::runSql;
using testsupport::TempDir;

namespace {

// 2026-12-23 00:45:00 UTC, for the dated name of a moved-aside file.
std::chrono::system_clock::time_point fixedNow() {
    // Passed to the store as its clock, which makes the name predictable: 1797986700 s gives
    // 20261223-004500.
    return std::chrono::system_clock::time_point(std::chrono::seconds(1797986700));
}

// key|type|value rows of the file, in key order, as the sqlite3 shell would list them.
std::string rowsOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "<cannot open>";
    sqlite3_stmt* s = nullptr;
    // typeof shows how SQLite holds the value, which can differ from the type column, as in
    // "Level|int|text|four".
    sqlite3_prepare_v2(db, "SELECT key, type, typeof(value), value FROM prefs ORDER BY key", -1, &s, nullptr);
    // A failed prepare leaves s null, so a file without a prefs table gives an empty string.
    while (s && sqlite3_step(s) == SQLITE_ROW)
        for (int i = 0; i < 4; ++i) out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, i))) + (i < 3 ? "|" : "\n");
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(SettingsStore, FlushCommitsTypedRowsThatSurviveReopen) {
    TempDir dir;
    World world;
    SettingsStore store(world, dir.path());
    store.setInt("Money", 250);
    store.setString("ListSkins", "{\"data\":[]}");
    EXPECT_EQ(store.getInt("Money", 0), 250) << "reads see unflushed writes";
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(rowsOf(dir / "prefs.sqlite3"), "ListSkins|string|text|{\"data\":[]}\nMoney|int|integer|250\n");

    // Reopening reads the file again, so these values come from the commit, not from memory.
    ASSERT_TRUE(store.reopen());
    EXPECT_EQ(store.getInt("Money", 0), 250);
    EXPECT_EQ(store.getString("ListSkins", ""), "{\"data\":[]}");
    EXPECT_FALSE(store.hasKey("Level"));
    EXPECT_EQ(store.getInt("Level", 1), 1);
}

TEST(SettingsStore, UnflushedWritesAreLostOnReopen) {
    TempDir dir;
    World world;
    SettingsStore store(world, dir.path());
    store.setInt("Level", 3);
    store.setInt("Round", 1);
    store.flush();
    // Three kinds of pending change, each undone by the reopen: the changed Level goes back to 3,
    // the deleted Round returns as 1, and the new Rated disappears.
    store.setInt("Level", 4);
    store.deleteKey("Round");
    store.setString("Rated", "yes");
    EXPECT_FALSE(store.hasKey("Round"));
    store.reopen();
    EXPECT_EQ(store.getInt("Level", 0), 3);
    EXPECT_EQ(store.getInt("Round", 0), 1);
    EXPECT_FALSE(store.hasKey("Rated"));
}

TEST(SettingsStore, DeletesReachTheFileOnlyWithAFlush) {
    TempDir dir;
    World world;
    SettingsStore store(world, dir.path());
    store.setInt("A", 1);
    store.setInt("B", 2);
    store.flush();
    store.deleteKey("A");
    store.flush();
    EXPECT_EQ(rowsOf(dir / "prefs.sqlite3"), "B|int|integer|2\n");

    // The pending wipe has to take effect before later writes at the flush, or C would go with B.
    store.deleteAll();
    store.setInt("C", 3);  // a write after deleteAll survives it
    EXPECT_FALSE(store.hasKey("B"));
    store.flush();
    EXPECT_EQ(rowsOf(dir / "prefs.sqlite3"), "C|int|integer|3\n");
}

TEST(SettingsStore, AKeyOfTheOtherTypeReadsAsAbsent) {
    World world;
    SettingsStore store(world);  // memory only
    // The stored type decides: reading the string as an int gives the caller's default 7, although
    // the key exists. Writing an int changes the type, and then it is the string read that falls
    // back.
    store.setString("Mute", "1");
    EXPECT_EQ(store.getInt("Mute", 7), 7);
    EXPECT_TRUE(store.hasKey("Mute"));
    store.setInt("Mute", 1);
    EXPECT_EQ(store.getInt("Mute", 7), 1);
    EXPECT_EQ(store.getString("Mute", "none"), "none");
}

TEST(SettingsStore, ReadsRowsSeededByTheShell) {
    TempDir dir;
    // The value column has no declared type, so SQLite converts nothing on insert: '2' stays text
    // under 'int' and 120 stays an integer under 'string'.
    runSql(dir / "prefs.sqlite3",
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
           "INSERT INTO prefs VALUES('Level','int',4),('Round','int','2'),('Rated','string','yes'),"
           "('Money','string',120);");
    World world;
    SettingsStore store(world, dir.path());
    EXPECT_EQ(store.getInt("Level", 1), 4);
    EXPECT_EQ(store.getInt("Round", 0), 2) << "an integer written as text under 'int'";
    EXPECT_EQ(store.getString("Rated", ""), "yes");
    EXPECT_EQ(store.getString("Money", ""), "120") << "the row's type decides, not the SQLite value";
}

TEST(SettingsStore, UnreadableRowsAreLoggedAndLeftInTheFile) {
    TempDir dir;
    runSql(dir / "prefs.sqlite3",
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
           "INSERT INTO prefs VALUES('Speed','float',1.5),('Level','int','four'),('Money','int',10);");
    engine::LogCapture log;
    World world;
    SettingsStore store(world, dir.path());
    EXPECT_TRUE(linesWith(log, "\"Speed\" has type 'float'"));
    EXPECT_TRUE(linesWith(log, "\"Level\" has type 'int' but its value is not an integer"));
    EXPECT_FALSE(store.hasKey("Speed"));
    EXPECT_EQ(store.getInt("Level", 1), 1);
    // Only changed keys are written, so the two rows the store could not read survive the flush as
    // they were.
    store.setInt("Money", 20);
    store.flush();
    EXPECT_EQ(rowsOf(dir / "prefs.sqlite3"), "Level|int|text|four\nMoney|int|integer|20\nSpeed|float|real|1.5\n");
}

TEST(SettingsStore, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
    };
    // The first file is no database at all; the second is a sound one whose prefs table lacks the
    // key, type and value columns, so the fault shows only when that table is looked at.
    const Case cases[] = {
        {"garbage bytes",
         [](const std::filesystem::path& f) { std::ofstream(f, std::ios::binary) << std::string(3000, '\x7f') << "not a db"; }},
        {"a prefs table of another shape",
         [](const std::filesystem::path& f) { runSql(f, "CREATE TABLE prefs(name TEXT, number INT); INSERT INTO prefs VALUES('Money', 5);"); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto file = dir / "prefs.sqlite3";
        c.spoil(file);
        // Taken before the store opens the file, because opening is what renames it.
        const std::string before = readFile(file);
        engine::LogCapture log;
        World world;
        SettingsStore store(world, dir.path(), fixedNow);
        const auto aside = dir / "prefs.sqlite3.corrupt-20261223-004500";
        EXPECT_TRUE(store.isOpen()) << c.what;
        EXPECT_EQ(store.lastMovedAside(), aside) << c.what;
        EXPECT_EQ(readFile(aside), before) << c.what << ": the old file is kept byte for byte";
        EXPECT_EQ(linesWith(log, "moved it to " + aside.string()), 1) << c.what;
        EXPECT_TRUE(store.keys().empty()) << c.what;
        store.setInt("Money", 5);
        EXPECT_TRUE(store.flush()) << c.what;
        EXPECT_EQ(rowsOf(file), "Money|int|integer|5\n") << c.what;
    }
}

TEST(SettingsStore, ASecondBadFileTheSameSecondGetsItsOwnName) {
    TempDir dir;
    World world;
    // The store ends with each pass, and the next pass overwrites the fresh file it left. With the
    // clock fixed both renames want the same name, so the second needs -1 to leave the first in
    // place.
    for (int i = 0; i < 2; ++i) {
        std::ofstream(dir / "prefs.sqlite3", std::ios::binary) << "garbage " << i << std::string(2000, 'x');
        SettingsStore store(world, dir.path(), fixedNow);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3.corrupt-20261223-004500"));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3.corrupt-20261223-004500-1"));
}

TEST(SettingsStore, MakesItsDataFolder) {
    TempDir dir;
    World world;
    // Neither a nor b exists yet, so the missing parent has to be made too.
    SettingsStore store(world, dir / "a/b");
    store.setInt("Level", 2);
    store.flush();
    EXPECT_EQ(rowsOf(dir / "a/b/prefs.sqlite3"), "Level|int|integer|2\n");
}

TEST(SettingsStore, StateDumpListsEveryKey) {
    TempDir dir;
    testsupport::EngineWorld world;
    auto& store = world.system<SettingsStore>();
    store.open(dir.path());
    store.setInt("Money", 0);
    store.setString("ListSkins", "{\"data\":[]}");
    const engine::Json state = world.dumpState();
    // The JSON text stays one quoted string and is not nested; Money is listed although it is 0.
    EXPECT_EQ(state["prefs"].dump(), R"({"ListSkins":"{\"data\":[]}","Money":0})");
}

TEST(SettingsStore, InstallingAStoreReplacesTheInstalledOne) {
    TempDir dir;
    testsupport::EngineWorld world;
    world.system<SettingsStore>().setInt("Early", 1);
    world.installSystem(std::make_unique<SettingsStore>(world, dir.path()));
    // A frame runs after the swap, so the world has to work with the new store before it is
    // checked.
    world.frame(1.0 / 60);
    EXPECT_FALSE(world.system<SettingsStore>().hasKey("Early"));
    EXPECT_EQ(world.system<SettingsStore>().dataDir(), dir.path());
    EXPECT_EQ(world.dumpState()["prefs"].dump(), "{}");
}

TEST(SettingsStore, OnFlushedRunsOnlyAfterACommitThatReachedTheFile) {
    TempDir dir;
    World world;
    SettingsStore store(world, dir.path());
    std::vector<std::string> seen;  // the file's rows each time the hook runs
    // rowsOf opens its own connection, so the hook sees the new rows only if the commit is
    // complete when it runs.
    store.onFlushed = [&] { seen.push_back(rowsOf(dir / "prefs.sqlite3")); };

    store.flush();
    EXPECT_TRUE(seen.empty()) << "nothing pending, nothing committed";
    store.setInt("Level", 2);
    store.flush();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "Level|int|integer|2\n") << "the hook sees the committed rows";

    // Another connection holds the file: the flush fails and the hook stays silent.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, without any write, and holds it until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("Level", 3);
    {
        engine::LogCapture log;
        EXPECT_FALSE(store.flush());
    }
    EXPECT_EQ(seen.size(), 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The failed flush kept Level 3 pending, so it is saved now without being set again.
    EXPECT_TRUE(store.flush());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "Level|int|integer|3\n");

    World memoryWorld;
    SettingsStore memoryOnly(memoryWorld);
    bool ran = false;
    memoryOnly.onFlushed = [&] { ran = true; };
    memoryOnly.setInt("Level", 2);
    {
        engine::LogCapture log;
        memoryOnly.flush();
    }
    EXPECT_FALSE(ran) << "a store with no file has nothing to copy";
}

namespace {

// Where a test expects one of these values, the default it passes is a different one, so a default
// cannot pass for saved progress.
void seedProgress(const std::filesystem::path& dir) {
    runSql(dir / "prefs.sqlite3",
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
           "INSERT INTO prefs VALUES('Level','int',3),('Money','int',1500),('Round','int',1);");
}

// Saved progress that another program holds locked while a store opens it.
struct LockedAtOpen {
    TempDir dir;
    // Optional, because the lock can be taken only after the constructor has made the file.
    std::optional<ForeignLock> lock;
    engine::LogCapture log;
    World world;
    SettingsStore store{world};

    LockedAtOpen() {
        seedProgress(dir.path());
        lock.emplace(dir / "prefs.sqlite3");
        EXPECT_TRUE(lock->locked());
        store.setBusyWait(std::chrono::milliseconds(200), std::chrono::milliseconds(20));
        // open succeeds even though the file is held; waitingForFile tells that nothing has been
        // read yet.
        EXPECT_TRUE(store.open(dir.path()));
        EXPECT_TRUE(store.waitingForFile());
    }
};

bool nothingMovedAside(const std::filesystem::path& dir) {
    // Looks at file names only, so the folder's own name cannot count.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find("corrupt") != std::string::npos) return false;
    return true;
}

}  // namespace

TEST(SettingsStore, ABusyStoreIsWaitedForAndReadOnceFreeWithWhatWasWrittenMeanwhileOnTop) {
    LockedAtOpen locked;
    auto& [dir, lock, log, world, store] = locked;
    EXPECT_FALSE(store.canSave());
    EXPECT_FALSE(store.hasKey("Level")) << "nothing is read while it is locked";
    // Written while the saved rows are still unread: NewPlay is new to the file, Level is 3 there.
    // Both have to be laid over the rows once these are read.
    store.setInt("NewPlay", 1);
    store.setInt("Level", 1);
    EXPECT_FALSE(store.flush()) << "kept for when the file is free";
    EXPECT_FALSE(store.tryAgain());
    store.endFrame();
    EXPECT_TRUE(store.waitingForFile());

    lock->release();
    // endFrame is where the store tries the file again; one call after the release is enough to
    // read it.
    store.endFrame();
    EXPECT_FALSE(store.waitingForFile());
    EXPECT_EQ(store.getInt("Money", 0), 1500) << "the saved progress, not the defaults";
    EXPECT_EQ(store.getInt("Round", 0), 1);
    EXPECT_EQ(store.getInt("NewPlay", 0), 1);
    // The file's 3, which is also the default passed here, must lose to the 1 written meanwhile.
    EXPECT_EQ(store.getInt("Level", 3), 1) << "a write made while waiting is the latest";
    EXPECT_TRUE(store.canSave());
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(rowsOf(dir / "prefs.sqlite3"),
              "Level|int|integer|1\nMoney|int|integer|1500\nNewPlay|int|integer|1\nRound|int|integer|1\n");
    EXPECT_EQ(linesWith(log, "is locked by another program"), 1) << "said once";
    EXPECT_EQ(linesWith(log, "is free again"), 1);
    EXPECT_EQ(linesWith(log, "without saving"), 0);
    EXPECT_TRUE(nothingMovedAside(dir.path()));
}

TEST(SettingsStore, ABusyStoreIsWaitedForAsLongAsItIsHeldAndNeverMovedAside) {
    struct Case {
        const char* what;
        bool secondCopy;  // another store holds the folder: this one only reads
    };
    for (const Case c : {Case{"one copy", false}, Case{"a second copy", true}}) {
        TempDir dir;
        seedProgress(dir.path());
        World world;
        std::optional<SettingsStore> first;
        // Opened before the lock is taken, so the first store holds the folder and the one under
        // test must both wait and stay read-only.
        if (c.secondCopy) first.emplace(world, dir.path());
        ForeignLock lock(dir / "prefs.sqlite3");
        ASSERT_TRUE(lock.locked());
        lock.releaseAfter(std::chrono::milliseconds(1500));
        engine::LogCapture log;
        SettingsStore store(world);
        store.setBusyWait(std::chrono::milliseconds(200), std::chrono::milliseconds(20));
        store.open(dir.path());
        // Counting starts after open, which may use up part of the 1500 ms hold, so only 1000 ms
        // are asked for. Passing that in at most 1000 calls means endFrame has to pause, not just
        // poll.
        const auto since = std::chrono::steady_clock::now();
        int frames = 0;
        for (; store.waitingForFile() && frames < 1000; ++frames) store.endFrame();
        EXPECT_FALSE(store.waitingForFile()) << c.what;
        EXPECT_GT(std::chrono::steady_clock::now() - since, std::chrono::milliseconds(1000)) << c.what;
        EXPECT_EQ(store.getInt("Level", 1), 3) << c.what;
        EXPECT_EQ(store.getInt("Money", 0), 1500) << c.what;
        EXPECT_EQ(store.canSave(), !c.secondCopy) << c.what;
        EXPECT_EQ(linesWith(log, "another copy of the game is using"), c.secondCopy ? 1 : 0) << c.what;
        EXPECT_TRUE(nothingMovedAside(dir.path())) << c.what;
    }
}

TEST(SettingsStore, GivingUpTheWaitPlaysOnWithoutSavingAndLeavesTheFileAlone) {
    LockedAtOpen locked;
    auto& [dir, lock, log, world, store] = locked;
    store.stopWaiting();
    EXPECT_FALSE(store.waitingForFile());
    EXPECT_FALSE(store.canSave());
    EXPECT_EQ(linesWith(log, "the player chose not to wait"), 1);
    store.setInt("Level", 2);
    EXPECT_FALSE(store.flush());
    // Giving up is final: with the file free again, the next endFrame must neither read it nor
    // make saving possible.
    lock->release();
    store.endFrame();
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(linesWith(log, "without saving"), 1) << "said once";
    EXPECT_EQ(store.getInt("Level", 1), 2) << "the game still sees its changes";
    EXPECT_FALSE(store.hasKey("Money")) << "and never reads the file once it gave up";
    // Another copy of the game may now take the folder and save.
    World other;
    // canSave is true here while the first store still exists, so giving up must also have let go
    // of the folder.
    SettingsStore next(other, dir.path());
    EXPECT_TRUE(next.canSave());
    EXPECT_TRUE(nothingMovedAside(dir.path()));
    // Level stays 3 in the file; the 2 lives only in the memory of the store that gave up.
    EXPECT_EQ(rowsOf(dir / "prefs.sqlite3"), "Level|int|integer|3\nMoney|int|integer|1500\nRound|int|integer|1\n");
}

TEST(SettingsStore, ASecondStoreOnTheSameFolderReadsButNeverWrites) {
    TempDir dir;
    World world;
    SettingsStore first(world, dir.path());
    first.setInt("Level", 4);
    first.flush();

    engine::LogCapture log;
    SettingsStore second(world, dir.path());
    EXPECT_EQ(second.getInt("Level", 1), 4) << "the second copy still sees the progress";
    EXPECT_FALSE(second.canSave());
    EXPECT_EQ(linesWith(log, "another copy of the game is using " + dir.path().string()), 1);
    second.setInt("Level", 1);
    // This flush must leave no trace: the file still shows Level 4 below, not 1.
    second.flush();

    first.setInt("Money", 900);
    EXPECT_TRUE(first.flush());
    EXPECT_EQ(rowsOf(dir / "prefs.sqlite3"), "Level|int|integer|4\nMoney|int|integer|900\n");

    // second is still open at this point, so a store that only reads does not hold the folder.
    first.close();
    SettingsStore later(world, dir.path());
    EXPECT_TRUE(later.canSave()) << "the folder is free once the first copy has gone";
}

TEST(SettingsStore, AValueTheGameCannotReadIsKeptAsideBeforeItIsReplaced) {
    TempDir dir;
    // Five ways to be unreadable: a string where an int is asked for, text under 'int', 5000000000
    // above the int limit of 2147483647, a type the store does not know, and an int where a string
    // is asked for.
    runSql(dir / "prefs.sqlite3",
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
           "INSERT INTO prefs VALUES('Money','string','1500'),('Level','int','four'),('Round','int',5000000000),"
           "('Speed','float',1.5),('Name','int',7);");
    engine::LogCapture log;
    World world;
    SettingsStore store(world, dir.path());
    EXPECT_EQ(store.getInt("Money", 0), 0);
    EXPECT_EQ(store.getInt("Money", 0), 0);
    EXPECT_EQ(linesWith(log, "\"Money\" holds a string where an int is expected"), 1) << "said once";
    EXPECT_EQ(store.getInt("Round", 0), 0);
    EXPECT_EQ(linesWith(log, "\"Round\" holds 5000000000, beyond a 32-bit int"), 1);
    EXPECT_EQ(store.getString("Name", "?"), "?");

    // Level and Speed were not read through a getter before, so the old value has to be kept by
    // the write itself. The copies are strings whatever the old type was: 1.5 becomes '1.5'.
    for (const char* key : {"Money", "Level", "Round", "Speed"}) store.setInt(key, 1);
    store.setString("Name", "Dado");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(linesWith(log, "kept the unreadable value of \"Money\" under \"Money.corrupt\""), 1);
    EXPECT_EQ(rowsOf(dir / "prefs.sqlite3"),
              "Level|int|integer|1\nLevel.corrupt|string|text|four\n"
              "Money|int|integer|1\nMoney.corrupt|string|text|1500\n"
              "Name|string|text|Dado\nName.corrupt|string|text|7\n"
              "Round|int|integer|1\nRound.corrupt|string|text|5000000000\n"
              "Speed|int|integer|1\nSpeed.corrupt|string|text|1.5\n");

    store.setInt("Money", 2);  // now a value of the game's own: nothing more to keep
    store.flush();
    EXPECT_FALSE(store.hasKey("Money.corrupt-2"));
}

TEST(SettingsStore, AFullDiskKeepsWhatWasSavedAndSaysSoOnce) {
    TempDir dir;
    engine::LogCapture log;
    World world;
    SettingsStore store(world, dir.path());
    store.setInt("Level", 3);
    store.setString("ListSkins", "{\"data\":[]}");
    ASSERT_TRUE(store.flush());
    const std::string saved = rowsOf(dir / "prefs.sqlite3");

    // Files stop growing where they are now, as on a disk with no room left.
    rlimit was{};
    getrlimit(RLIMIT_FSIZE, &was);
    // Ignoring SIGXFSZ turns a write past the limit into a plain error that SQLite can report; by
    // default the signal ends the process.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    // The limit is the file's present size, so overwriting pages still works and growing does not.
    const rlimit full{rlim_t(std::filesystem::file_size(dir / "prefs.sqlite3")), was.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    store.setInt("Level", 4);
    // 200000 characters cannot fit in the space there is, which forces the commit to fail. Level 4
    // goes in the same flush and must not reach the file alone.
    store.setString("ListSkins", std::string(200000, 'x'));
    const bool firstTry = store.flush();
    const bool secondTry = store.flush();
    // Limit and signal handling are process-wide, so they are put back before the checks, one of
    // which has to save again.
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(firstTry);
    EXPECT_FALSE(secondTry);
    EXPECT_EQ(linesWith(log, (dir / "prefs.sqlite3").string()), 1) << "said once, not at every save";
    EXPECT_EQ(linesWith(log, "cannot save to " + (dir / "prefs.sqlite3").string()), 1);
    EXPECT_EQ(store.getInt("Level", 0), 4) << "the game plays on with its changes";
    EXPECT_EQ(rowsOf(dir / "prefs.sqlite3"), saved) << "nothing saved before is lost";

    EXPECT_TRUE(store.flush()) << "room again: the kept changes are saved";
    store.reopen();
    EXPECT_EQ(store.getInt("Level", 0), 4);
    EXPECT_EQ(store.getString("ListSkins", "").size(), 200000u);
}

TEST(SettingsStore, AFullDiskWithNoStoreYetStartsNoneAndMovesNothingAside) {
    // Room for a byte: the new file is made, its first page is not.
    struct Case {
        const char* what;
        bool leftover;  // an empty file of an earlier run that stopped before its table
    };
    const Case cases[] = {{"no file at all", false}, {"an empty file left by an earlier run", true}};
    for (const Case& c : cases) {
        TempDir dir;
        // Creates a file of 0 bytes, which SQLite takes for an empty database, not a damaged one.
        if (c.leftover) std::ofstream(dir / "prefs.sqlite3");
        engine::LogCapture log;
        World world;
        rlimit was{};
        getrlimit(RLIMIT_FSIZE, &was);
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        const rlimit full{1, was.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        std::optional<SettingsStore> store;
        // Built while the limit holds, so that opening itself meets the full disk.
        store.emplace(world, dir.path());
        store->setInt("Level", 2);
        const bool saved = store->flush();
        setrlimit(RLIMIT_FSIZE, &was);
        signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(saved) << c.what;
        EXPECT_EQ(store->getInt("Level", 0), 2) << c.what << ": the game plays on in memory";
        EXPECT_EQ(linesWith(log, "unusable"), 0) << c.what << ": nothing of the player's was broken";
        // Names are collected instead of counted so that a failure prints them.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".corrupt") != std::string::npos) names.push_back(e.path().filename());
        EXPECT_TRUE(names.empty()) << c.what << ": moved aside " << testing::PrintToString(names);
        EXPECT_EQ(linesWith(log, "cannot start a store at " + (dir / "prefs.sqlite3").string()), 1) << c.what;
        // Holds for the leftover case too: the empty file that was there before is removed as
        // well.
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3")) << c.what << ": no empty store is left";
    }
}
