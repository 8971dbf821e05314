#include "engine/render/Shaders.h"

namespace engine::shaders {

// Per-vertex attributes 0..2, the instance's world matrix in 3..6.
#define DT_INSTANCED_INPUTS                      \
    "layout(location = 0) in vec3 aPosition;\n" \
    "layout(location = 1) in vec3 aNormal;\n"   \
    "layout(location = 2) in vec2 aUv;\n"       \
    "layout(location = 3) in vec4 aWorld0;\n"   \
    "layout(location = 4) in vec4 aWorld1;\n"   \
    "layout(location = 5) in vec4 aWorld2;\n"   \
    "layout(location = 6) in vec4 aWorld3;\n"

const char* const kLitVertex = DT_INSTANCED_INPUTS R"(
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    vec4 p = world * vec4(aPosition, 1.0);
    // Inverse transpose of a rotation-and-scale matrix: each axis over its squared length.
    mat3 m = mat3(world);
    vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vNormal = m * (aNormal / s2);
    vWorldPos = p.xyz;
    vUv = aUv;
    gl_Position = uViewProj * p;
}
)";

const char* const kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;

// Colours arrive linear (squared sRGB); the output is encoded back at the end.
uniform vec3 uColor;
uniform float uOpacity;
uniform vec3 uEmissive;
// Blinn-Phong exponent and strength, from the material's roughness.
uniform float uShininess;
uniform float uSpecular;
// sRGB texture: sampling returns linear values.
uniform sampler2D uTexture;
uniform vec2 uUvScale;

uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
// Fog start and end in metres from the camera; no fog when end <= start.
uniform vec2 uFogRange;

// 0 none, 1 hard, 2 soft.
uniform int uShadowMode;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowTexel;
uniform float uNormalOffset;
uniform int uSoftRadius;
uniform float uShadowStrength;
// Shadows fade out between these distances from the camera.
uniform vec2 uShadowFade;

float litFraction(vec3 n, float d) {
    if (uShadowMode == 0) return 1.0;
    vec4 lp = uLightViewProj * vec4(vWorldPos + n * uNormalOffset, 1.0);
    vec3 c = lp.xyz / lp.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float lit;
    if (uShadowMode == 1) {
        lit = texture(uShadowMap, c);
    } else {
        float sum = 0.0;
        float count = 0.0;
        for (int y = -uSoftRadius; y <= uSoftRadius; ++y) {
            for (int x = -uSoftRadius; x <= uSoftRadius; ++x) {
                vec2 o = vec2(float(x), float(y)) * (uShadowTexel * 1.25);
                sum += texture(uShadowMap, vec3(c.xy + o, c.z));
                count += 1.0;
            }
        }
        lit = sum / count;
    }
    lit = mix(lit, 1.0, smoothstep(uShadowFade.x, uShadowFade.y, d));
    return mix(1.0, lit, uShadowStrength);
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 base = uColor * texture(uTexture, vUv * uUvScale).rgb;
    float ndl = max(dot(n, uToLight), 0.0);
    vec3 toCamera = uCameraPos - vWorldPos;
    float d = length(toCamera);
    vec3 h = normalize(uToLight + toCamera / max(d, 1e-4));
    float highlight = ndl > 0.0 ? pow(max(dot(n, h), 0.0), uShininess) * uSpecular : 0.0;
    float lit = litFraction(n, d);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 color = base * (ambient + uLightColor * (ndl * lit)) + uLightColor * (highlight * lit) + uEmissive;
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f * f);
    }
    // Gamma 2 encoding: close to sRGB and far cheaper than pow().
    fragColor = vec4(sqrt(clamp(color, 0.0, 1.0)), uOpacity);
}
)";

const char* const kDepthVertex = DT_INSTANCED_INPUTS R"(
uniform mat4 uViewProj;
void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    gl_Position = uViewProj * (world * vec4(aPosition, 1.0));
}
)";

const char* const kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// One triangle that covers the screen, made from the vertex number alone (no buffers).
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky behind everything: each pixel's view ray, from the horizon colour up to the
// zenith colour, down into a darker haze below the horizon, with a soft glow around the sun.
// Colours are sRGB and written as they are, like the lit shader's encoded output.
const char* const kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uToLight;
uniform vec3 uSunGlow;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 color = dir.y >= 0.0 ? mix(uHorizon, uZenith, smoothstep(0.0, 0.55, sqrt(dir.y)))
                              : mix(uHorizon, uBelow, smoothstep(0.0, 0.2, -dir.y));
    float sun = max(dot(dir, uToLight), 0.0);
    color += uSunGlow * (pow(sun, 48.0) * 0.6 + pow(sun, 6.0) * 0.12);
    fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

#undef DT_INSTANCED_INPUTS

}  // namespace engine::shaders
