// Camera component: a view of the scene from its object, looking along the object's +Z with
// +X right and +Y up. Every enabled camera on a live object draws, in increasing `depth`,
// into its `rect` of the screen (so a small, later camera draws the minimap in a corner).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/CameraView.h"

#include <string>

namespace engine {

class Registry;

class Camera : public Component {
public:
    // Vertical field of view, degrees.
    float fov = 60;
    // Clip distances, metres.
    float nearClip = 0.3f;
    float farClip = 1000;
    // Screen part in 0..1, origin bottom left: [x, y, width, height].
    ViewportRect rect;
    int depth = 0;
    bool orthographic = false;
    // Half the view's height in metres, for orthographic cameras.
    float orthographicSize = 10;
    // "sky": a sky made from the background colour (overhead) with a lighter horizon;
    // "color": the flat background colour; "depth": draw over earlier cameras; "nothing".
    std::string clear = "sky";
    Color backgroundColor{0.55f, 0.72f, 0.9f, 1};
    bool fog = true;

    // This camera as the renderer takes it, from the object's world transform.
    CameraView view() const;
};

void registerCamera(Registry& registry);

// Scene data and the console give a viewport rect as [x, y, width, height].
template <>
struct FieldTraits<ViewportRect> {
    static const char* kind() { return "rect [x, y, width, height]"; }
    static void check(const nlohmann::json& j, FieldCheck& c) {
        if (!detail::finiteNumbers(j, 4)) return c.fail("expected [x, y, width, height] of finite numbers");
        if (j[2].get<double>() < 0 || j[3].get<double>() < 0) c.fail("width and height must not be negative");
    }
    static void assign(ViewportRect& f, const nlohmann::json& j, const RefResolver&) {
        f = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    }
    static nlohmann::json read(const ViewportRect& v) { return {v.x, v.y, v.width, v.height}; }
};

}  // namespace engine
