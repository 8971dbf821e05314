/*
 * Finiteness is tested before clamping, so infinity gives 0, not 1.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::setFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? clamp01(amount) : 0.0f; }

}  // namespace engine
