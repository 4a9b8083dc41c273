/*
 * Checks the two sound players through the audio sources they keep as child objects. SoundBoard
 * tests run on a board built by hand with a chosen number of voices, and look at which clips are
 * playing. The music test boots the game, walks through its scenes and measures the volume of each
 * loop while one fades into the next.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiSystem.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/sound/MusicPlayer.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "tests/game/core/GameFixture.h"

namespace {

// Looks at direct children only and skips those without a source. The order is that of the
// children, which says nothing about which clip started first.
std::vector<engine::AudioSource*> sourcesUnder(const engine::Object& o) {
    std::vector<engine::AudioSource*> out;
    for (const auto& child : o.children())
        if (auto* s = child->getComponent<engine::AudioSource>()) out.push_back(s);
    return out;
}

// Clips heard now from the board's voices.
std::vector<std::string> playing(const SoundBoard& board) {
    std::vector<std::string> out;
    for (auto* s : sourcesUnder(board.object()))
        if (s->isPlaying()) out.push_back(s->clip()->name());
    return out;
}

// Wakes the board only after its voice count is set, then steps once so the board is running
// before a test plays anything.
struct BoardFixture : GameFixture {
    SoundBoard* board = nullptr;
    explicit BoardFixture(int voices) {
        engine::Object& o = world.createObject("SoundBoard");
        o.setActive(false);  // the voices are made when it wakes
        board = o.addComponent<SoundBoard>();
        board->voices = voices;
        o.setActive(true);
        step();
    }
};

// Adds up all playing sources with this clip and gives 0 when there is none, so a loop that has
// faded out and one that has stopped read the same.
float musicVolume(const MusicPlayer& music, const engine::AudioClipRef& clip) {
    float v = 0;
    for (auto* s : sourcesUnder(music.object()))
        if (s->isPlaying() && s->clip() == clip) v += s->volume();
    return v;
}

}  // namespace

TEST(SoundBoard, VoicesAreSharedAndTheOldestGivesWay) {
    BoardFixture f(2);
    SoundBoard::Play(Sounds::kRope);
    SoundBoard::Play(Sounds::kRope);  // the same clip in the same frame sounds once
    EXPECT_EQ(playing(*f.board), std::vector<std::string>{Sounds::kRope});
    // A frame between sounds gives them different start times; without it the rope would not
    // clearly be the oldest.
    f.step();
    SoundBoard::Play(Sounds::kBlast);
    EXPECT_EQ(playing(*f.board).size(), 2u);
    f.step();
    SoundBoard::Play(Sounds::kCoin);  // both busy: the rope, started first, gives way
    auto now = playing(*f.board);
    // Which voice took which clip does not matter here, so the names are sorted before comparing.
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, (std::vector<std::string>{Sounds::kBlast, Sounds::kCoin}));
    SoundBoard::Play("sounds/no-such-clip.wav");  // logged, nothing else
    EXPECT_EQ(playing(*f.board).size(), 2u);
}

TEST(SoundBoard, EveryButtonAndTogglePressClicks) {
    BoardFixture f(4);
    f.world.system<engine::ui::UiSystem>().notifyPress();
    EXPECT_EQ(playing(*f.board), std::vector<std::string>{"sounds/click.ogg"});
    f.world.destroy(f.board->object());
    // The destroyed board is gone after a step, and Instance then reads as empty; the next press
    // must cope with that.
    f.step();
    EXPECT_FALSE(SoundBoard::Instance);
    f.world.system<engine::ui::UiSystem>().notifyPress();  // no board: nothing, no crash
}

TEST(MusicPlayer, EachKindOfSceneHasItsLoopCrossFadedAndTheDollSingsAlone) {
    GameFixture f;
    // Saved before Boot runs, so the game goes from the splash to Level_2.
    f.store().setInt("Level", 2);
    f.store().flush();
    f.world.loadSceneNow("Boot");
    ASSERT_TRUE(f.runUntilScene("Splash"));
    // Slightly more than the one-second fade, so the theme has reached its full volume.
    f.run(1.1);
    // This pointer is used across all the scene changes below, so the player has to outlive each
    // scene.
    MusicPlayer* music = MusicPlayer::Instance.get();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->Current(), music->theme);
    EXPECT_NEAR(musicVolume(*music, music->theme), music->volume, 1e-4) << "faded in within a second";

    ASSERT_TRUE(f.runUntilScene("Level_2"));
    f.step();
    EXPECT_EQ(music->Current(), music->tension);
    // Half-way through the fade the theme must still be heard; the 0.6 s further down bring the
    // total to 1.1 s, past its end.
    f.run(0.5);
    EXPECT_GT(musicVolume(*music, music->theme), 0) << "the theme fades out over a second";
    f.run(0.6);
    EXPECT_EQ(musicVolume(*music, music->theme), 0);
    EXPECT_NEAR(musicVolume(*music, music->tension), music->volume, 1e-4) << "before the start, the heartbeat";
    // Starting the level begins the doll's song, and the heartbeat has to be gone within half a
    // second, sooner than an ordinary cross-fade.
    GreenLightRedLight::Instance->StartLevel();
    f.run(0.5);
    EXPECT_EQ(musicVolume(*music, music->tension), 0) << "nothing over the doll's song";

    f.world.loadScene("Win");
    // The scene change was only requested, so two frames are given for the scene to load and the
    // music player to notice it.
    f.step();
    f.step();
    EXPECT_EQ(music->Current(), music->calm);
}
