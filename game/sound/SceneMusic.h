#pragma once
// What a scene says about its music: the loop it plays, and a song of its own that
// nothing plays over. The runner round and the results screens answer it, so the
// music needs none of them; a scene without one plays the theme.
class SceneMusic {
public:
    enum class Loop { Theme, Calm, Tension };

    virtual ~SceneMusic() = default;
    virtual Loop musicLoop() const = 0;
    // The scene sings between silences: the loop comes and goes quickly round its songs.
    virtual bool hasOwnSong() const { return false; }
    virtual bool ownSongPlaying() const { return false; }
};
