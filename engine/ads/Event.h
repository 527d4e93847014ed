#pragma once
// A list of handlers called in the order they subscribed. Ad SDK events reach the
// game through these, always on the main thread.

#include <functional>
#include <utility>
#include <vector>

namespace engine::ads {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    void subscribe(Handler h) { handlers_.push_back(std::move(h)); }
    void clear() { handlers_.clear(); }
    std::size_t size() const { return handlers_.size(); }
    void raise(Args... args) const {
        // A handler may subscribe more (or replace the object); call the ones there now.
        const auto copy = handlers_;
        for (const auto& h : copy) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine::ads
