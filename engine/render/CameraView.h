// A camera as the renderer sees it: where it is, how it projects, and which part of the
// screen it fills. The camera looks along its +Z axis with +X right and +Y up.
#pragma once

#include "engine/render/RenderMath.h"

namespace engine {

// Part of the screen in 0..1 of its width and height, origin at the bottom left.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

// Sky: a gradient sky made from the clear colour (see ForwardRenderer), which distant
// geometry fades into; ColorAndDepth: the flat clear colour.
enum class CameraClear { ColorAndDepth, DepthOnly, Nothing, Sky };

struct CameraView {
    // The camera's world matrix; scale is ignored.
    gfx::Mat4 world;
    // Vertical field of view in degrees (perspective cameras).
    float fovYDegrees = 60;
    // Clip distances in metres. The quality level's draw distance may shorten `farZ`.
    float nearZ = 0.3f;
    float farZ = 1000;
    bool orthographic = false;
    // Half the height of the view in metres (orthographic cameras).
    float orthoHalfHeight = 10;
    ViewportRect viewport;
    // Cameras draw in increasing order; later ones draw over earlier ones.
    int depth = 0;
    CameraClear clear = CameraClear::ColorAndDepth;
    // Clear colour (sRGB), the sky's zenith colour; distant geometry fades into it (into the
    // sky's horizon under CameraClear::Sky).
    gfx::Color clearColor{0.55f, 0.72f, 0.9f, 1};
    bool fog = true;
};

}  // namespace engine
