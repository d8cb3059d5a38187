#pragma once
// Base of every scene object and component, and the weak reference scripts hold them by.
// A Ref reads null once its target is destroyed, so no script can reach freed memory.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace ts {

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) : life_(std::make_shared<char>(0)) {}  // a copy is a new life
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    bool alive() const { return life_ != nullptr; }

protected:
    // Called by the world when the object is destroyed: every Ref to it reads null from now on.
    void endLife() { life_.reset(); }

private:
    template <class T>
    friend class Ref;
    friend class RefBase;
    friend class World;
    std::shared_ptr<char> life_;
};

class RefBase;

// While a tree of objects is being copied, every Ref copied into the new tree is noted here and
// afterwards pointed at the copy of its target when that target was copied too.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;
    std::unordered_set<RefBase*> pending;
    static CloneContext*& current() {
        static thread_local CloneContext* active = nullptr;
        return active;
    }
    void remapAll();
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* target) { assign(target); }
    RefBase(const RefBase& other) : ptr_(other.ptr_), life_(other.life_) {
        if (auto* ctx = CloneContext::current()) ctx->pending.insert(this);
    }
    RefBase& operator=(const RefBase& other) {
        ptr_ = other.ptr_;
        life_ = other.life_;
        return *this;
    }
    ~RefBase() {
        if (auto* ctx = CloneContext::current()) ctx->pending.erase(this);
    }

    Object* rawObject() const { return life_.expired() ? nullptr : ptr_; }

protected:
    void assign(Object* target) {
        ptr_ = target;
        if (target && target->life_) {
            life_ = target->life_;
        } else {
            ptr_ = nullptr;
            life_.reset();
        }
    }

private:
    friend struct CloneContext;
    Object* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(static_cast<T*>(other.get())) {}

    Ref& operator=(T* target) {
        assign(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        assign(nullptr);
        return *this;
    }

    T* get() const { return static_cast<T*>(rawObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
};

inline void CloneContext::remapAll() {
    for (RefBase* ref : pending) {
        Object* target = ref->ptr_;
        if (ref->life_.expired()) continue;
        auto it = map.find(target);
        if (it != map.end()) ref->assign(it->second);
    }
    pending.clear();
}

}  // namespace ts
