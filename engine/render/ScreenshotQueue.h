#pragma once
// Screenshots that hold the frame up as little as can be: the frame just drawn is read
// into a GL pixel buffer while the game goes on, taken from it at a later frame, and
// turned into a PNG on a thread of its own. In the browser, which has neither threads
// nor buffers to map, each is read and written at once.
//
//   ScreenshotQueue shots(display);
//   [draw] shots.capture("a.png");   // before the swap
//   shots.collect();                 // once a frame, with the display's context current
//   auto failed = shots.finish();    // every file written, or named here
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Display;

class ScreenshotQueue {
public:
    explicit ScreenshotQueue(Display& display);
    ~ScreenshotQueue();
    ScreenshotQueue(const ScreenshotQueue&) = delete;
    ScreenshotQueue& operator=(const ScreenshotQueue&) = delete;

    // Starts reading the frame just drawn, for `path`.
    void capture(const std::string& path);
    // Hands the read-backs that have arrived to the encoder.
    void collect();
    // Waits until every capture is written; the paths that could not be, in capture order.
    std::vector<std::string> finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
