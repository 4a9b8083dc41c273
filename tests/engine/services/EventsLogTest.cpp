/*
 * Writes events through EventsLog and compares the two places they end up: a file with one JSON
 * object per line and a bounded list in memory. When the disk takes no more, the file has to end
 * on a whole line, the failure is logged once, and memory goes on receiving events. In a long
 * session it is the other way round: the file gets every line while memory drops the oldest.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/EventsLog.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

std::string textOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An events log writing to a file of its own.
struct EventsFile {
    // Order matters: file is built from dir and events from world, and destruction runs backwards,
    // so events goes before the folder does.
    testsupport::TempDir dir;
    const std::filesystem::path file = dir.path() / "events.jsonl";
    engine::World world;
    engine::EventsLog events{world};
    EventsFile() { EXPECT_TRUE(events.open(file.string())); }
};

}  // namespace

TEST(EventsLog, ADiskThatStopsTakingLinesEndsTheFileOnAWholeLineAndIsSaidOnce) {
    EventsFile f;
    // The names bind by position, so they must follow the member order of EventsFile.
    auto& [dir, file, world, events] = f;
    events.write("analytics", "Level_Win", engine::Json{{"Level", "0_1"}});
    events.write("ads", "initialize");
    const std::string kept = textOf(file);

    // Room for a few bytes more, so that the next line only half fits, as on a full disk.
    rlimit was{};
    getrlimit(RLIMIT_FSIZE, &was);
    // Past the limit the system sends SIGXFSZ, which ends the process by default; ignored, the
    // write just fails with an error.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    const rlimit full{rlim_t(kept.size() + 10), was.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    engine::LogCapture log;
    world.clock.time = 2.5;
    events.write("analytics", "Level_Lose", engine::Json{{"Level", "0_2"}});
    events.write("ads", "interstitial_show");
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(textOf(file), kept) << "whole lines only";
    EXPECT_EQ(testsupport::linesWith(log, "events: cannot write " + file.string()), 1) << "said once";
    EXPECT_EQ(testsupport::linesWith(log, "from 2.5 s on"), 1);
    EXPECT_FALSE(events.writeFailure().empty());
    EXPECT_FALSE(events.isOpen());
    EXPECT_EQ(events.entries().size(), 4u) << "the game still sees every event";
}

TEST(EventsLog, ALongSessionKeepsOnlyTheLatestLinesInMemoryAndEveryLineInTheFile) {
    EventsFile f;
    auto& [dir, file, world, events] = f;
    const int written = 5000;
    for (int i = 0; i < written; ++i) events.write("analytics", "Level_Win", engine::Json{{"Level", std::to_string(i)}});
    events.close();

    const size_t kept = engine::EventsLog::kKeptInMemory;
    ASSERT_EQ(events.entries().size(), kept) << "memory stays flat";
    // With 5000 events numbered from 0 and the last K kept, the oldest one left is number 5000 -
    // K.
    EXPECT_EQ(events.entries().front()["params"]["Level"], std::to_string(written - int(kept)));
    EXPECT_EQ(events.entries().back()["params"]["Level"], std::to_string(written - 1));
    EXPECT_EQ(events.find("analytics", "Level_Win").size(), kept);
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    EXPECT_EQ(lines, written) << "the file has them all";
}
