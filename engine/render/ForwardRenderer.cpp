/*
 * Draws a frame with OpenGL in up to three stages: a depth pass from the light, one pass per
 * camera into an offscreen target, and a copy of that target onto the window. render() drives the
 * stages in that order, because shadowPass leaves behind the map, matrix and mode that cameraPass
 * hands to the lit shader. Both passes cull the draw list into the shared visible_ list and let
 * drawVisible sort and batch it, so each refills the list first. Quality settings are merely
 * stored by setQuality; the targets and shadow map catch up during the next render. A current GL
 * context is needed from create() through destruction.
 */
#include "engine/render/ForwardRenderer.h"

#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

using gfx::Mat4;
using gfx::Vec3;

// How far behind the shadowed area (toward the light) casters are still drawn, in metres.
constexpr float kShadowCasterReach = 200.0f;
constexpr int kShadowUnit = 1;

// Scene exposure before tone mapping.
constexpr float kExposure = 1.0f;
// The ambient colours are given as sRGB looks; in linear light they need this much more
// strength to fill shadows the way those colours suggest.
constexpr float kAmbientStrength = 2.2f;

float srgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
Vec3 linear(const gfx::Color& c) { return {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b)}; }

void uniform3(int location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

// The sky made from a camera's clear colour, as it shows on screen (sRGB): that colour
// overhead, a lighter haze at the horizon and a darker one below it.
struct SkyColors {
    Vec3 zenith, horizon, below;
};

// Works on display values, not linear ones. A channel of 0.5 gives 0.5 + 0.5 * 0.32 = 0.66 at the
// horizon and 0.66 * 0.55 = 0.363 below it.
SkyColors skyFrom(const gfx::Color& c) {
    Vec3 zenith{c.r, c.g, c.b};
    Vec3 horizon = zenith + (Vec3{1, 1, 1} - zenith) * 0.32f;
    return {zenith, horizon, horizon * 0.55f};
}

Vec3 linear(Vec3 display) { return linear(gfx::Color{display.x, display.y, display.z, 1}); }

// Where distant geometry fades to, as it shows on screen: the sky's horizon, or the flat
// clear colour.
Vec3 fogColor(const CameraView& camera) {
    if (camera.clear != CameraClear::Sky) return {camera.clearColor.r, camera.clearColor.g, camera.clearColor.b};
    return skyFrom(camera.clearColor).horizon;
}

// Both planes are forced into a usable range, since a near plane at zero or a far plane on top of
// the near one would make the projection divide by zero. With near and far both 0, near becomes
// 0.001 and far 0.001001.
Mat4 projectionFor(const CameraView& camera, float aspect, float farZ) {
    float nearZ = std::max(camera.nearZ, 1e-3f);
    farZ = std::max(farZ, nearZ * 1.001f);
    if (camera.orthographic) {
        float h = camera.orthoHalfHeight, w = h * aspect;
        return gfx::orthographicLH(-w, w, -h, h, nearZ, farZ);
    }
    return gfx::perspectiveLH(camera.fovYDegrees, aspect, nearZ, farZ);
}

}  // namespace

