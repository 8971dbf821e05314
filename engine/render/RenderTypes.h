// Registers the render module's components (Renderer, Camera, Light,
// FollowCamera, OrbitCamera) with the registry.
#pragma once

namespace engine {

class Registry;
void registerRenderTypes(Registry& registry);

}  // namespace engine
