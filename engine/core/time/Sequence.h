#pragma once
// Timed sequences: C++20 coroutines that wait seconds of game time or one frame.
//   Sequence Foo::Run() { doA(); co_await wait(0.2f); doB(); co_await nextFrame(); }
// Keep temporaries with destructors (lambdas, strings) out of co_await expressions.
// A sequence starts running at once (up to its first wait) when it is started.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Sequencer;

class Sequence {
public:
    struct promise_type {
        Sequencer* sequencer = nullptr;
        double wakeTime = 0;
        long long wakeFrame = -1;            // resume at this frame or later
        std::coroutine_handle<> continuation;  // a parent awaiting this sequence
        bool done = false;
        std::exception_ptr error;  // rethrown to whoever resumed the sequence

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { done = true; }
        void unhandled_exception() {
            error = std::current_exception();
            done = true;
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return bool(handle_); }

private:
    Handle handle_;
};

// co_await wait(s): resumes at the first frame at or after s seconds of game time.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }

// co_await nextFrame(): resumes in the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}
};
inline WaitFrame nextFrame() { return WaitFrame{}; }

// To wait for a condition, loop:  while (!load->isDone) co_await nextFrame();
// Awaitables stay trivial on purpose: GCC 12 can destroy a temporary with a
// destructor inside a co_await expression twice.

}  // namespace engine