// Any shader that fails to build ends creation with null, and the unique_ptr destroys the partly
// built renderer on the way out. The same error string is passed to each build.
std::unique_ptr<ForwardRenderer> ForwardRenderer::create(bool es, std::string& error) {
    std::unique_ptr<ForwardRenderer> r(new ForwardRenderer());
    r->lit_ = ShaderProgram::build("lit", shaders::kLitVertex, shaders::kLitFragment, es, error);
    if (!r->lit_) return nullptr;
    r->depth_ = ShaderProgram::build("depth", shaders::kDepthVertex, shaders::kDepthFragment, es, error);
    if (!r->depth_) return nullptr;
    r->sky_ = ShaderProgram::build("sky", shaders::kSkyVertex, shaders::kSkyFragment, es, error);
    if (!r->sky_) return nullptr;
    r->particle_ = ShaderProgram::build("particle", shaders::kParticleVertex, shaders::kParticleFragment, es, error);
    if (!r->particle_) return nullptr;
    // FXAA shares the sky's vertex shader, so both cover the screen with the same three vertices
    // and no vertex buffer; that is why the final pass in render() also draws with skyVao_.
    r->fxaa_ = ShaderProgram::build("fxaa", shaders::kSkyVertex, shaders::kFxaaFragment, es, error);
    if (!r->fxaa_) return nullptr;
    // Particles: per-instance centre and size, colour, and kind, from one stream buffer.
    glGenVertexArrays(1, &r->particleVao_);
    glGenBuffers(1, &r->particleBuffer_);
    glBindVertexArray(r->particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->particleBuffer_);
    const int sizes[3] = {4, 4, 2};
    // Ten interleaved floats per sprite put the three attributes at float offsets 0, 4 and 8. The
    // offset must grow before a does, because it adds the size of the attribute just set up.
    // drawParticles packs its floats in this same order.
    for (GLuint a = 0, offset = 0; a < 3; offset += static_cast<GLuint>(sizes[a]), ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, 10 * sizeof(float),
                              reinterpret_cast<void*>(static_cast<std::uintptr_t>(offset * sizeof(float))));
        // A divisor of 1 advances the attribute once per instance, so all six vertices of a sprite
        // read the same values.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The sky's triangle has no vertex buffers, but a core context draws only with a VAO.
    glGenVertexArrays(1, &r->skyVao_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Stands in for the texture of materials that have none, so drawVisible can bind something for
    // every material.
    r->white_ = std::make_unique<Texture>(1, 1, white);
    glGenBuffers(1, &r->instanceBuffer_);
    // Kept so that ensureTargets can cap the requested sample count to what the driver supports.
    glGetIntegerv(GL_MAX_SAMPLES, &r->maxSamples_);

    // Sampler units are part of the program's own state, so setting them once here lasts as long
    // as the program does.
    glUseProgram(r->lit_->id());
    glUniform1i(r->lit_->uniform("uTexture"), 0);
    glUniform1i(r->lit_->uniform("uShadowMap"), kShadowUnit);
    glUseProgram(0);
    // A depth texture is bound to the shadow unit even while shadows are off.
    r->ensureShadowMap(1);
    return r;
}

ForwardRenderer::~ForwardRenderer() {
    releaseTargets();
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
}

// Without the expensive changes, the sample count, resolution scale and an existing shadow map
// size are carried over. Going from a 2048 map to a level that asks for 1024 keeps 2048, while a
// level that asks for 0 still switches shadows off. Coming back from 0 takes the new level's size.
void ForwardRenderer::setQuality(int level, bool applyExpensiveChanges) {
    QualitySettings next = QualitySettings::forLevel(level);
    if (!applyExpensiveChanges) {
        next.msaaSamples = quality_.msaaSamples;
        next.resolutionScale = quality_.resolutionScale;
        // Shadows may be switched on or off, but an existing map keeps its size.
        if (next.shadowMapSize > 0 && quality_.shadowMapSize > 0) next.shadowMapSize = quality_.shadowMapSize;
    }
    quality_ = next;
}

void ForwardRenderer::releaseTargets() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    // sceneColor_ names either a texture or a renderbuffer, and sceneTexture_ tells which. The two
    // kinds have separate name spaces, so each must go to its own delete call; here a texture is
    // replaced by 0 and skipped.
    unsigned buffers[3] = {sceneTexture_ ? 0u : sceneColor_, sceneDepth_, resolveColor_};
    for (unsigned b : buffers)
        if (b) glDeleteRenderbuffers(1, &b);
    if (sceneTexture_) glDeleteTextures(1, &sceneColor_);
    sceneFbo_ = resolveFbo_ = sceneColor_ = sceneDepth_ = resolveColor_ = 0;
    sceneTexture_ = false;
    targetWidth_ = targetHeight_ = 0;
    // ensureTargets computes 0 or at least 2 samples, so -1 cannot match and the next call has to
    // rebuild.
    samples_ = -1;
}

