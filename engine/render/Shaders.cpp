/*
 * Holds the GLSL text for the renderer's drawing steps: lit and depth-only meshes, particles, the
 * sky and a final edge-smoothing pass. The mesh vertex shaders share one attribute layout, spliced
 * in by literal concatenation, so the same buffers can feed both. The sky's vertex shader emits
 * the screen-covering triangle at depth 1, the far plane, and its vNdc output also drives the
 * smoothing pass. The lit shader encodes its linear result to sRGB before fog, while sky and
 * particles start from display colours and skip that step. A uniform renamed here must be renamed
 * where it is set.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// Per-vertex attributes 0..2, the instance's world matrix in 3..6.
#define DT_INSTANCED_INPUTS                     \
    "layout(location = 0) in vec3 aPosition;\n" \
    "layout(location = 1) in vec3 aNormal;\n"   \
    "layout(location = 2) in vec2 aUv;\n"       \
    "layout(location = 3) in vec4 aWorld0;\n"   \
    "layout(location = 4) in vec4 aWorld1;\n"   \
    "layout(location = 5) in vec4 aWorld2;\n"   \
    "layout(location = 6) in vec4 aWorld3;\n"

// Places one vertex of one instance. mat4() takes the four instance vectors as columns, so the
// instance data has to be column by column with the translation last. Normals need the inverse
// scale: with x scaled by 4 and a normal (1, 1, 0), dividing by squared lengths gives (1/16, 1, 0)
// and multiplying by the matrix gives (1/4, 1, 0). This holds only while the matrix axes are at
// right angles. The 1e-12 floor avoids dividing by zero for an axis scaled to nothing. The result
// need not be unit length; the fragment shader normalizes it after interpolation.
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

// Tone mapping and sRGB encoding shared by the lit and sky shaders, so that the fog colour
// (given already encoded) and the sky's horizon meet on screen.
#define DT_DISPLAY_ENCODE                                                                       \
    "uniform float uExposure;\n"                                                                \
    "vec3 toDisplay(vec3 c) {\n"                                                                \
    "    c *= uExposure;\n"                                                                     \
    "    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);\n"      \
    "    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));\n" \
    "}\n"

const char* const kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;

// Colours arrive linear; lighting adds in linear light and the result is tone mapped and
// encoded to sRGB at the end.
uniform vec3 uColor;
uniform float uOpacity;
uniform vec3 uEmissive;
// Blinn-Phong exponent and strength, from the material's roughness.
uniform float uShininess;
uniform float uSpecular;
// A clear lacquer over the colour (car paint): a sharp second highlight and the sky seen in
// it at grazing angles. 0 for none.
uniform float uClearCoat;
// sRGB texture: sampling returns linear values.
uniform sampler2D uTexture;
uniform vec2 uUvScale;
// Texture repeats per metre, laid on the world along the surface's main axis (so stretched
// boxes keep the pattern's scale); 0 uses the mesh's own coordinates.
uniform float uWorldTile;
// With world mapping, faces that look up or down take the texture's corner texel (a
// facade's plain wall rather than its windows on a roof).
uniform int uFlatTops;

uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
// The sky overhead and at the horizon, linear: what glossy paint reflects.
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uCameraPos;
// Encoded (display) colour that distant surfaces fade into.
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
)" DT_DISPLAY_ENCODE R"(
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

vec2 surfaceUv(vec3 n) {
    if (uWorldTile <= 0.0) return vUv * uUvScale;
    vec3 a = abs(n);
    if (a.y >= a.x && a.y >= a.z) return uFlatTops == 1 ? vec2(0.01) : vWorldPos.xz * uWorldTile;
    return (a.x >= a.z ? vWorldPos.zy : vWorldPos.xy) * uWorldTile;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 base = uColor * texture(uTexture, surfaceUv(n)).rgb;
    float ndl = max(dot(n, uToLight), 0.0);
    vec3 toCamera = uCameraPos - vWorldPos;
    float d = length(toCamera);
    vec3 v = toCamera / max(d, 1e-4);
    vec3 h = normalize(uToLight + v);
    float ndh = max(dot(n, h), 0.0);
    float highlight = ndl > 0.0 ? pow(ndh, uShininess) * uSpecular : 0.0;
    float lit = litFraction(n, d);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 color = base * (ambient + uLightColor * (ndl * lit)) + uLightColor * (highlight * lit);
    if (uClearCoat > 0.0) {
        float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
        vec3 r = reflect(-v, n);
        vec3 sky = mix(uSkyHorizon, uSkyZenith, clamp(r.y * 1.5, 0.0, 1.0));
        sky = r.y < 0.0 ? uGroundAmbient * 0.5 : sky;
        float coat = uClearCoat * fresnel;
        color = mix(color, sky, coat) + uLightColor * (uClearCoat * lit * pow(ndh, 900.0) * 6.0 * step(0.0, ndl));
    }
    color = toDisplay(color + uEmissive);
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f * f);
    }
    fragColor = vec4(color, uOpacity);
}
)";

// Positions only, for filling a depth buffer. The transform is the same as in kLitVertex and has
// to change together with it, or the depth and the lit picture would no longer cover the same
// shape. The normal and texture inputs of the shared layout are declared but unused, which lets
// meshes and instances be bound just as for the lit shader. Nothing is passed to the fragment
// stage, as gl_Position alone decides the depth.
const char* const kDepthVertex = DT_INSTANCED_INPUTS R"(
uniform mat4 uViewProj;
void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    gl_Position = uViewProj * (world * vec4(aPosition, 1.0));
}
)";

// Writes no colour: the depth value comes from rasterization, so main() stays empty. The stage
// still has to exist, since ShaderProgram::build() compiles and links a source for both stages.
// With no discard here, texture or opacity cannot open holes in the depth picture: a see-through
// surface drawn with this program blocks as fully as a solid one.
const char* const kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// Particles: one quad per instance, corners from the vertex number, facing the camera (or
// lying flat on the ground). Instance: centre and size, display colour and opacity, and
// (additive, flat).
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aKind;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out float vAdditive;
out float vLying;
void main() {
    const vec2 corners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                    vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
    vec2 c = corners[gl_VertexID];
    bool lying = aKind.y > 0.5;
    vec3 right = lying ? vec3(1.0, 0.0, 0.0) : uCameraRight;
    vec3 up = lying ? vec3(0.0, 0.0, 1.0) : uCameraUp;
    vec3 p = aCentreSize.xyz + (right * c.x + up * c.y) * (aCentreSize.w * 0.5);
    vCorner = c;
    vColor = aColor;
    vAdditive = aKind.x;
    vLying = aKind.y;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// A soft round puff (a soft-edged square for marks on the ground, so that a row of them
// reads as a streak); premultiplied so that one blend state serves smoke and light.
const char* const kParticleFragment = R"(
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
in float vAdditive;
in float vLying;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 a2 = abs(vCorner);
    float r = vLying > 0.5 ? max(a2.x, a2.y) : dot(vCorner, vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.15, 1.0, r));
    if (a <= 0.004) discard;
    fragColor = vec4(vColor.rgb * a, a * (1.0 - vAdditive));
}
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
// zenith colour, down into a darker haze below the horizon, with the sun's disc and glow and
// a layer of still clouds made from a few octaves of value noise. Colours are display (sRGB)
// values, written as they are: the camera's clear colour is how the zenith looks.
const char* const kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uToLight;
uniform vec3 uSunColor;
// Noise octaves of the cloud layer (0: no clouds) and how much of the sky they cover.
uniform int uCloudOctaves;
uniform float uCloudCover;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 color = dir.y >= 0.0 ? mix(uHorizon, uZenith, smoothstep(0.0, 0.55, sqrt(dir.y)))
                              : mix(uHorizon, uBelow, smoothstep(0.0, 0.2, -dir.y));
    float sun = max(dot(dir, uToLight), 0.0);
    color += uSunColor * (pow(sun, 8.0) * 0.12 + pow(sun, 90.0) * 0.45 + smoothstep(0.9994, 0.9997, sun));
    if (uCloudOctaves > 0 && dir.y > 0.0) {
        // Clouds on a flat layer overhead, thinning toward the horizon.
        vec2 p = dir.xz / (dir.y + 0.08) * 1.6;
        float n = 0.0;
        float amplitude = 0.5;
        for (int i = 0; i < 6; ++i) {
            if (i >= uCloudOctaves) break;
            n += noise(p) * amplitude;
            p = p * 2.03 + vec2(17.1, 5.3);
            amplitude *= 0.5;
        }
        float cover = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + 0.3, n) * smoothstep(0.0, 0.25, dir.y);
        vec3 cloud = mix(uHorizon * 0.85 + vec3(0.08), vec3(0.97, 0.96, 0.94), 0.4 + 0.6 * sun);
        color = mix(color, cloud, cover * 0.85);
    }
    fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

// Fast approximate anti-aliasing over the finished picture (drawn with the sky's
// screen-covering triangle): where the brightness changes across an edge, blend along it.
const char* const kFxaaFragment = R"(
precision highp float;
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec2 uTexel;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec3 m = texture(uTexture, uv).rgb;
    float nw = luma(texture(uTexture, uv + vec2(-1.0, -1.0) * uTexel).rgb);
    float ne = luma(texture(uTexture, uv + vec2(1.0, -1.0) * uTexel).rgb);
    float sw = luma(texture(uTexture, uv + vec2(-1.0, 1.0) * uTexel).rgb);
    float se = luma(texture(uTexture, uv + vec2(1.0, 1.0) * uTexel).rgb);
    float lm = luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.0312, hi * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uTexture, uv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uTexture, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uTexture, uv - dir * 0.5).rgb + texture(uTexture, uv + dir * 0.5).rgb);
    float lb = luma(b);
    fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

#undef DT_INSTANCED_INPUTS
#undef DT_DISPLAY_ENCODE

}  // namespace engine::shaders
