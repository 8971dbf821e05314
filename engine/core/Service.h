// Services: the systems a runtime or a scene carries (physics world, crowd, audio mixer,
// preferences...), found by type. Their hooks run in the frame after the behaviours' hook of
// the same name, in the order the services were added.
#pragma once

#include <memory>
#include <typeinfo>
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
        // Found many times a frame: the type's own record first (one pointer compare per
        // service), then by name, which tells types apart across shared libraries.
        const std::type_info& wanted = typeid(T);
        for (auto& entry : services_)
            if (entry.type == &wanted) return static_cast<T*>(entry.service.get());
        for (auto& entry : services_)
            if (*entry.type == wanted) return static_cast<T*>(entry.service.get());
        return nullptr;
    }
    template <class T, class... Args>
    T& emplace(Args&&... args) {
        if (T* existing = find<T>()) return *existing;
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        services_.push_back({&typeid(T), std::move(s)});
        return ref;
    }
    template <class T>
    void add(std::unique_ptr<T> s) {
        services_.push_back({&typeid(T), std::move(s)});
    }
    template <class F>
    void forEach(F&& f) const {
        for (size_t i = 0; i < services_.size(); ++i) f(*services_[i].service);
    }
    void clear() {
        // Last added goes first: later services may lean on earlier ones.
        while (!services_.empty()) services_.pop_back();
    }
    ~ServiceSet() { clear(); }

private:
    struct Entry {
        const std::type_info* type;
        std::unique_ptr<Service> service;
    };
    std::vector<Entry> services_;
};

}  // namespace engine
