#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::normalized(float v) const {
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    v = clamp(v, lo, hi);
    if (!wholeNumbers) return v;
    // Halves round to even; a whole number inside the range wins over one just outside it.
    v = std::nearbyint(v);
    float wholeLo = std::ceil(lo), wholeHi = std::floor(hi);
    return wholeLo <= wholeHi ? clamp(v, wholeLo, wholeHi) : v;
}

void Slider::setValue(float value) {
    if (std::isfinite(value)) value_ = value;
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    return span != 0 ? clamp01((value() - minValue) / span) : 0.0f;
}

void Slider::setValueByUser(float v) {
    if (!std::isfinite(v) || !acceptsUser()) return;
    value_ = normalized(v);
    onValueChanged.invoke(value_);
}

}  // namespace engine
