// Draws a scene: walks its live objects in hierarchy order, gathers the enabled Renderer
// components into a draw list, the enabled Camera components into views and the first
// enabled Light as the sun, and hands them to the forward renderer. Keeps the GPU copies of
// the named meshes, materials and textures it meets (made on first use, remade when the
// asset catalogue changes).
//
// Windowed only: needs a current GL context for its whole life.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/Material.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class GraphicsQuality;
class Mesh;
class Object;
class ParticleSystem;
class RenderAssets;
class Scene;
class Texture;

class SceneRenderer {
public:
    SceneRenderer(ForwardRenderer& renderer, const RenderAssets& assets);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Takes the level from the service when it changed since the last call.
    void applyQuality(const GraphicsQuality& quality);
    // One frame into the window's back buffer of `width` x `height` pixels, with the
    // particles of `particles` (may be null) over it.
    void render(const Scene& scene, int width, int height, ParticleSystem* particles = nullptr);

    // What the last render drew, for tests and the frame-time overlay.
    const DrawList& drawList() const { return list_; }
    std::size_t cameraCount() const { return cameras_.size(); }
    const RenderStats& stats() const { return renderer_.stats(); }

private:
    void gather(const Object& object);
    const Mesh* gpuMesh(const std::string& name);
    const Material* gpuMaterial(const std::string& name);

    ForwardRenderer& renderer_;
    const RenderAssets& assets_;
    unsigned assetsVersion_ = 0;
    unsigned qualityVersion_ = ~0u;
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes_;
    std::map<std::string, Material, std::less<>> materials_;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
    std::set<std::string> missingTextures_;

    DrawList list_;
    std::vector<CameraView> cameras_;
    DirectionalLight light_;
    bool haveLight_ = false;
};

}  // namespace engine
