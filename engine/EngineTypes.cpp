#include "engine/EngineTypes.h"

#include <mutex>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"

namespace engine {

void registerUiTypes(Registry&);  // engine/ui/UiTypes.cpp

// Each module's table of classes, defined in that module's folder. Add new modules here.
using ModuleRegistration = void (*)(Registry&);
static const ModuleRegistration kModules[] = {
    nullptr,           registerRenderTypes, registerAudioTypes, registerPhysicsTypes,
    registerAnimTypes, registerNavTypes,    registerUiTypes,
};

void registerEngineTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (ModuleRegistration m : kModules)
            if (m) m(Registry::instance());
    });
}

}  // namespace engine
