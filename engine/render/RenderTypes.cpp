/*
 * Passes one registry to each component's own register function in turn; a component left out of
 * this list is not registered by this call.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light.h"
#include "engine/render/OrbitCamera.h"
#include "engine/render/Outfit.h"
#include "engine/render/Renderer.h"

namespace engine {

void registerRenderTypes(Registry& registry) {
    registerRenderer(registry);
    registerCamera(registry);
    registerLight(registry);
    registerFollowCamera(registry);
    registerOrbitCamera(registry);
    registerOutfit(registry);
}

}  // namespace engine
