// Light component: the scene's directional light (the sun), shining along its object's +Z.
// The first enabled light on a live object, in hierarchy order, lights the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/DirectionalLight.h"

#include <string>

namespace engine {

class Registry;

class Light : public Component {
public:
    // "none", "hard" or "soft".
    std::string shadows = "soft";
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    // 0..1: how much direct light shadows take away.
    float shadowStrength = 1;
    Color skyAmbient{0.42f, 0.5f, 0.62f, 1};
    Color groundAmbient{0.28f, 0.25f, 0.22f, 1};

    ShadowMode shadowMode() const;
    void setShadowMode(ShadowMode mode);
    // This light as the renderer takes it, from the object's world rotation.
    DirectionalLight view() const;
};

void registerLight(Registry& registry);

}  // namespace engine
