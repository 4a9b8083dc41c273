/*
 * Tests sound in two ways: by asking sources whether and where they play, and by recording the mix
 * to a WAV file and reading single samples back. Time is game time moved on by frame(), so seconds
 * of sound are checked without waiting for them. The recordings use clips of constant value, which
 * makes the expected level at a moment a plain product or sum of clip values and volumes. Other
 * tests feed damaged files and bad paths to the loaders and check that the errors name them.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "support/EngineWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A clip of constant value, so a mix can be read back sample by sample.
AudioClipRef flatClip(double seconds, float value = 0.5f, int rate = 44100) {
    // Rounds to the nearest whole sample: 6.008 s at 44100 Hz is 264952.8 and becomes 264953.
    return std::make_shared<AudioClip>("flat", rate, std::vector<float>(size_t(std::llround(seconds * rate)), value));
}

// The source belongs to a new object in w, so the returned reference is good as long as that
// object lives. It does not play until play() is called.
AudioSource& makeSource(World& w, AudioClipRef clip, float pitch = 1, bool loop = false) {
    auto* s = w.createObject("speaker").addComponent<AudioSource>();
    s->setClip(std::move(clip));
    s->setPitch(pitch);
    s->setLoop(loop);
    return *s;
}

struct Wav {
    long long frames = 0;
    int rate = 0;
    std::vector<float> samples;
};

Wav readWav(const fs::path& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
    Wav w;
    // A file that cannot be opened comes back as 0 frames at rate 0.
    if (!f) return w;
    w.frames = info.frames;
    w.rate = info.samplerate;
    // sf_readf_float counts in frames and writes one float per channel for each, so one float per
    // frame is the size for a mono file.
    w.samples.resize(size_t(info.frames));
    sf_readf_float(f, w.samples.data(), info.frames);
    sf_close(f);
    return w;
}

fs::path tempFile(const std::string& name) {
    // The process id keeps parallel test runs from writing to the same file.
    return fs::temp_directory_path() / ("grabdash_audio_" + std::to_string(::getpid()) + "_" + name);
}

}  // namespace

TEST(AudioSource, PlayHeadFollowsGameTimeAndPitch) {
    // The doll's song: 6.008 s at pitch 1; at pitch 2 it lasts 3.004 s of game time.
    struct Case { float pitch; double stillPlaying; double stopped; };
    // A clip lasts its length divided by its pitch: 12.016 s at 0.5, and 4.5 s at 6.008 / 4.5. The
    // two times of a case lie just before and at or after that end.
    const Case cases[] = {{1, 6.0, 6.009}, {2, 3.0, 3.004}, {0.5, 12.0, 12.017}, {6.008f / 4.5f, 4.49, 4.5}};
    for (const Case& c : cases) {
        testsupport::EngineWorld w;
        AudioSource& s = makeSource(w, flatClip(6.008), c.pitch);
        s.play();
        EXPECT_TRUE(s.isPlaying()) << "pitch " << c.pitch << " right after Play";
        // One long frame is enough, as the play head depends on the game time passed and not on
        // the number of frames.
        w.frame(c.stillPlaying);
        EXPECT_TRUE(s.isPlaying()) << "pitch " << c.pitch << " at " << c.stillPlaying;
        w.frame(c.stopped - c.stillPlaying);
        EXPECT_FALSE(s.isPlaying()) << "pitch " << c.pitch << " at " << c.stopped;
    }
}

TEST(AudioSource, PlayHeadWithFixedFramesEndsOnTheFirstFrameAtOrPastTheEnd) {
    testsupport::EngineWorld w;
    w.clock.lockstep = true;
    AudioSource& s = makeSource(w, flatClip(6.008), 2);
    s.play();
    int frames = 0;
    // The bound ends the loop with a failed count if the source should never stop.
    while (s.isPlaying() && frames < 1000) {
        w.frame(1.0 / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 181) << "3.004 s is 180.24 frames of 1/60 s";
}

TEST(AudioSource, LoopStopRestartAndPitchChangeMidway) {
    testsupport::EngineWorld w;
    AudioSource& s = makeSource(w, flatClip(1.0), 1, true);
    s.play();
    w.frame(2.5);
    EXPECT_TRUE(s.isPlaying()) << "a looping clip keeps playing";
    // 2.5 s into a 1 s loop is two whole rounds and 0.5 s.
    EXPECT_NEAR(s.positionAt(w.clock.time), 0.5, 1e-9) << "and wraps";
    s.stop();
    EXPECT_FALSE(s.isPlaying());

    s.setLoop(false);
    s.play();
    w.frame(0.5);
    s.setPitch(0.5f);  // the second half now takes a second
    // At the pitch change 0.5 s of the clip is left, which takes 1 s at pitch 0.5. After 0.9 s it
    // still plays, and after 1.01 s it has ended. Applying the new pitch to the time already
    // played would move the end.
    w.frame(0.9);
    EXPECT_TRUE(s.isPlaying());
    w.frame(0.11);
    EXPECT_FALSE(s.isPlaying());

    s.play();
    EXPECT_TRUE(s.isPlaying()) << "Play starts again from the beginning";
    EXPECT_NEAR(s.positionAt(w.clock.time), 0.0, 1e-12);

    s.setClip(flatClip(2.0));
    EXPECT_FALSE(s.isPlaying()) << "a new clip stops the old one";
}

TEST(AudioSource, NotPlayingWithoutClipOrOnAnInactiveObjectAndStopsWhenDeactivated) {
    testsupport::EngineWorld w;
    auto* none = w.createObject("none").addComponent<AudioSource>();
    // Without a clip, play() has no effect and raises no error.
    none->play();
    EXPECT_FALSE(none->isPlaying());

    AudioSource& s = makeSource(w, flatClip(1.0));
    s.object().setActive(false);
    s.play();
    EXPECT_FALSE(s.isPlaying()) << "inactive objects make no sound";
    s.object().setActive(true);
    s.play();
    // No frame runs between the two calls, so the sound has to stop inside setActive(false)
    // itself, and becoming active again must not resume it.
    s.object().setActive(false);
    s.object().setActive(true);
    EXPECT_FALSE(s.isPlaying()) << "deactivating stops the sound";
}

TEST(AudioSource, TimeScaleZeroHoldsThePlayHead) {
    testsupport::EngineWorld w;
    AudioSource& s = makeSource(w, flatClip(1.0));
    s.play();
    w.clock.timeScale = 0;
    // Five seconds would end the 1 s clip, but at time scale 0 no game time passes.
    w.frame(5);
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioSource, SceneFilesNameTheClipByContentPathAndBadPathsAreNamed) {
    testsupport::EngineWorld w;
    w.loadSceneFromJson("T", Json::parse(R"({"objects": [{"name": "Doll", "components": [
        {"type": "AudioSource", "clip": "sounds/song.ogg", "pitch": 2, "loop": false, "playOnAwake": true}]}]})"));
    auto* s = w.find("Doll")->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->clip());
    EXPECT_EQ(s->clip()->name(), "sounds/song.ogg");
    EXPECT_EQ(s->clip()->frames(), std::llround(6.008 * 44100)) << "the song lasts exactly 6.008 s";
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake";
    // Compares pointers: asking for the same path again must return the very clip the scene
    // loaded, not a second decoded copy.
    EXPECT_EQ(s->clip(), w.system<Audio>().clip("sounds/song.ogg")) << "clips are read once";

    // Each entry is raw JSON put in place of the clip value: a file that does not exist, a path
    // that climbs out of the content folder, a number where a string belongs, and a file that is
    // not a sound.
    for (const char* bad : {R"("sounds/none.ogg")", R"("../../etc/passwd")", "12", R"("scenes.json")"}) {
        testsupport::EngineWorld w2;
        const Json scene = Json::parse(std::string(R"({"objects": [{"name": "X", "components": [{"type": "AudioSource", "clip": )") +
                                       bad + "}]}]}");
        try {
            w2.loadSceneFromJson("T", scene, "bad.json");
            ADD_FAILURE() << bad << " loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("clip"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        }
    }
}

TEST(AudioClip, OggVorbisClipsDecodeAndWhatIsNoOggIsAnErrorNamingTheFile) {
    const fs::path song = Content::defaultRoot() / "sounds" / "song.ogg";
    const AudioClipRef clip = AudioClip::load(song, "song");
    EXPECT_EQ(clip->sampleRate(), 44100);
    double energy = 0;
    float peak = 0;
    for (float v : clip->samples()) {
        energy += double(v) * v;
        // Energy and peak bound the result from both sides: the root mean square catches silence,
        // the peak catches noise. The limit lies a little above 1 because lossy decoding can
        // overshoot full scale.
        peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(std::sqrt(energy / double(clip->frames())), 0.02) << "the song is heard, not decoded to silence";
    EXPECT_LE(peak, 1.05f) << "and not to noise";

    std::ifstream in(song, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A clip is refused once it decodes past the bound, not cut short or grown without end.
    EXPECT_EQ(AudioClip::decodeOgg(whole, "song", size_t(clip->frames()))->frames(), clip->frames());
    try {
        AudioClip::decodeOgg(whole, "song", size_t(clip->frames()) - 1);
        ADD_FAILURE() << "a clip one sample over the bound was read";
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("more than"), std::string::npos) << e.what();
    }

    // The comment header's count of tags, set to what a damaged file may say.
    const size_t comments = whole.find("\x03vorbis");
    ASSERT_NE(comments, std::string::npos);
    // Skips 7 bytes of signature, 4 of length and the vendor text. The length is little-endian and
    // its two low bytes are read, so a 52-byte vendor text puts the count 63 bytes after the
    // header's start.
    const size_t countAt = comments + 11 + size_t(uint8_t(whole[comments + 7])) + (size_t(uint8_t(whole[comments + 8])) << 8);
    auto withCount = [&](uint32_t n) {
        std::string b = whole;
        // Writes the count low byte first: 1000, which is 0x3E8, becomes E8 03 00 00.
        for (int i = 0; i < 4; ++i) b[countAt + size_t(i)] = char(n >> (8 * i));
        return b;
    };

    const fs::path dir = tempFile("ogg");
    // Makes a directory with a clip's name, along with its parent, for the case where the path
    // exists but is no file.
    fs::create_directories(dir / "folder.ogg");
    struct Case {
        const char* file;
        std::string bytes;
    };
    // The damage ranges from no bytes at all to a file that is whole but for its tag count.
    // "cut-in-comments" ends half way through that four-byte count.
    const Case cases[] = {
        {"empty.ogg", ""},
        {"text.ogg", "not a sound at all\n"},
        {"wav-header.ogg", "RIFF\x24\x00\x00\x00WAVEfmt "},
        {"headers-only.ogg", whole.substr(0, 60)},
        {"cut-in-comments.ogg", whole.substr(0, countAt + 2)},
        // Counts whose list the decoder cannot hold: it read through a null list.
        {"many-comments.ogg", withCount(0x20000000)},
        {"most-comments.ogg", withCount(0x7fffffff)},
        {"comments-past-packet.ogg", withCount(1000)},
        {"folder.ogg", ""},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / c.file;
        if (!fs::is_directory(file)) std::ofstream(file, std::ios::binary) << c.bytes;
        try {
            AudioClip::load(file, c.file);
            ADD_FAILURE() << c.file << " was read as a clip";
        } catch (const AudioError& e) {
            // Looks for the full path, not just the short name passed as the second argument, so
            // that the damaged file can be found from the message.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
    fs::remove_all(dir);
}

TEST(AudioRecording, LengthMatchesGameTimeAndTheMixFollowsVolumesAndPitch) {
    const fs::path file = tempFile("mix.wav");
    {
        testsupport::EngineWorld w;
        Audio& audio = w.system<Audio>();
        audio.startRecording(file);
        AudioSource& a = makeSource(w, flatClip(0.5, 0.5f));
        a.setVolume(0.5f);
        w.frame(0.25);
        a.play();  // sounds from 0.25 s to 0.75 s at 0.25
        w.frame(0.25);
        audio.setMasterVolume(0.5f);  // from 0.5 s on at half
        // The clip ends at 0.75 s, in the middle of this frame, so the mixer has to stop it there
        // and fill the rest with silence up to 1.25 s.
        w.frame(0.75);
        AudioSource& b = makeSource(w, flatClip(1.0, 0.4f, 22050), 2);  // half rate, double pitch: 0.5 s
        b.play();
        // Sixty short frames add the same one second that a single long one would, and must leave
        // no gaps or extra samples in the file. The clip started at 1.25 s ends at 1.75 s.
        for (int i = 0; i < 60; ++i) w.frame(1.0 / 60);
        audio.finishRecording();
    }
    const Wav wav = readWav(file);
    fs::remove(file);
    ASSERT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.frames, std::llround(2.25 * 44100)) << "the file lasts as long as the game ran";
    // Turns a time into an index into the samples, 0.3 s into 13230.
    auto at = [&](double t) { return wav.samples[size_t(std::llround(t * 44100))]; };
    // One step of a 16-bit sample. The probes allow three steps, about 0.0001, for rounding.
    const float q = 1.0f / 32768;
    struct Probe { double t; float value; const char* what; };
    const Probe probes[] = {{0.1, 0, "silence before Play"},
                            {0.3, 0.25f, "clip 0.5 x volume 0.5"},
                            {0.6, 0.125f, "master volume halves it"},
                            {0.9, 0, "the clip ended at 0.75 s"},
                            {1.5, 0.2f, "0.4 x master 0.5"},
                            {1.8, 0, "pitch 2 plays the 1 s clip in 0.5 s"}};
    for (const Probe& p : probes) EXPECT_NEAR(at(p.t), p.value, 3 * q) << p.what << " at " << p.t;
}

TEST(AudioRecording, LoudMixesAreLimitedBelowFullScaleAndMuteSilences) {
    const fs::path file = tempFile("mute.wav");
    {
        testsupport::EngineWorld w;
        w.system<Audio>().startRecording(file);
        // The three sources add up to 0.8 + 0.8 + 0.3 = 1.9 for the first half second, and after
        // that 0.3 is left alone.
        makeSource(w, flatClip(0.5, 0.8f)).play();
        makeSource(w, flatClip(0.5, 0.8f)).play();
        makeSource(w, flatClip(2, 0.3f)).play();
        w.frame(1.5);
        w.system<Audio>().setMasterVolume(0);
        w.frame(0.5);
    }  // the world ending finishes the file
    const Wav wav = readWav(file);
    fs::remove(file);
    ASSERT_EQ(wav.frames, 2 * 44100);
    float highest = 0;
    for (float v : wav.samples) highest = std::max(highest, std::abs(v));
    EXPECT_LE(highest, Audio::kCeiling + 1e-3f) << "1.9 is limited, neither clipped nor wrapped";
    // Sample 10000 lies at about 0.23 s, well inside the loud part.
    EXPECT_NEAR(wav.samples[10000], Audio::kCeiling, 1e-3) << "held at the ceiling while loud";
    // Read almost a second after the loud part ended, which gives the limiter time to let go.
    EXPECT_NEAR(wav.samples[size_t(1.45 * 44100)], 0.3f, 0.01f) << "a quiet sound gets its level back";
    // Exactly zero is expected here, as muting must leave no remainder.
    EXPECT_EQ(wav.samples[size_t(1.75 * 44100)], 0.0f) << "master volume 0 is silence";
}

TEST(AudioRecording, EachGroupHasItsOwnVolumeUnderTheMaster) {
    const fs::path file = tempFile("groups.wav");
    {
        testsupport::EngineWorld w;
        Audio& audio = w.system<Audio>();
        audio.startRecording(file);
        AudioSource& music = makeSource(w, flatClip(2, 0.2f));
        music.setGroup(AudioGroup::Music);
        // Gets no group, yet the Effects volume silences it below: that is the group a source
        // starts in.
        AudioSource& effect = makeSource(w, flatClip(2, 0.1f));
        music.play();
        effect.play();
        w.frame(0.5);
        audio.setGroupVolume(AudioGroup::Music, 0.5f);  // from 0.5 s: 0.1 + 0.1
        w.frame(0.5);
        audio.setGroupVolume(AudioGroup::Effects, 0);  // from 1 s: the music alone
        w.frame(0.5);
        audio.setMasterVolume(0.5f);  // from 1.5 s: half of that
        w.frame(0.5);
    }
    const Wav wav = readWav(file);
    fs::remove(file);
    auto at = [&](double t) { return wav.samples[size_t(std::llround(t * 44100))]; };
    const float q = 1.0f / 32768;
    struct Probe { double t; float value; const char* what; };
    // The levels follow from 0.2 for the music and 0.1 for the effect: 0.3 together, then 0.1 +
    // 0.1, then 0.1 alone, then half of that. The sums stay low so that the limiter does not alter
    // them.
    const Probe probes[] = {{0.25, 0.3f, "both at full"},
                            {0.75, 0.2f, "music at half"},
                            {1.25, 0.1f, "effects silenced, music still heard"},
                            {1.75, 0.05f, "the master volume over both"}};
    for (const Probe& p : probes) EXPECT_NEAR(at(p.t), p.value, 3 * q) << p.what << " at " << p.t;
}

TEST(AudioRecording, UnwritableFileIsAnErrorNamingIt) {
    testsupport::EngineWorld w;
    try {
        // The file is opened right here, so a bad path fails at the call and not when the
        // recording ends.
        w.system<Audio>().startRecording("/nonexistent-dir/out.wav");
        FAIL() << "no error";
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/out.wav"), std::string::npos);
    }
}

TEST(AudioDevice, OpeningTheDeviceNeverBlocksOrFailsTheGame) {
    // With ALSOFT_DRIVERS=null the null backend opens; without any device it returns false.
    testsupport::EngineWorld w;
    Audio& audio = w.system<Audio>();
    const bool opened = audio.openDevice();
    // Either result is accepted, so the test also passes on machines without sound, but
    // hasDevice() must agree with it.
    EXPECT_EQ(opened, audio.hasDevice());
    AudioSource& s = makeSource(w, flatClip(0.5), 1, true);
    s.play();
    // A real device plays far slower than these frames run, and must not hold them back. The clip
    // loops twenty times in that span.
    for (int i = 0; i < 600; ++i) w.frame(1.0 / 60);  // ten seconds of game time, at CPU speed
    EXPECT_TRUE(s.isPlaying());
}
