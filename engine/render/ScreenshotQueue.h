#pragma once
// Screenshots that hold the frame up as little as can be: the frame just drawn is left to
// the GL to finish while the game goes on, read at a later frame once it is drawn (before
// another is drawn over it), and turned into a PNG on a thread of its own. In the
// browser, which has no threads, each is read and written at once.
//
//   ScreenshotQueue shots(display);
//   [draw] shots.capture("a.png");   // before the swap
//   shots.collect(drawing);          // once a frame before it is drawn, context current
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
    // Reads the captured frames that are drawn and hands them to the encoder; with
    // `drawingNext` (a frame is about to be drawn over them) all of them, waiting if need be.
    void collect(bool drawingNext);
    // Waits until every capture is written; the paths that could not be, in capture order.
    std::vector<std::string> finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
