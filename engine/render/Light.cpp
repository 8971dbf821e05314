/*
 * Turns the Light component's editable fields into the DirectionalLight value the renderer takes,
 * and registers those fields under their names.
 */
#include "engine/render/Light.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/GraphicsQuality.h"

namespace engine {

// Any text other than "soft" or "hard", an empty one included, reads as no shadows.
ShadowMode Light::shadowMode() const {
    if (shadows == "soft") return ShadowMode::Soft;
    if (shadows == "hard") return ShadowMode::Hard;
    return ShadowMode::None;
}

void Light::setShadowMode(ShadowMode mode) {
    shadows = mode == ShadowMode::Soft ? "soft" : mode == ShadowMode::Hard ? "hard" : "none";
}

DirectionalLight Light::view() const {
    DirectionalLight l;
    l.direction = object().transform().forward();
    l.color = color;
    l.intensity = intensity;
    l.shadows = shadowMode();
    // Only the copy is overridden, so the component's own setting returns once shadows are allowed
    // again. Without a runtime or a GraphicsQuality service that setting stands.
    if (Runtime* rt = runtime()) {
        if (auto* q = rt->service<GraphicsQuality>(); q && !q->shadowsAllowed()) l.shadows = ShadowMode::None;
    }
    l.shadowStrength = shadowStrength;
    l.skyAmbient = skyAmbient;
    l.groundAmbient = groundAmbient;
    return l;
}

void registerLight(Registry& r) {
    r.add<Light>("Light")
        .choice("shadows", &Light::shadows, {"none", "hard", "soft"})
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadowStrength", &Light::shadowStrength)
        .field("skyAmbient", &Light::skyAmbient)
        .field("groundAmbient", &Light::groundAmbient);
}

}  // namespace engine
