/*
 * Registers the Renderer component and ties three of its members to their field names.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Registry.h"

namespace engine {

void registerRenderer(Registry& r) {
    r.add<Renderer>("Renderer")
        .field("mesh", &Renderer::mesh)
        .field("material", &Renderer::material)
        .field("castShadows", &Renderer::castShadows);
}

}  // namespace engine
