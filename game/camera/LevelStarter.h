#pragma once
// What the camera starts when its transition into the playing mode ends (a revive's
// does not): the runner round. The round answers it, so the camera needs nothing of
// the runner.
class LevelStarter {
public:
    virtual ~LevelStarter() = default;
    virtual void StartLevel() = 0;
};
