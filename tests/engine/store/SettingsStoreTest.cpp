#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "support/TempDir.h"

using engine::SettingsStore;
using engine::World;
using testsupport::TempDir;

namespace {

// 2026-12-23 00:45:00 UTC, for the dated name of a moved-aside file.
std::chrono::system_clock::time_point fixedNow() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1797986700));
}

void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// key|type|value rows of the file, in key order, as the sqlite3 shell would list them.
std::string rowsOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "<cannot open>";
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, typeof(value), value FROM prefs ORDER BY key", -1, &s, nullptr);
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

int linesWith(const engine::LogCapture& log, const std::string& part) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.find(part) != std::string::npos;
    return n;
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

    store.deleteAll();
    store.setInt("C", 3);  // a write after deleteAll survives it
    EXPECT_FALSE(store.hasKey("B"));
    store.flush();
    EXPECT_EQ(rowsOf(dir / "prefs.sqlite3"), "C|int|integer|3\n");
}

TEST(SettingsStore, AKeyOfTheOtherTypeReadsAsAbsent) {
    World world;
    SettingsStore store(world);  // memory only
    store.setString("Mute", "1");
    EXPECT_EQ(store.getInt("Mute", 7), 7);
    EXPECT_TRUE(store.hasKey("Mute"));
    store.setInt("Mute", 1);
    EXPECT_EQ(store.getInt("Mute", 7), 1);
    EXPECT_EQ(store.getString("Mute", "none"), "none");
}

TEST(SettingsStore, ReadsRowsSeededByTheShell) {
    TempDir dir;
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
    store.setInt("Money", 20);
    store.flush();
    EXPECT_EQ(rowsOf(dir / "prefs.sqlite3"), "Level|int|text|four\nMoney|int|integer|20\nSpeed|float|real|1.5\n");
}

TEST(SettingsStore, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
    };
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
    SettingsStore store(world, dir / "a/b");
    store.setInt("Level", 2);
    store.flush();
    EXPECT_EQ(rowsOf(dir / "a/b/prefs.sqlite3"), "Level|int|integer|2\n");
}

TEST(SettingsStore, StateDumpListsEveryKey) {
    TempDir dir;
    World world;
    auto& store = world.system<SettingsStore>();
    store.open(dir.path());
    store.setInt("Money", 0);
    store.setString("ListSkins", "{\"data\":[]}");
    const engine::Json state = world.dumpState();
    EXPECT_EQ(state["prefs"].dump(), R"({"ListSkins":"{\"data\":[]}","Money":0})");
}

TEST(SettingsStore, InstallingAStoreReplacesTheOneMadeOnFirstUse) {
    TempDir dir;
    World world;
    world.system<SettingsStore>().setInt("Early", 1);
    world.installSystem(std::make_unique<SettingsStore>(world, dir.path()));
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
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("Level", 3);
    {
        engine::LogCapture log;
        EXPECT_FALSE(store.flush());
    }
    EXPECT_EQ(seen.size(), 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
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
