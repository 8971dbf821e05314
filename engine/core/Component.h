// Base of everything attached to an object: renderers, colliders, widgets, kit components
// and behaviours. Each has an enabled flag; it is active while enabled and its object live.
//
// Engine hooks, all on the main thread, only while the object's scene is running:
//   onActivate()   it became active (enabled and live), including when its scene starts;
//   onDeactivate() it stopped being active, or is about to be destroyed while active;
//   onDestroy()    just before it is destroyed (at the end of a frame or with its scene).
// Constructors and field assignment may run on a loader thread: touch no services there.
#pragma once

#include <string>

#include "engine/core/Handle.h"

namespace engine {

class Object;
class Scene;
class Runtime;
struct ClassInfo;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    Scene* scene() const;
    // The runtime of the running scene; nullptr while the scene is being built.
    Runtime* runtime() const;

    // The registered class of this component (its console and scene-data name).
    const ClassInfo* classInfo() const;
    std::string typeName() const;

    HandleId handleId() const { return handle_; }

protected:
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onDestroy() {}

private:
    friend class Object;
    friend class Scene;
    void refreshActivation();
    void deactivateForDestroy();

    Object* object_ = nullptr;
    HandleId handle_;
    bool enabled_ = true;
    bool activated_ = false;
};

}  // namespace engine
