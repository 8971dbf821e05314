// The forward renderer: draws a DrawList through a list of cameras with one directional
// light, into an offscreen target sized by the quality level's resolution scale and
// multisampling, then scales it onto the window's back buffer (smoothing its edges with FXAA
// where the level asks for that instead of samples).
//
// Per frame: a shadow pass (when the light casts shadows and the quality level allows them)
// for the camera that fills most of the screen, then each camera in depth order: clear its
// viewport (or draw its sky), cull the items against its frustum and draw distance, group what is left by mesh
// and material and draw each group as one instanced call. After render() the window's
// framebuffer is bound with a full-window viewport, ready for widgets, a screenshot and the
// swap.
//
// Needs a current GL context for its whole life (see GlContext).
#pragma once

#include "engine/render/CameraView.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawList.h"
#include "engine/render/Particles.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderStats.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class ShaderProgram;
class Texture;

class ForwardRenderer {
public:
    // `es` chooses GLSL ES 3.00 over GLSL 3.30 (GlContext::isEs()). Null and a message when
    // the shaders do not build.
    static std::unique_ptr<ForwardRenderer> create(bool es, std::string& error);
    ~ForwardRenderer();
    ForwardRenderer(const ForwardRenderer&) = delete;
    ForwardRenderer& operator=(const ForwardRenderer&) = delete;

    // Switches the quality level (clamped to 0..5) from the next frame. With
    // `applyExpensiveChanges` false the settings that reallocate GPU memory (multisampling,
    // resolution scale, shadow map size) keep their current values.
    void setQuality(int level, bool applyExpensiveChanges = true);
    // Custom settings in place of a level's (levels stay the usual way to choose).
    void setQuality(const QualitySettings& settings) { quality_ = settings; }
    // The settings in effect.
    const QualitySettings& quality() const { return quality_; }

    // Draws one frame into the window's back buffer of `width` x `height` pixels. `light`
    // may be null (ambient light only). Cameras with an empty viewport are skipped.
    // `particles` are drawn blended over the solid geometry of perspective cameras.
    void render(const DrawList& list, std::span<const CameraView> cameras, const DirectionalLight* light, int width,
                int height, std::span<const ParticleSprite> particles = {});

    const RenderStats& stats() const { return stats_; }

private:
    ForwardRenderer() = default;
    void ensureTargets(int width, int height);
    void ensureShadowMap(int size);
    void releaseTargets();
    void shadowPass(const DrawList& list, const CameraView& camera, const DirectionalLight& light, float aspect);
    void cameraPass(const DrawList& list, const CameraView& camera, const DirectionalLight* light, int sceneWidth,
                    int sceneHeight);
    // The gradient sky of a CameraClear::Sky camera, behind whatever follows.
    void drawSky(const CameraView& camera, const gfx::Mat4& viewProjection, const DirectionalLight* light);
    void drawParticles(const gfx::Mat4& cameraWorld, const gfx::Mat4& viewProjection);
    // Sorts `visible_` by material and mesh, uploads their matrices and draws each run.
    void drawVisible(const DrawList& list, bool depthOnly, int& calls, int& instances);

    std::unique_ptr<ShaderProgram> lit_, depth_, sky_, particle_, fxaa_;
    unsigned skyVao_ = 0;
    unsigned particleVao_ = 0, particleBuffer_ = 0;
    std::vector<float> particleData_;
    std::span<const ParticleSprite> particles_;
    std::unique_ptr<Texture> white_;
    QualitySettings quality_ = QualitySettings::forLevel(3);
    RenderStats stats_;

    unsigned instanceBuffer_ = 0;
    std::vector<float> instanceData_;
    std::vector<std::uint32_t> visible_;

    // Scene target: multisampled when samples_ > 0, resolved into resolveFbo_.
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    unsigned resolveFbo_ = 0, resolveColor_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0, samples_ = -1;
    // The scene's colour is a texture (for FXAA) rather than a renderbuffer.
    bool sceneTexture_ = false;
    int maxSamples_ = 0;

    unsigned shadowFbo_ = 0, shadowMap_ = 0;
    int shadowMapSize_ = 0;
    // Set by the shadow pass for the camera passes of the same frame.
    int shadowMode_ = 0;
    gfx::Mat4 lightViewProjection_;
    float shadowTexelWorld_ = 0;
    float shadowFadeStart_ = 0, shadowFadeEnd_ = 0;
};

}  // namespace engine
