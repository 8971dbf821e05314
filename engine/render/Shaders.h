// GLSL sources of the forward renderer, without a #version line (ShaderProgram adds it) and
// kept to what GLSL 3.30 core and GLSL ES 3.00 both accept.
#pragma once

namespace engine::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kFxaaFragment;

}  // namespace engine::shaders
