// Services: the systems a runtime or a scene carries (physics world, crowd, audio mixer,
// preferences...), found by type. Their hooks run in the frame after the behaviours' hook of
// the same name, in the order the services were added.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Service {
public:
    virtual ~Service() = default;
    // Each fixed step, after the behaviours' fixedUpdate (physics steps and raises events).
    virtual void fixedStep(float dt) {}
    // Each frame, after the behaviours' update.
    virtual void update(float dt) {}
    // Each frame, after the behaviours' lateUpdate.
    virtual void lateUpdate(float dt) {}
    // At the end of each frame, after deferred destroys.
    virtual void endFrame() {}
    // The application is paused (focus lost) or quits.
    virtual void pause() {}
    virtual void quit() {}
};

class ServiceSet {
public:
    template <class T>
    T* find() const {
        for (auto& [type, s] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
        return nullptr;
    }
    template <class T, class... Args>
    T& emplace(Args&&... args) {
        if (T* existing = find<T>()) return *existing;
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        services_.emplace_back(std::type_index(typeid(T)), std::move(s));
        return ref;
    }
    template <class T>
    void add(std::unique_ptr<T> s) {
        services_.emplace_back(std::type_index(typeid(T)), std::move(s));
    }
    template <class F>
    void forEach(F&& f) const {
        for (size_t i = 0; i < services_.size(); ++i) f(*services_[i].second);
    }
    void clear() {
        // Last added goes first: later services may lean on earlier ones.
        while (!services_.empty()) services_.pop_back();
    }
    ~ServiceSet() { clear(); }

private:
    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;
};

}  // namespace engine
