/*
 * Drives the executable through its command line and checks the exit status, the printed text and
 * the files it writes. Bad arguments and broken content must end with status 2 and name the
 * culprit, while good runs must end with 0. The remaining tests cover repeatability under a fixed
 * seed, the length of the recorded sound, and the two listing modes, whose text is matched piece
 * by piece.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "scenarios/RunGame.h"

using scenario::runGame;
using scenario::TempDir;

TEST(CommandLine, BadInputExitsWithStatusTwoAndSaysWhy) {
    TempDir d;
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Each case pairs one bad argument with a word the message must contain. The other arguments
    // are well formed, so the status can only come from the one under test.
    const std::vector<Case> cases = {
        {{"--headless", "--frobnicate"}, "frobnicate"},
        {{"--headless", "--data-dir", d.str(), "--scene", "Nowhere", "--run-for", "1"}, "Nowhere"},
        {{"--headless", "--data-dir", d.str(), "--run-for", "1", "--until-scene", "Nowhere"}, "Nowhere"},
        {{"--headless", "--data-dir", d.str(), "--run-for", "-1"}, "run-for"},
        {{"--headless", "--data-dir", d.str(), "--run-for", "1", "--size", "720by1280"}, "--size"},
        {{"--headless", "--data-dir", d.str(), "--run-for", "1", "--screenshot", "soon:x.png"}, "--screenshot"},
    };
    for (const auto& c : cases) {
        const auto r = runGame(c.args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
}

TEST(CommandLine, ABrokenSceneFileIsNamedWithItsJsonPath) {
    TempDir d;
    std::filesystem::create_directories(d.path() / "content" / "scenes");
    // Bad is the first scene, so a run without --scene loads it; Syntax and Huge are reached by
    // naming them with --scene.
    std::ofstream(d.path() / "content" / "scenes.json") << R"({"first": "Bad", "scenes": {"Bad": "scenes/Bad.json", "Syntax": "scenes/Syntax.json", "Huge": "scenes/Huge.json"}})";
    std::ofstream(d.path() / "content" / "scenes" / "Bad.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "TweenAnimation", "duration": "long"}]}]})";
    // The text stops inside the array, so parsing itself fails, unlike Bad.json, which parses but
    // holds a string where a number is needed.
    std::ofstream(d.path() / "content" / "scenes" / "Syntax.json") << R"({"objects": [)";
    // The largest double is about 1.8e308, so 1e400 is well-formed JSON that no double can hold.
    std::ofstream(d.path() / "content" / "scenes" / "Huge.json") << R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})";
    // The temporary content folder holds only scenes, so the settings come from the source tree.
    const std::string settings = std::string(GRABDASH_SOURCE_DIR) + "/content/settings/deployment.json";
    auto r = runGame({"--headless", "--data-dir", d.str("data"), "--content", d.str("content"), "--settings", settings,
                      "--run-for", "1"});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("Bad.json"), std::string::npos) << r.output;
    // The path leads to the exact value: first object, first component, its duration.
    EXPECT_NE(r.output.find("$.objects[0].components[0].duration"), std::string::npos) << r.output;
    r = runGame({"--headless", "--data-dir", d.str("data"), "--content", d.str("content"), "--settings", settings,
                 "--scene", "Syntax", "--run-for", "1"});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("Syntax.json"), std::string::npos) << r.output;
    // A number beyond a double is a bad file, not an internal failure.
    r = runGame({"--headless", "--data-dir", d.str("data"), "--content", d.str("content"), "--settings", settings,
                 "--scene", "Huge", "--run-for", "1"});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("Huge.json: not valid JSON at line 1, column"), std::string::npos) << r.output;
}

TEST(CommandLine, TwoRunsWithTheSameSeedWriteTheSameState) {
    TempDir d;
    // Each run gets a data folder of its own, so nothing saved by the first can change the second.
    auto run = [&](const std::string& name) {
        const auto r = runGame({"--headless", "--data-dir", d.str("data-" + name), "--scene", "Demo", "--seed", "7",
                                "--run-for", "2", "--state", d.str(name)});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return scenario::readJson(d.path() / name);
    };
    const auto a = run("a.json");
    const auto b = run("b.json");
    EXPECT_EQ(a["scene"], "Demo");
    EXPECT_NEAR(a["time"].get<double>(), 2.0, 1e-9);
    ASSERT_TRUE(a["objects"].is_array());
    EXPECT_GT(a["objects"].size(), 2u);
    // Compares the whole state, so any value that depends on the clock, on addresses or on
    // unseeded dice breaks this test.
    EXPECT_EQ(a, b);
}

TEST(CommandLine, TheRecordedSoundLastsAsLongAsTheGameRan) {
    TempDir d;
    const auto r = runGame({"--headless", "--data-dir", d.str("data"), "--autoplay", "--run-for", "5", "--audio-out",
                            d.str("mix.wav")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(d.path() / "mix.wav", std::ios::binary);
    const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A plain WAV header takes 44 bytes, so a larger file holds at least some sound.
    ASSERT_GT(wav.size(), 44u);
    ASSERT_EQ(wav.substr(0, 4), "RIFF");
    // WAV numbers are little-endian. The cast to uint8_t keeps bytes above 127 from turning
    // negative before the shift: 44 AC 00 00 in hex gives 68 + 172 * 256 = 44100.
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(wav[at])) | uint32_t(uint8_t(wav[at + 1])) << 8 | uint32_t(uint8_t(wav[at + 2])) << 16 |
               uint32_t(uint8_t(wav[at + 3])) << 24;
    };
    uint32_t rate = 0, bytesPerFrame = 0, dataBytes = 0;
    // Chunks begin at byte 12, after RIFF, the file size and WAVE. Each has a 4-byte name and a
    // 4-byte length before its body, so a 16-byte fmt chunk at 12 puts the next one at 12 + 8 + 16
    // = 36. The condition keeps the header reads inside the file.
    for (size_t at = 12; at + 8 <= wav.size(); at += 8 + u32(at + 4)) {
        const std::string id = wav.substr(at, 4);
        if (id == "fmt ") {
            // The body starts at offset 8 of the chunk; the sample rate lies 4 bytes into it and
            // the size of one frame, all channels together, 12 bytes into it.
            rate = u32(at + 12);
            bytesPerFrame = uint32_t(uint8_t(wav[at + 20])) | uint32_t(uint8_t(wav[at + 21])) << 8;
        }
        if (id == "data") {
            dataBytes = u32(at + 4);
            break;
        }
    }
    // Both values are divisors below, so a file without a fmt chunk ahead of its data must stop
    // here.
    ASSERT_GT(rate, 0u);
    ASSERT_GT(bytesPerFrame, 0u);
    // Allows one game frame of 1/60 s either way. At a rate of 44100, five seconds are 220500
    // sound frames and the margin is 735.
    EXPECT_NEAR(double(dataBytes / bytesPerFrame) / rate, 5.0, 1.0 / 60) << "frames " << dataBytes / bytesPerFrame;
}

TEST(CommandLine, ListBindingsNamesEveryControlsOperationAndAllResolve) {
    const auto r = runGame({"--list-bindings"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* wanted : {"TouchArea.onPointerDown -> ", " PlayerControl.OnPointerDown\n",
                               " PlayerControl.OnPointerUp\n", "Button.onClick -> ", " ItemShopManager.OnClickBack\n"})
        EXPECT_NE(r.output.find(wanted), std::string::npos) << wanted << " in\n" << r.output;
    EXPECT_NE(r.output.find("Level_1: "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(" ?."), std::string::npos) << "a binding with nothing to call:\n" << r.output;
}

TEST(CommandLine, ListScheduleShowsTheFrameOrderOfASceneAsItRuns) {
    const auto r = runGame({"--list-schedule", "--scene", "Level_5"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // In the order they must come: input before physics before drawing; the orders kept
    // between types; the round's light before the runners it rules; the rivals, a mover
    // and a brain each, as one line.
    const char* ordered[] = {"    Input\n", "    PhysicsWorld\n", "    Renderer\n",
                             "    Player after GreenLightRedLight: ", "scene Level_5:\n",
                             "  fixedUpdate", "    (MoveCharacterAI, PlayerAI) x20\n", "  update",
                             "    GreenLightRedLight\n", "    Player\n", "    PlayerAI x20\n", "  lateUpdate",
                             "    CameraControl\n"};
    // Each search starts where the last match was found, so the strings must come in this order,
    // though other lines may stand between them. The closing newline in the Player entry keeps it
    // from matching PlayerAI.
    size_t at = 0;
    for (const char* wanted : ordered) {
        const size_t found = r.output.find(wanted, at);
        ASSERT_NE(found, std::string::npos) << "\"" << wanted << "\" after offset " << at << " in\n" << r.output;
        at = found;
    }
    EXPECT_EQ(r.output.find("scene Level_1:"), std::string::npos) << "only the scene asked for";

    const auto unknown = runGame({"--list-schedule", "--scene", "Level_9"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("Level_9"), std::string::npos) << unknown.output;
}
