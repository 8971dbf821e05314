// Image: a coloured (optionally textured) rectangle, filled in part by fillAmount.
// fillMethod "horizontal" fills from the left edge; "radial" sweeps clockwise from the top.
// `texture` names an image the front end draws; an unknown or empty name draws the colour.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    std::string fillMethod = "horizontal";
    std::string texture;

    // 0 (empty) to 1 (full); values outside are clamped, a non-finite one reads as 0.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
