#pragma once
// Weak references to engine-owned things (objects, transforms, components).
// A destroyed thing reads as empty through every reference at once, while its
// memory lives on until the end of the frame so that running code stays safe.

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Handleable;

struct HandleBlock {
    Handleable* target = nullptr;
};

class Handleable {
public:
    Handleable() : block_(std::make_shared<HandleBlock>(HandleBlock{this})) {}
    Handleable(const Handleable&) = delete;
    Handleable& operator=(const Handleable&) = delete;
    virtual ~Handleable() { block_->target = nullptr; }

    const std::shared_ptr<HandleBlock>& handleBlock() const { return block_; }
    bool alive() const { return block_->target != nullptr; }

protected:
    friend class World;  // destruction empties every reference at once
    void invalidateHandles() { block_->target = nullptr; }

private:
    std::shared_ptr<HandleBlock> block_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : block_(p ? p->handleBlock() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return block_ && block_->target ? static_cast<T*>(block_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { block_.reset(); }

private:
    std::shared_ptr<HandleBlock> block_;
};

}  // namespace engine
