/*
 * Checks how the window's place is kept on disk: the text format through parse and format, and the
 * file itself through read and write in a temporary folder. Bad input must give nullopt along with
 * a message that names the trouble, and a write must either replace the file or leave what was
 * there, with no temporary file beside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "app/WindowPlaceFile.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using app::WindowPlaceFile;
using engine::WindowPlace;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the newlines as given on every platform. The stream is a temporary, so the
// file is flushed and closed when the statement ends.
void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

}  // namespace

TEST(WindowPlaceFile, WhatIsWrittenIsReadBack) {
    testsupport::TempDir d;
    // The folder is made on the first write.
    const WindowPlaceFile file(d.path() / "config" / "grabdash" / "window.ini");
    EXPECT_EQ(file.read(), std::nullopt) << "no file yet: nothing kept, nothing said";
    // The second write goes over an existing file and must replace it. The negative x is a valid
    // place, as on a monitor to the left of the main one.
    for (const WindowPlace& p : {WindowPlace{-1280, 24, 607, 1080, false}, WindowPlace{10, 20, 400, 700, true}}) {
        ASSERT_TRUE(file.write(p));
        EXPECT_EQ(file.read(), p) << WindowPlaceFile::format(p);
    }
    for (const auto& entry : fs::directory_iterator(file.path().parent_path()))
        EXPECT_EQ(entry.path().filename(), "window.ini") << "a temporary file was left behind";
}

TEST(WindowPlaceFile, ADamagedFileSaysWhatAndWhereAndKeepsNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    const char* good = "x=1\ny=2\nwidth=300\nheight=500\nfullscreen=0\n";
    const Case cases[] = {
        {"", "no x"},
        {"x=1\ny=2\nwidth=300\n", "no height"},  // cut short
        {"x=1\ny=2\nwidth=300\nheight=5", "no fullscreen"},
        {"x=1\ny=2\nwidth=300\nheight=500\nfullscreen=0\nx=4\n", "line 6: x is given twice"},
        {"# kept\nx=1\ny=2\nwidth=three hundred\nheight=500\nfullscreen=0\n", "line 4: width \"three hundred\" is not a whole number"},
        {"x=1\ny=2\nwidth=300 \nheight=500\nfullscreen=0\n", "line 3: width \"300 \" is not a whole number"},
        {"x=1\ny=2\nwidth=\nheight=500\nfullscreen=0\n", "line 3: width \"\" is not a whole number"},
        {"x=1\ny=2\nwidth=0\nheight=500\nfullscreen=0\n", "line 3: width 0 is outside 1 to 100000"},
        {"x=1\ny=2\nwidth=300\nheight=500\nfullscreen=2\n", "line 5: fullscreen 2 is outside 0 to 1"},
        {"x=99999999999999999999\n", "line 1: x \"99999999999999999999\" is not a whole number"},
        {"x=1\ny=2\nwidht=300\n", "line 3: unknown key \"widht\""},
        {"x=1\n\x01\x02garbage\n", "line 2: \"\\x01\\x02garbage\" is not key=value"},
    };
    std::string error;
    // The undamaged text must parse first; otherwise the cases below could fail for a reason they
    // all share.
    ASSERT_TRUE(WindowPlaceFile::parse(good, error)) << error;
    for (const Case& c : cases) {
        // Cleared so that a message left by the case before cannot pass for this one.
        error.clear();
        EXPECT_EQ(WindowPlaceFile::parse(c.text, error), std::nullopt) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(WindowPlaceFile, ABadFileIsWarnedOfByNameAndReadAsNone) {
    testsupport::TempDir d;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    // The large file is one long run of #, which the format takes as a comment, so its size is
    // what must be reported.
    const Case cases[] = {
        {"damaged", [](const fs::path& p) { writeText(p, "x=1\ny=\n"); }, "line 2: y \"\" is not a whole number"},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "not a regular file"},
        {"too large", [](const fs::path& p) { writeText(p, std::string(5000, '#')); }, "larger than 4096 bytes"},
    };
    for (const Case& c : cases) {
        const fs::path path = d.path() / c.what / "window.ini";
        // Only the parent is made here; the case itself decides whether the path becomes a file or
        // a folder.
        fs::create_directories(path.parent_path());
        c.make(path);
        engine::LogCapture log;
        EXPECT_EQ(WindowPlaceFile(path).read(), std::nullopt) << c.what;
        // With nothing logged this is empty and the searches below fail with a message, where
        // front() on an empty list would be undefined.
        const std::string said = log.lines().empty() ? "" : log.lines().front();
        EXPECT_NE(said.find(path.string()), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find("first-run place"), std::string::npos) << c.what << ": " << said;
    }
}

TEST(WindowPlaceFile, AWriteThatCannotFinishLeavesWhatWasThere) {
    testsupport::TempDir d;
    // A folder where the file should go: the new text cannot take its name.
    const fs::path path = d.path() / "window.ini";
    // The inner folder keeps the outer one from being empty, and finding it afterwards shows that
    // nothing was cleared away to make room.
    fs::create_directories(path / "inside");
    engine::LogCapture log;
    EXPECT_FALSE(WindowPlaceFile(path).write({1, 2, 300, 400, false}));
    EXPECT_TRUE(fs::is_directory(path / "inside"));
    for (const auto& entry : fs::directory_iterator(d.path()))
        EXPECT_EQ(entry.path().filename(), "window.ini") << "a temporary file was left behind";
    // Asserted before front() is used on the next line.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().front().find("not kept"), std::string::npos) << log.lines().front();
}
