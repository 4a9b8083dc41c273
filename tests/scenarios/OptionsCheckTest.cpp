/*
 * Runs the game as a program of its own with faulty options, files and outputs, and judges it by
 * exit code, printed text and the files it leaves. The cases expect code 2 where something is
 * refused at the start, with a single line naming the culprit, and code 1 where a run began but an
 * output was not delivered. Each test works in a TempDir and keeps the data folder inside it, so a
 * folder that should not have been made is noticed. FifoWriter keeps a run that opens a fifo from
 * hanging.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "scenarios/RunGame.h"

using scenario::runGame;
using scenario::TempDir;

namespace {

// Lists files and folders at all depths, relative to dir. Directory iteration has no fixed order,
// so the list is sorted to be comparable with an expected one.
std::vector<std::string> filesIn(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        out.push_back(std::filesystem::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(OptionsCheck, ABadOptionIsRefusedInOneLineBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> args;  // "@" stands for the test's folder
        // Text that the message must contain: mostly the option's name, otherwise the reason. An
        // "@" is replaced here as well.
        const char* names;
    };
    // Several values sit just past an edge: 18446744073709551616 is 2^64, one more than a 64-bit
    // unsigned seed can hold, and the screenshot at 3 s misses a run of 2 s. The name of 300
    // letters exceeds the 255 bytes that common Linux file systems allow.
    const std::vector<Case> cases = {
        {{"--run-for", "nan"}, "--run-for"},
        {{"--run-for", "inf"}, "--run-for"},
        {{"--run-for", "0x10"}, "--run-for"},
        {{"--run-for", "-0"}, "--run-for"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--scene", ""}, "--scene"},
        {{"--until-scene", ""}, "--until-scene"},
        {{"--size", ""}, "--size"},
        {{"--screenshot", "nan:@/a.png"}, "--screenshot"},
        {{"--screenshot", "inf:@/a.png"}, "--screenshot"},
        {{"--screenshot", "0x1:@/a.png"}, "--screenshot"},
        {{"--screenshot", "3:@/a.png"}, "comes after the run ends"},
        {{"--screenshot", "1:@/missing/a.png"}, "@/missing\" does not exist"},
        {{"--screenshot", "1:@/folder"}, "is a folder"},
        {{"--state", "@/missing/state.json"}, "--state"},
        {{"--state", "@/folder"}, "--state"},
        {{"--state", "@/" + std::string(300, 's')}, "File name too long"},
        {{"--audio-out", "@/missing/mix.wav"}, "--audio-out"},
        {{"--events", "@/missing/e.jsonl"}, "--events"},
        {{"--log", "@/missing/log.txt"}, "--log"},
        {{"--data-dir", "@/afile"}, "--data-dir"},
        {{"--data-dir", ""}, "--data-dir"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that the listing at the end shows only what this run left.
        TempDir d;
        std::filesystem::create_directories(d.path() / "folder");
        std::ofstream(d.path() / "afile") << "x";
        auto at = [&](std::string s) {
            for (size_t p; (p = s.find('@')) != std::string::npos;) s.replace(p, 1, d.path().string());
            return s;
        };
        std::vector<std::string> args = {"--headless"};
        for (const auto& a : c.args) args.push_back(at(a));
        // The defaults are added only where the case does not set the option itself, so that its
        // faulty value is the only one given. With the data folder inside d, filesIn would see it
        // if it were made.
        if (c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", d.str("data")});
        if (c.args[0] != "--run-for") args.insert(args.end(), {"--run-for", "2"});
        // Cut to 40 characters so that the name of 300 letters does not flood the failure message.
        const std::string shown = c.args[0] + " " + (c.args.size() > 1 ? c.args[1].substr(0, 40) : "");
        const auto r = runGame(args);
        EXPECT_EQ(r.exitCode, 2) << shown << ": " << r.output;
        // Counting newlines proves that the message is exactly one finished line.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << shown << ": " << r.output;
        EXPECT_NE(r.output.find(at(c.names)), std::string::npos) << shown << ": " << r.output;
        // Only the two entries made above may remain, so even an empty data folder fails the case.
        EXPECT_EQ(filesIn(d.path()), (std::vector<std::string>{"afile", "folder"})) << shown << ": nothing written";
    }
}

TEST(OptionsCheck, AScreenshotPastTheDefaultEndOfAHeadlessRunIsRefused) {
    TempDir d;
    // No --run-for is given, so the default end of 300 s applies, and a screenshot at 400 s lies
    // beyond it.
    const auto r = runGame({"--headless", "--data-dir", d.str("data"), "--screenshot", "400:" + d.str("late.png")});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("--screenshot: \"" + d.str("late.png") + "\" at 400 s comes after the run ends at 300 s"),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(d.path() / "data"));
}

TEST(OptionsCheck, AScreenshotNeverTakenOrNotWrittenFailsTheRun) {
    TempDir d;
    // The run stops on reaching Splash, long before 200 s. The time alone is no reason to refuse
    // the option, so the miss shows only at the end, with code 1 and not 2.
    auto r = runGame({"--headless", "--data-dir", d.str("data"), "--until-scene", "Splash", "--screenshot",
                      "200:" + d.str("never.png")});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("\"" + d.str("never.png") + "\" was not taken"), std::string::npos) << r.output;

    // On Linux /dev/full can be opened, but each write to it fails as on a full disk. So the path
    // looks usable until the picture is written.
    r = runGame({"--headless", "--data-dir", d.str("data"), "--run-for", "1", "--screenshot", "0.5:/dev/full"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--screenshot: \"/dev/full\" could not be written"), std::string::npos) << r.output;
}

TEST(OptionsCheck, AnOutputTheDiskWillNotTakeIsNamed) {
    TempDir d;
    // The same device gives two outcomes in this test: the audio output is refused at the start
    // with code 2, while the events file further down fails the run with code 1.
    auto r = runGame({"--headless", "--data-dir", d.str("data"), "--run-for", "1", "--audio-out", "/dev/full"});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find("--audio-out: /dev/full"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(d.path() / "data" / "prefs.sqlite3")) << "refused before the store opens";

    r = runGame({"--headless", "--data-dir", d.str("data"), "--run-for", "1", "--events", "/dev/full"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--events: \"/dev/full\" could not be written"), std::string::npos) << r.output;
}

TEST(OptionsCheck, ABadInputOrSettingsFileIsRefusedBeforeTheDataFolderIsMade) {
    TempDir d;
    // 1e400 is well-formed JSON but beyond the largest double, about 1.8e308, so the fault lies in
    // the number's range and not in the syntax.
    std::ofstream(d.path() / "in.jsonl") << "{\"t\":1,\"type\":\"down\",\"x\":1e400,\"y\":2}\n";
    std::ofstream(d.path() / "settings.json") << R"({"localServices": {"ads": {"initDelay": 1e400}}})";
    for (const char* option : {"--input", "--settings"}) {
        // The comparison goes through std::string because == on two char pointers would compare
        // addresses.
        const std::string file = d.str(option == std::string("--input") ? "in.jsonl" : "settings.json");
        const auto r = runGame({"--headless", "--data-dir", d.str("data"), "--run-for", "1", option, file});
        EXPECT_EQ(r.exitCode, 2) << option << ": " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << option << ": " << r.output;
        // The path followed by a colon shows that the message points at the file itself and not
        // just at the option.
        EXPECT_NE(r.output.find(file + ":"), std::string::npos) << option << ": " << r.output;
        EXPECT_FALSE(std::filesystem::exists(d.path() / "data")) << option << ": nothing made";
    }
}

namespace {

// Opens a fifo for writing and closes it again as soon as a reader waits on it, so that
// a game that opens it is let go (reading nothing) instead of waiting for ever.
class FifoWriter {
public:
    explicit FifoWriter(std::string path)
        : path_(std::move(path)), thread_([this] {
              while (!stop_) {
                  // With O_NONBLOCK, opening a fifo for writing fails at once while nobody has it
                  // open for reading. The thread can therefore poll and still notice stop_; a
                  // blocking open would leave the destructor waiting in join.
                  const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      ::close(fd);
                      // Set once and never cleared, so a reader that came and went during the run
                      // is still known afterwards.
                      opened_ = true;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~FifoWriter() {
        // The flag has to be set before the join, or the loop would not end. The join is needed
        // too, as destroying a std::thread that is still joinable ends the program.
        stop_ = true;
        thread_.join();
    }
    bool someoneRead() const { return opened_; }

private:
    std::string path_;
    // Atomic because the test's thread and the polling thread both use them.
    std::atomic<bool> stop_{false}, opened_{false};
    // Has to stay the last member: members are initialised in the order of declaration, and the
    // thread starts at once on path_, stop_ and opened_.
    std::thread thread_;
};

}  // namespace

TEST(OptionsCheck, AFileThatIsNoRegularFileOrTooLargeIsRefusedNamingIt) {
    // The way in which the file reaches the game: as an option's value, through an environment
    // variable, or as a link inside a content folder.
    enum class Via { Input, Settings, Environment, Content };
    struct Case {
        const char* what;
        Via via;
        std::string file;  // "@" stands for the test's folder
        const char* problem;
    };
    const Case cases[] = {
        {"a device as the script", Via::Input, "/dev/null", "is not a regular file"},
        {"a fifo as the script", Via::Input, "@/fifo", "is not a regular file"},
        {"a read that fails", Via::Input, "/proc/self/mem", "cannot be read (Input/output error)"},
        {"a script past its limit", Via::Input, "@/65MiB", "is larger than 64 MiB"},
        {"a device as the settings", Via::Settings, "/dev/null", "is not a regular file"},
        {"a fifo as the settings", Via::Settings, "@/fifo", "is not a regular file"},
        {"settings past their limit", Via::Settings, "@/2MiB", "is larger than 1 MiB"},
        {"the environment's settings a device", Via::Environment, "/dev/null", "is not a regular file"},
        {"a content file linked to a device", Via::Content, "/dev/null", "is not a regular file"},
        {"a content file linked to a fifo", Via::Content, "@/fifo", "is not a regular file"},
        {"a content file past its limit", Via::Content, "@/17MiB", "is larger than 16 MiB"},
    };
    const std::filesystem::path shipped = std::filesystem::path(GRABDASH_SOURCE_DIR) / "content";
    for (const Case& c : cases) {
        TempDir d;
        ASSERT_EQ(::mkfifo(d.str("fifo").c_str(), 0600), 0);
        // Sparse: one byte past each limit costs no disk.
        for (const auto& [name, mib] : {std::pair{"2MiB", 2}, {"17MiB", 17}, {"65MiB", 65}}) {
            // The temporary stream creates an empty file and closes it at once, as resize_file
            // needs a file that exists. Each size lies above the limit it tests: "2MiB" becomes 2
            // * 1048576 + 1 = 2097153 bytes against a limit of 1 MiB.
            std::ofstream{d.str(name)};
            std::filesystem::resize_file(d.str(name), uintmax_t(mib) * 1048576 + 1);
        }
        std::string file = c.file;
        // Drops the "@/" in front, so "@/fifo" becomes the path of fifo in the test's folder.
        if (file[0] == '@') file = d.str(file.substr(2));
        // Started before the game, since a game that opened the fifo with no writer about would
        // wait in that open and the test with it.
        FifoWriter writer(d.str("fifo"));
        std::vector<std::string> args = {"--headless", "--data-dir", d.str("data"), "--run-for", "1"};
        std::vector<std::string> env;
        // The name expected in the message. For content it is changed below to the link's path, as
        // that is the name by which the game opens the file.
        std::string named = file;
        switch (c.via) {
            case Via::Input: args.insert(args.end(), {"--input", file}); break;
            case Via::Settings: args.insert(args.end(), {"--settings", file}); break;
            case Via::Environment: env.push_back("GRABDASH_DEPLOYMENT=" + file); break;
            case Via::Content: {
                // The shipped content, its list of scenes a link to the file.
                const std::filesystem::path content = d.path() / "content";
                // Links to the shipped entries, leaving out scenes.json, give a content folder
                // that differs from the real one in that file alone. The shipped folder itself is
                // not touched.
                std::filesystem::create_directory(content);
                for (const auto& e : std::filesystem::directory_iterator(shipped))
                    if (e.path().filename() != "scenes.json")
                        std::filesystem::create_symlink(e.path(), content / e.path().filename());
                std::filesystem::create_symlink(file, content / "scenes.json");
                args.insert(args.end(), {"--content", content.string()});
                named = (content / "scenes.json").string();
                break;
            }
        }
        const auto r = runGame(args, env);
        EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.what << ": " << r.output;
        EXPECT_NE(r.output.find(named + ": "), std::string::npos) << c.what << ": names the file\n" << r.output;
        EXPECT_NE(r.output.find(c.problem), std::string::npos) << c.what << ": " << r.output;
        // A correct message is not enough: the game must tell the kind of file before opening it,
        // or the writer would have met a reader.
        EXPECT_FALSE(writer.someoneRead()) << c.what << ": the fifo is never opened";
        EXPECT_FALSE(std::filesystem::exists(d.path() / "data")) << c.what << ": nothing made";
    }
}

TEST(OptionsCheck, ANameHoldingANewlineOrControlByteIsRefusedOnOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        const char* says;
    };
    // The arguments hold real control bytes, while the expected texts are raw strings in which \n
    // is a backslash and an n. A case thus passes only if the message prints the byte in its
    // escaped form.
    const Case cases[] = {
        {{"--scene", "Level\n1"}, {}, R"(--scene: there is no scene named "Level\n1")"},
        {{"--until-scene", "Win\r\x01"}, {}, R"(--until-scene: there is no scene named "Win\r\x01")"},
        {{}, {"GRABDASH_CONTENT=/nowhere\nat all"}, R"(/nowhere\nat all/scenes.json: cannot be read)"},
        {{"--content", "@/two\nlines"}, {}, R"(two\nlines/scenes.json: cannot be read)"},
        {{"--data-dir", "@/afile\n"}, {}, R"(afile\n" is not a folder)"},
    };
    for (const Case& c : cases) {
        TempDir d;
        // The names made here hold a real newline, so the last two cases meet an existing file and
        // an existing folder and fail for the reason they state.
        std::ofstream(d.path() / "afile\n") << "x";
        std::filesystem::create_directory(d.path() / "two\nlines");
        std::vector<std::string> args = {"--headless", "--run-for", "1"};
        for (std::string a : c.args) {
            if (a[0] == '@') a = d.str(a.substr(2));
            args.push_back(a);
        }
        // The check for empty has to come first, because the case that works through the
        // environment alone has no args[0].
        if (c.args.empty() || c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", d.str("data")});
        const auto r = runGame(args, c.env);
        EXPECT_EQ(r.exitCode, 2) << c.says << ": " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.says << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST(OptionsCheck, ATimeWithAsManyDecimalsAsAProgramPrintsIsTaken) {
    TempDir d;
    struct Case {
        const char* time;
        bool taken;
    };
    // The form taken is digits with an optional fraction. The second time has far more digits than
    // a double can keep and is still valid, whereas a missing digit on either side of the point,
    // or an exponent, is refused.
    const Case cases[] = {{"12.783000000000001", true}, {"0.1000000000000000055511151231257827", true},
                          {"1.", false}, {".5", false}, {"1e1", false}};
    for (const Case& c : cases) {
        const std::string shot = d.str("shot.png");
        std::filesystem::remove(shot);
        const auto r = runGame({"--headless", "--data-dir", d.str("data"), "--run-for", "13", "--until-scene",
                                "Splash", "--screenshot", std::string(c.time) + ":" + shot});
        // A quick run: only whether the option is taken counts here.
        const bool refused = r.output.find("expected a number of seconds") != std::string::npos;
        // Text and exit code are checked apart. A time that is taken may still end in a code other
        // than 0, for instance when Splash stops the run before 12.783 s, so only code 2 counts as
        // a refusal.
        EXPECT_EQ(refused, !c.taken) << c.time << ": " << r.output;
        EXPECT_EQ(r.exitCode == 2, !c.taken) << c.time << ": " << r.output;
    }
    // The picture is due at the very moment the run ends. That edge counts as within the run,
    // unlike the 3 s picture in a run of 2 s, so the file must exist and the code be 0.
    const auto r = runGame({"--headless", "--data-dir", d.str("data"), "--run-for", "12.783000000000001",
                            "--screenshot", "12.783000000000001:" + d.str("late.png")});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(d.path() / "late.png")) << "taken in the run's last frame";
}
