/*
 * Turns one scene into one call of the forward renderer per frame. render() first drops stale
 * caches, then resets the draw list, views and light, lets gather() refill them by a depth-first
 * walk, and passes them on. The walk turns asset names into GPU objects through maps that live
 * across frames, so only names met for the first time cost an upload. The maps own what the draw
 * list is given pointers to, and must keep it until the frame is drawn.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturePatterns.h"

#include <cstdio>

namespace engine {

namespace {
// Edge of a pattern texture: sharp at a few metres, 340 KB with its mipmaps.
constexpr int kPatternSize = 256;
}  // namespace

SceneRenderer::SceneRenderer(ForwardRenderer& renderer, const RenderAssets& assets)
    : renderer_(renderer), assets_(assets), assetsVersion_(assets.version()) {}

// Defaulted here rather than in the header, where Mesh and Texture are only declared: destroying
// the unique_ptr maps needs the full types.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::applyQuality(const GraphicsQuality& quality) {
    if (quality.version() == qualityVersion_) return;
    qualityVersion_ = quality.version();
    renderer_.setQuality(quality.level(), quality.applyExpensiveChanges());
}

void SceneRenderer::render(const Scene& scene, int width, int height, ParticleSystem* particles) {
    if (assets_.version() != assetsVersion_) {
        // The catalogue changed: rebuild GPU copies as they are met again.
        assetsVersion_ = assets_.version();
        // Done before the walk, since gather() hands out pointers into both maps. textures_ is
        // kept: rebuilt materials find their files and patterns there without loading again.
        meshes_.clear();
        materials_.clear();
    }
    list_.clear();
    cameras_.clear();
    haveLight_ = false;
    for (const auto& root : scene.roots()) gather(*root);
    std::span<const ParticleSprite> sprites;
    if (particles) sprites = particles->sprites();
    // Without a light this frame, light_ may still hold an older frame's values, so null is passed
    // instead.
    renderer_.render(list_, cameras_, haveLight_ ? &light_ : nullptr, width, height, sprites);
}

void SceneRenderer::gather(const Object& object) {
    // Returning here skips the children too, so an object that is not live or is about to be
    // destroyed hides its whole subtree.
    if (!object.live() || object.destroyPending()) return;
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (auto* r = dynamic_cast<const Renderer*>(component.get())) {
            const Mesh* mesh = gpuMesh(r->mesh.name);
            if (mesh) list_.add(mesh, gpuMaterial(r->material.name), object.transform().localToWorld(), r->castShadows);
        } else if (auto* c = dynamic_cast<const Camera*>(component.get())) {
            cameras_.push_back(c->view());
        } else if (auto* l = dynamic_cast<const Light*>(component.get())) {
            // A parent's components come before its children's, so the first enabled light on that
            // path wins and later ones are ignored.
            if (!haveLight_) light_ = l->view(), haveLight_ = true;
        }
    }
    for (const auto& child : object.children()) gather(*child);
}

const Mesh* SceneRenderer::gpuMesh(const std::string& name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return it->second.get();
    const MeshData* data = assets_.mesh(name);
    // An unknown name is remembered as nothing to draw.
    auto& slot = meshes_[name];
    // Data without indices also leaves the slot null, so gather() skips the renderer.
    if (data && !data->indices.empty()) slot = std::make_unique<Mesh>(*data);
    return slot.get();
}

// Returns a pointer into materials_; std::map nodes do not move, so it stays valid while later
// names are added in the same walk.
const Material* SceneRenderer::gpuMaterial(const std::string& name) {
    auto it = materials_.find(name);
    if (it != materials_.end()) return &it->second;
    const Material* def = assets_.material(name);
    // The fallback is stored under the asked name, so the lookup is not repeated until the
    // catalogue's version changes.
    if (!def) def = assets_.material("Default");
    Material m = def ? *def : Material{};
    if (!m.textureFile.empty() && !m.texture) {
        auto t = textures_.find(m.textureFile);
        if (t == textures_.end()) {
            std::string error;
            std::unique_ptr<Texture> loaded = Texture::load(m.textureFile, error);
            // A missing texture is a warning once; the material draws untextured.
            if (!loaded && missingTextures_.insert(m.textureFile).second)
                std::fprintf(stderr, "render: warning: %s\n", error.c_str());
            t = textures_.emplace(m.textureFile, std::move(loaded)).first;
        }
        // Null after a failed load. The pattern is not tried then, because a file name takes
        // precedence.
        m.texture = t->second.get();
    } else if (!m.pattern.empty() && !m.texture) {
        // Patterns share one texture per name, keyed apart from file paths.
        const std::string key = "pattern:" + m.pattern;
        auto t = textures_.find(key);
        if (t == textures_.end()) {
            std::vector<std::uint8_t> pixels = texturePatternPixels(m.pattern, kPatternSize);
            std::unique_ptr<Texture> made;
            if (!pixels.empty()) made = std::make_unique<Texture>(kPatternSize, kPatternSize, pixels.data());
            t = textures_.emplace(key, std::move(made)).first;
        }
        m.texture = t->second.get();
    }
    return &materials_.emplace(name, std::move(m)).first->second;
}

}  // namespace engine
