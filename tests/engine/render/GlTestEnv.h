// One hidden window, GL context and forward renderer shared by the render tests, made on
// first use and kept until the process ends. Without a display it uses SDL's offscreen
// driver (EGL). Tests skip with the reason when no context can be made.
#pragma once

#include "engine/render/ForwardRenderer.h"
#include "engine/render/GlContext.h"

#include <memory>
#include <string>

namespace engine::testing {

constexpr int kShotWidth = 320;
constexpr int kShotHeight = 180;

struct GlTestEnv {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<ForwardRenderer> renderer;
    std::string error;
    bool ready() const { return context && renderer; }
};

GlTestEnv& glTestEnv();

// Saves RGBA pixels (top row first) as `name`.png in $DRIVETOWN_RENDER_SHOTS, when set.
void keepShot(const char* name, const std::vector<std::uint8_t>& rgba);

}  // namespace engine::testing