void ForwardRenderer::ensureTargets(int width, int height) {
    // A request for 8 samples on a driver that allows 4 gives 4, and a request for 1 becomes 0,
    // meaning plain storage. Multisampling takes precedence: FXAA's texture target is used when
    // the result is 0.
    int samples = std::min(quality_.msaaSamples, maxSamples_);
    if (samples < 2) samples = 0;
    // FXAA reads the finished picture, so it is drawn into a texture.
    const bool texture = samples == 0 && quality_.fxaa;
    // Runs every frame, so unchanged targets must leave here before anything is freed or
    // allocated.
    if (width == targetWidth_ && height == targetHeight_ && samples == samples_ && texture == sceneTexture_) return;
    releaseTargets();
    targetWidth_ = width;
    targetHeight_ = height;
    samples_ = samples;
    sceneTexture_ = texture;

    // Allocates a renderbuffer at the target size; s is passed separately because the resolve
    // buffer has to be single-sampled even when the scene is not.
    auto storage = [&](unsigned rb, GLenum format, int s) {
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (s > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    glGenFramebuffers(1, &sceneFbo_);
    glGenRenderbuffers(1, &sceneDepth_);
    // Depth needs the same sample count as the colour buffer attached with it, or the framebuffer
    // is incomplete.
    storage(sceneDepth_, GL_DEPTH_COMPONENT24, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    if (texture) {
        glGenTextures(1, &sceneColor_);
        glBindTexture(GL_TEXTURE_2D, sceneColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has a single level, and the default minifying filter expects mipmaps, which
        // would leave it incomplete. Linear filtering also lets the FXAA pass scale the picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    } else {
        glGenRenderbuffers(1, &sceneColor_);
        storage(sceneColor_, GL_RGBA8, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    // Multisampled pixels cannot be stretched by a blit, so they are first averaged into this
    // buffer of equal size, which render() then scales onto the window.
    if (samples > 0) {
        glGenFramebuffers(1, &resolveFbo_);
        glGenRenderbuffers(1, &resolveColor_);
        storage(resolveColor_, GL_RGBA8, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

// Resizing respecifies the image under the same texture name, so the framebuffer and texture are
// generated just once. On return the map is still bound to the shadow unit, unit 0 is active and
// the window's framebuffer is bound; callers must bind their own target again.
void ForwardRenderer::ensureShadowMap(int size) {
    size = std::max(size, 1);
    if (size == shadowMapSize_) return;
    if (!shadowMap_) glGenTextures(1, &shadowMap_);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    shadowMapSize_ = size;
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // Sixteen bits resolve millimetres over the shadow's depth range, in half the memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // With comparison on, sampling yields the result of a depth test instead of the depth: lit
    // where the reference is less than or equal to the stored value.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // There is no colour attachment, so drawing and reading colour are turned off; otherwise
    // desktop GL can treat the framebuffer as incomplete. The array form of the call exists in
    // OpenGL ES too, unlike glDrawBuffer.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
}

// Runs the whole frame, from the optional shadow pass through the cameras to the window. The
// camera list may be empty and the light may be null; both cases still produce a picture.
void ForwardRenderer::render(const DrawList& list, std::span<const CameraView> cameras, const DirectionalLight* light,
                             int width, int height, std::span<const ParticleSprite> particles) {
    stats_ = {};
    particles_ = particles;
    // A window with no area would give zero-sized targets and a division by zero in the aspect
    // ratio, so sizes start at 1. At a scale of 0.75, a 1920 by 1080 window is drawn at 1440 by
    // 810.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * quality_.resolutionScale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * quality_.resolutionScale)));
    ensureTargets(sceneWidth, sceneHeight);

    // Cameras in depth order; the one covering most of the screen gets the shadows.
    std::vector<const CameraView*> order;
    for (const CameraView& c : cameras)
        if (c.viewport.width > 0 && c.viewport.height > 0) order.push_back(&c);
    // The stable sort keeps cameras of equal depth in the order the caller gave them, so which one
    // paints over the other does not change between frames.
    std::stable_sort(order.begin(), order.end(),
                     [](const CameraView* a, const CameraView* b) { return a->depth < b->depth; });
    const CameraView* main = nullptr;
    // The strict comparison gives a tie to the earlier camera: of two half-screen views, the one
    // with the lower depth gets the shadow map fitted to it. The other still samples that same
    // map.
    for (const CameraView* c : order)
        if (!main || c->viewport.width * c->viewport.height > main->viewport.width * main->viewport.height) main = c;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Depth clears obey the depth mask, so it must be on before the first pass clears.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are wound so that cross(b - a, c - a) points out of the front; in a left-handed
    // world that is clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Zero tells the lit shader to skip shadows. shadowPass raises it, so without this reset a
    // light switched off would leave last frame's map in use.
    shadowMode_ = 0;
    if (main && light && light->shadows != ShadowMode::None && quality_.shadowMapSize > 0) {
        // Measured in pixels, not viewport fractions: a view half as wide as a 1920 by 1080 target
        // has an aspect of 960 / 1080, about 0.89.
        float aspect = (main->viewport.width * sceneWidth) / std::max(main->viewport.height * sceneHeight, 1e-6f);
        shadowPass(list, *main, *light, aspect);
    }

    // ensureTargets and shadowPass can each leave a different framebuffer bound, so the scene's is
    // bound after both.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    // glClear ignores the viewport but respects the scissor, which is what confines each camera's
    // clear to its own rectangle.
    glEnable(GL_SCISSOR_TEST);
    if (order.empty()) {
        // Nothing looks at the scene: the world's sky, seen level from the origin, rather
        // than a stale target or a blank screen.
        CameraView level;
        level.clear = CameraClear::Sky;
        glViewport(0, 0, sceneWidth, sceneHeight);
        glScissor(0, 0, sceneWidth, sceneHeight);
        glClear(GL_DEPTH_BUFFER_BIT);
        float aspect = static_cast<float>(sceneWidth) / static_cast<float>(sceneHeight);
        drawSky(level, gfx::multiply(projectionFor(level, aspect, level.farZ), gfx::inverse(level.world)), light);
    }
    for (const CameraView* camera : order) cameraPass(list, *camera, light, sceneWidth, sceneHeight);
    // Blits are cut by the scissor as well, so it must be off before the picture goes to the
    // window.
    glDisable(GL_SCISSOR_TEST);

    if (sceneTexture_) {
        // Smoothed and scaled onto the window in one pass.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        // The triangle has to cover every window pixel, whatever the window's depth buffer holds
        // and whichever way the triangle is wound.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(fxaa_->id());
        // One texel of the scene target, not of the window; the two differ when the resolution
        // scale is not 1.
        glUniform2f(fxaa_->uniform("uTexel"), 1.0f / static_cast<float>(sceneWidth),
                    1.0f / static_cast<float>(sceneHeight));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneColor_);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glBindVertexArray(0);
        glUseProgram(0);
        return;
    }
    // Resolve the samples, then scale onto the window.
    unsigned source = sceneFbo_;
    // A multisampled source must be blitted to a rectangle of the same size, so resolving and
    // scaling take two separate blits.
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        source = resolveFbo_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal sizes nearest filtering copies pixels exactly; linear is needed once they have to
    // be resampled.
    bool scaled = sceneWidth != width || sceneHeight != height;
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      scaled ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Fits an orthographic light view around the part of the main camera's frustum that receives
// shadows, then draws the casters' depth into it. The matrix, texel size, fade range and mode it
// stores are read by each later cameraPass in the frame.
void ForwardRenderer::shadowPass(const DrawList& list, const CameraView& camera, const DirectionalLight& light,
                                 float aspect) {
    ensureShadowMap(quality_.shadowMapSize);
    const Mat4 cameraWorld = gfx::withoutScale(camera.world);
    float farZ = camera.orthographic ? camera.farZ : std::min(camera.farZ, quality_.drawDistance);
    float nearZ = std::max(camera.nearZ, 1e-3f);
    // The slice ends at the nearest of the camera's far plane, the draw distance (perspective
    // only) and the shadow distance. The 0.1 floor keeps it from collapsing when the near plane
    // lies beyond them.
    float sliceFar = std::max(std::min(farZ, quality_.shadowDistance), nearZ + 0.1f);

    // The sphere around the camera's frustum up to the shadow distance; its radius does not
    // change as the camera turns, so the shadow map's texels stay put in the world.
    Vec3 corners[8];
    int n = 0;
    for (float z : {nearZ, sliceFar}) {
        // Dividing by 360 rather than 180 turns the full angle into half of it in radians: 60
        // degrees gives tan(30 degrees), so at z = 10 the half height is about 5.77.
        float h = camera.orthographic ? camera.orthoHalfHeight : z * std::tan(camera.fovYDegrees * kPi / 360.0f);
        float w = h * aspect;
        for (float sy : {-1.0f, 1.0f})
            for (float sx : {-1.0f, 1.0f}) corners[n++] = gfx::transformPoint(cameraWorld, {sx * w, sy * h, z});
    }
    Vec3 centre{};
    // Averages the eight corners, each with a weight of one eighth.
    for (const Vec3& c : corners) centre = centre + c * 0.125f;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, gfx::length(c - centre));
    // Rounding up to a whole number hides tiny floating-point changes in the radius, which would
    // otherwise alter the texel size and make shadow edges flicker.
    radius = std::ceil(radius);

    Vec3 dir = gfx::normalize(light.direction);
    // A zero direction cannot be normalized to unit length, so the light then shines straight
    // down.
    if (gfx::length(dir) < 0.5f) dir = {0, -1, 0};
    Mat4 basis = gfx::lookAtWorld({}, dir);
    Vec3 ax = gfx::column(basis, 0), ay = gfx::column(basis, 1);
    float texel = 2.0f * radius / static_cast<float>(shadowMapSize_);
    // Moves the centre in whole texels across the light's view, so shadow edges do not crawl as
    // the camera moves. With a radius of 64 and a 2048 map a texel is 0.0625; a position of 10.03
    // is 160.48 texels, snapped to 160, or 10.0. The component along the light needs no snapping,
    // as it does not shift the texel grid.
    float cx = std::floor(gfx::dot(centre, ax) / texel) * texel;
    float cy = std::floor(gfx::dot(centre, ay) / texel) * texel;
    Vec3 snapped = ax * cx + ay * cy + dir * gfx::dot(centre, dir);
    Mat4 lightWorld = basis;
    // Matrices are column-major, so elements 12 to 14 hold the translation.
    lightWorld.m[12] = snapped.x, lightWorld.m[13] = snapped.y, lightWorld.m[14] = snapped.z;
    Mat4 view = gfx::inverse(lightWorld);
    // The box reaches further toward the light than away from it, so tall or distant objects
    // outside the sphere still cast into it. With a radius of 64 the depth runs from -264 to 64.
    Mat4 projection = gfx::orthographicLH(-radius, radius, -radius, radius, -radius - kShadowCasterReach, radius);
    lightViewProjection_ = gfx::multiply(projection, view);
    shadowTexelWorld_ = texel;
    shadowFadeEnd_ = sliceFar;
    // The fade covers the last fifth of the range: shadows that end at 80 start to fade at 64.
    shadowFadeStart_ = sliceFar * 0.8f;
    shadowMode_ = light.shadows == ShadowMode::Hard ? 1 : 2;

    Frustum frustum = Frustum::fromViewProjection(lightViewProjection_);
    visible_.clear();
    const auto& items = list.items();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        if (!items[i].castShadows) continue;
        // The mesh is used without a null test because DrawList::add refuses items that lack a
        // mesh or material.
        Bounds b = worldBounds(items[i].mesh->bounds(), items[i].world);
        if (frustum.intersects(b.center(), b.extent())) visible_.push_back(i);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowMapSize_, shadowMapSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so lit surfaces
    // do not shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_->id());
    glUniformMatrix4fv(depth_->uniform("uViewProj"), 1, GL_FALSE, lightViewProjection_.m);
    drawVisible(list, true, stats_.shadowDrawCalls, stats_.shadowInstances);
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats_.drawCalls += stats_.shadowDrawCalls;

    // Hard shadows compare one texel; soft ones filter between texels too.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    GLint filter = shadowMode_ == 1 ? GL_NEAREST : GL_LINEAR;
    // Set on every pass, since the light may switch between hard and soft while the same texture
    // stays in use.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glActiveTexture(GL_TEXTURE0);
}

// Draws one camera's view into its part of the scene target: clear, sky, opaque items, see-through
// items, then particles. Each later step relies on the depth or colour left by those before it.
void ForwardRenderer::cameraPass(const DrawList& list, const CameraView& camera, const DirectionalLight* light,
                                 int sceneWidth, int sceneHeight) {
    const ViewportRect& vp = camera.viewport;
    // Rounds the edges rather than the width, so neighbouring views share a border with no gap or
    // overlap. On a target 1001 wide, a split at 0.5 puts both edges at 501.
    int x0 = static_cast<int>(std::lround(std::clamp(vp.x, 0.0f, 1.0f) * sceneWidth));
    int y0 = static_cast<int>(std::lround(std::clamp(vp.y, 0.0f, 1.0f) * sceneHeight));
    int x1 = static_cast<int>(std::lround(std::clamp(vp.x + vp.width, 0.0f, 1.0f) * sceneWidth));
    int y1 = static_cast<int>(std::lround(std::clamp(vp.y + vp.height, 0.0f, 1.0f) * sceneHeight));
    // A rectangle that rounds to nothing is skipped, which also keeps the aspect ratio below from
    // dividing by zero.
    if (x1 <= x0 || y1 <= y0) return;
    ++stats_.cameras;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    if (camera.clear == CameraClear::ColorAndDepth) {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear == CameraClear::DepthOnly || camera.clear == CameraClear::Sky) {
        // The colour is left alone: depth-only views are laid over earlier cameras, and the sky
        // will paint its whole rectangle anyway.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
    float farZ = camera.orthographic ? camera.farZ : std::min(camera.farZ, quality_.drawDistance);
    // Scale on the camera's object would otherwise stretch the view, so it is removed, just as
    // shadowPass does.
    const Mat4 world = gfx::withoutScale(camera.world);
    const Mat4 viewProjection = gfx::multiply(projectionFor(camera, aspect, farZ), gfx::inverse(world));
    if (camera.clear == CameraClear::Sky) drawSky(camera, viewProjection, light);
    Frustum frustum = Frustum::fromViewProjection(viewProjection);
    visible_.clear();
    const auto& items = list.items();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        Bounds b = worldBounds(items[i].mesh->bounds(), items[i].world);
        if (frustum.intersects(b.center(), b.extent())) visible_.push_back(i);
    }
    // Adds up over cameras, so an item outside two views counts twice.
    stats_.culled += static_cast<int>(items.size() - visible_.size());

    ShaderProgram& p = *lit_;
    glUseProgram(p.id());
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, viewProjection.m);
    uniform3(p.uniform("uCameraPos"), gfx::column(world, 3));
    // With no light, the default one at zero intensity still supplies its ambient colours, so the
    // scene is dim rather than black.
    DirectionalLight none;
    none.intensity = 0;
    const DirectionalLight& l = light ? *light : none;
    Vec3 toLight = -gfx::normalize(l.direction);
    uniform3(p.uniform("uToLight"), toLight);
    uniform3(p.uniform("uLightColor"), linear(l.color) * l.intensity);
    uniform3(p.uniform("uSkyAmbient"), linear(l.skyAmbient) * kAmbientStrength);
    uniform3(p.uniform("uGroundAmbient"), linear(l.groundAmbient) * kAmbientStrength);
    // Sent as a display colour, unlike the light, ambient and sky colours around it, which are
    // converted to linear.
    uniform3(p.uniform("uFogColor"), fogColor(camera));
    const SkyColors sky = skyFrom(camera.clearColor);
    uniform3(p.uniform("uSkyZenith"), linear(sky.zenith));
    uniform3(p.uniform("uSkyHorizon"), linear(sky.horizon));
    glUniform1f(p.uniform("uExposure"), kExposure);
    bool fog = camera.fog && !camera.orthographic;
    // Fog starts at 45 percent of the far distance: with a far plane of 400 it spans 180 to 400.
    // Both values are 0 when fog is off.
    glUniform2f(p.uniform("uFogRange"), fog ? farZ * 0.45f : 0.0f, fog ? farZ : 0.0f);
    glUniform1i(p.uniform("uShadowMode"), shadowMode_);
    glUniformMatrix4fv(p.uniform("uLightViewProj"), 1, GL_FALSE, lightViewProjection_.m);
    // The divisor is at least 1, because create() already made a one-texel map.
    glUniform1f(p.uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowMapSize_));
    // The offset follows the texel size, as coarser maps need a larger one: 0.0625 per texel gives
    // about 0.094.
    glUniform1f(p.uniform("uNormalOffset"), shadowTexelWorld_ * 1.5f);
    glUniform1i(p.uniform("uSoftRadius"), std::max(quality_.softShadowRadius, 0));
    glUniform1f(p.uniform("uShadowStrength"), std::clamp(l.shadowStrength, 0.0f, 1.0f));
    glUniform2f(p.uniform("uShadowFade"), shadowFadeStart_, shadowFadeEnd_);
    int calls = 0;
    drawVisible(list, false, calls, stats_.instances);
    stats_.drawCalls += calls;
    if (!camera.orthographic && !particles_.empty()) drawParticles(world, viewProjection);
}

// Draws the sprites as instanced quads facing the camera, in the caller's order. It must follow
// drawVisible, whose depth hides sprites behind solid things.
void ForwardRenderer::drawParticles(const Mat4& cameraWorld, const Mat4& viewProjection) {
    particleData_.clear();
    for (const ParticleSprite& s : particles_) {
        particleData_.insert(particleData_.end(),
                             {s.position.x, s.position.y, s.position.z, s.size, s.color.r, s.color.g, s.color.b,
                              s.color.a, s.additive ? 1.0f : 0.0f, s.flat ? 1.0f : 0.0f});
    }
    ShaderProgram& p = *particle_;
    glUseProgram(p.id());
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, viewProjection.m);
    uniform3(p.uniform("uCameraRight"), gfx::normalize(gfx::column(cameraWorld, 0)));
    uniform3(p.uniform("uCameraUp"), gfx::normalize(gfx::column(cameraWorld, 1)));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // Handing over a whole new store each time lets the driver keep the old one for draws still in
    // flight instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)), particleData_.data(),
                 GL_STREAM_DRAW);
    // Blended over the solid scene, tested against its depth but writing none.
    glEnable(GL_BLEND);
    // With a source factor of one, the shader's colour is added as it is and its alpha decides how
    // much of the background remains. One blend state can therefore serve both ordinary and
    // additive sprites in a single draw.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles_.size()));
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.particles += static_cast<int>(particles_.size());
}

// Paints the background before any item is drawn. The inverse matrix lets the shader turn screen
// positions into viewing directions, and the colours go in as display values.
void ForwardRenderer::drawSky(const CameraView& camera, const Mat4& viewProjection, const DirectionalLight* light) {
    const SkyColors sky = skyFrom(camera.clearColor);
    ShaderProgram& p = *sky_;
    glUseProgram(p.id());
    glUniformMatrix4fv(p.uniform("uInvViewProj"), 1, GL_FALSE, gfx::inverse(viewProjection).m);
    uniform3(p.uniform("uZenith"), sky.zenith);
    uniform3(p.uniform("uHorizon"), sky.horizon);
    uniform3(p.uniform("uBelow"), sky.below);
    Vec3 sun{};
    // Without a light the sun colour stays black, and the direction points up so that the shader
    // still gets a unit vector.
    Vec3 toLight{0, 1, 0};
    if (light) {
        toLight = -gfx::normalize(light->direction);
        sun = Vec3{light->color.r, light->color.g, light->color.b} * std::max(light->intensity, 0.0f);
    }
    uniform3(p.uniform("uToLight"), toLight);
    uniform3(p.uniform("uSunColor"), sun);
    glUniform1i(p.uniform("uCloudOctaves"), std::clamp(quality_.cloudOctaves, 0, 6));
    glUniform1f(p.uniform("uCloudCover"), 0.45f);
    // The sky neither tests nor writes depth, so the buffer keeps its cleared value and everything
    // drawn afterwards lands in front.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    ++stats_.drawCalls;
}

// Turns visible_ into as few instanced draws as its order allows. The caller must have bound the
// matching program and set its per-pass uniforms, since this sets just the per-material ones. An
// empty list draws nothing.
void ForwardRenderer::drawVisible(const DrawList& list, bool depthOnly, int& calls, int& instances) {
    const auto& items = list.items();
    auto see = [](const DrawItem& d) { return d.material->color.a < 1; };
    // Depth-only passes group by mesh alone: the material does not matter to depth.
    std::sort(visible_.begin(), visible_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const DrawItem& x = items[a];
        const DrawItem& y = items[b];
        // See-through surfaces go last, over everything opaque.
        if (!depthOnly && x.material != y.material) {
            // True when y alone is see-through, which puts x, the opaque one, first.
            if (see(x) != see(y)) return see(y);
            return std::less<const Material*>()(x.material, y.material);
        }
        if (x.mesh != y.mesh) return std::less<const Mesh*>()(x.mesh, y.mesh);
        // std::sort is not stable, so the list index settles ties and keeps the order the same
        // from frame to frame.
        return a < b;
    });
    // Matrices are packed in sorted order, so the items of one run sit side by side: item i fills
    // floats 16 * i to 16 * i + 15.
    instanceData_.resize(visible_.size() * 16);
    for (std::size_t i = 0; i < visible_.size(); ++i)
        std::memcpy(&instanceData_[i * 16], items[visible_[i]].world.m, sizeof(float) * 16);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
                 GL_STREAM_DRAW);

    ShaderProgram& p = *lit_;
    const Material* boundMaterial = nullptr;
    for (std::size_t start = 0; start < visible_.size();) {
        const DrawItem& first = items[visible_[start]];
        std::size_t end = start + 1;
        // Extends the run while the next item can share the draw. Sorted meshes A, A, A, B become
        // two calls, with 3 and 1 instances; a depth-only run also spans different materials.
        while (end < visible_.size()) {
            const DrawItem& next = items[visible_[end]];
            if (next.mesh != first.mesh || (!depthOnly && next.material != first.material)) break;
            ++end;
        }
        // Consecutive runs of different meshes with one material skip this setup. The null start
        // makes the first run perform it.
        if (!depthOnly && first.material != boundMaterial) {
            const Material& m = *first.material;
            boundMaterial = &m;
            uniform3(p.uniform("uColor"), linear(m.color));
            glUniform1f(p.uniform("uOpacity"), std::clamp(m.color.a, 0.0f, 1.0f));
            // Blending stays on for the rest of the loop, which works because the sort has put
            // every see-through item after the last opaque one.
            if (m.color.a < 1) {
                // Blended over what is drawn, and leaving the depth for what is behind it.
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            uniform3(p.uniform("uEmissive"), linear(m.emissive));
            float smoothness = 1.0f - std::clamp(m.roughness, 0.0f, 1.0f);
            // The exponent doubles with each tenth of smoothness: roughness 1 gives 2, 0.5 gives
            // 64 and 0 gives 2048. The highlight's strength falls with the square, so roughness
            // 0.5 gives 0.2.
            glUniform1f(p.uniform("uShininess"), std::exp2(10.0f * smoothness + 1.0f));
            glUniform1f(p.uniform("uSpecular"), smoothness * smoothness * 0.8f);
            glUniform2f(p.uniform("uUvScale"), m.uvScaleU, m.uvScaleV);
            glUniform1f(p.uniform("uWorldTile"), std::max(m.worldTile, 0.0f));
            glUniform1i(p.uniform("uFlatTops"), m.flatTops ? 1 : 0);
            glUniform1f(p.uniform("uClearCoat"), std::clamp(m.clearCoat, 0.0f, 1.0f));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m.texture ? m.texture->id() : white_->id());
        }
        const Mesh& mesh = *first.mesh;
        glBindVertexArray(mesh.vertexArray());
        // A matrix attribute takes four consecutive locations, here 3 to 6, one column each. The
        // run's start goes into the pointer because OpenGL ES 3 has no base-instance draw: for
        // start 3 and column 1 the offset is 52 floats, or 208 bytes. Binding a vertex array
        // leaves the array buffer binding alone, so these pointers read instanceBuffer_.
        for (int c = 0; c < 4; ++c) {
            GLuint location = 3 + c;
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                                  reinterpret_cast<void*>((start * 16 + c * 4) * sizeof(float)));
            glVertexAttribDivisor(location, 1);
        }
        auto count = static_cast<GLsizei>(end - start);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr, count);
        ++calls;
        instances += count;
        // Triangles are counted for camera passes and left out for the shadow pass.
        if (!depthOnly) stats_.triangles += mesh.indexCount() / 3 * count;
        start = end;
    }
    // Undoes what a see-through material switched on; with depth writes still off, the next
    // camera's depth clear would do nothing.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
