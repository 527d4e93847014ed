#pragma once
// Timed routines as C++20 coroutines. A routine belongs to the component that
// started it, runs at once up to its first wait, and stops with its object's
// deactivation or destruction. Waits: scaled seconds, real seconds, one frame.
//
//   Routine Wait() { co_await WaitSeconds{2}; scenes().load("GamePlay"); }
//   startRoutine(Wait());

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, ScaledSeconds, RealSeconds, Frame };

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitAmount = 0.0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double amount;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = kind;
        h.promise().waitAmount = amount;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {WaitKind::ScaledSeconds, seconds}; }
};
struct WaitRealSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {WaitKind::RealSeconds, seconds}; }
};
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {WaitKind::Frame, 0.0}; }
};

}  // namespace engine
