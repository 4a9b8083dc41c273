#include "engine/render/ScreenshotQueue.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/render/Display.h"
#include "engine/render/Image.h"

namespace engine {

#ifdef __EMSCRIPTEN__

struct ScreenshotQueue::Impl {
    Display& display;
    std::vector<std::string> failed;
};

ScreenshotQueue::ScreenshotQueue(Display& display) : impl_(std::make_unique<Impl>(Impl{display, {}})) {}
ScreenshotQueue::~ScreenshotQueue() = default;

void ScreenshotQueue::capture(const std::string& path) {
    if (!impl_->display.writeScreenshot(path)) impl_->failed.push_back(path);
}

void ScreenshotQueue::collect(bool) {}

std::vector<std::string> ScreenshotQueue::finish() { return std::exchange(impl_->failed, {}); }

#else

namespace {

// GL rows come bottom first, and blending leaves anything in alpha: a picture is stored
// top row first and opaque.
Image pictureOf(const std::vector<unsigned char>& raw, int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.channels = 4;
    img.pixels.resize(raw.size());
    const size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y) std::copy_n(&raw[size_t(h - 1 - y) * row], row, &img.pixels[size_t(y) * row]);
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

}  // namespace

struct ScreenshotQueue::Impl {
    explicit Impl(Display& d) : display(d) {}

    // A frame the GL is still drawing, read from `target` once `fence` says it is drawn.
    struct Reading {
        size_t index;
        std::string path;
        GLuint target = 0;
        GLsync fence = nullptr;
        int w = 0, h = 0;
    };
    // Pixels that have arrived, to encode.
    struct Job {
        size_t index;
        std::string path;
        std::vector<unsigned char> raw;
        int w, h;
    };

    Display& display;
    size_t captured = 0;
    std::deque<Reading> reading;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool closing = false;
    std::vector<std::pair<size_t, std::string>> failed;
    std::thread encoder;

    // Takes the oldest read-back out of its buffer; with `wait`, however long the GL takes.
    bool take(bool wait) {
        Reading& r = reading.front();
        const GLenum state = glClientWaitSync(r.fence, GL_SYNC_FLUSH_COMMANDS_BIT, wait ? GLuint64(10'000'000'000) : 0);
        if (state == GL_TIMEOUT_EXPIRED && !wait) return false;
        Job job{r.index, r.path, {}, r.w, r.h};
        if (state != GL_WAIT_FAILED) {
            // Drawn by now, so the read is a copy and waits for nothing.
            job.raw.resize(size_t(r.w) * size_t(r.h) * 4);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, r.target);
            glReadBuffer(r.target ? GL_COLOR_ATTACHMENT0 : GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, job.raw.data());
        }
        glDeleteSync(r.fence);
        reading.pop_front();
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
        if (!encoder.joinable()) encoder = std::thread([this] { encode(); });
        return true;
    }

    void encode() {
        std::unique_lock<std::mutex> lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return closing || !jobs.empty(); });
            if (jobs.empty()) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            const bool ok = !job.raw.empty() && pictureOf(job.raw, job.w, job.h).writePng(job.path);
            lock.lock();
            if (!ok) failed.emplace_back(job.index, job.path);
        }
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            closing = true;
        }
        wake.notify_one();
        if (encoder.joinable()) encoder.join();
        closing = false;
    }
};

ScreenshotQueue::ScreenshotQueue(Display& display) : impl_(std::make_unique<Impl>(display)) {}

ScreenshotQueue::~ScreenshotQueue() { finish(); }

void ScreenshotQueue::capture(const std::string& path) {
    Impl& im = *impl_;
    Impl::Reading r{im.captured++, path};
    r.w = im.display.drawableWidth();
    r.h = im.display.drawableHeight();
    if (r.w <= 0 || r.h <= 0) {
        std::lock_guard<std::mutex> lock(im.mutex);
        im.failed.emplace_back(r.index, path);
        return;
    }
    // Nothing is read yet: a software renderer reads at once, waiting for the frame to
    // be drawn. The frame is sent on its way and read once drawn, by the next collect()
    // that finds it so, at the latest before the next frame is drawn over it.
    r.target = im.display.resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, im.display.framebuffer());
    r.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    im.reading.push_back(std::move(r));
}

void ScreenshotQueue::collect(bool drawingNext) {
    while (!impl_->reading.empty() && impl_->take(drawingNext)) {
    }
}

std::vector<std::string> ScreenshotQueue::finish() {
    Impl& im = *impl_;
    while (!im.reading.empty()) im.take(true);
    im.stop();
    std::sort(im.failed.begin(), im.failed.end());
    std::vector<std::string> out;
    for (auto& f : im.failed) out.push_back(std::move(f.second));
    im.failed.clear();
    return out;
}

#endif

}  // namespace engine
