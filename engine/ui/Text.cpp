#include "engine/ui/Text.h"

namespace engine {

Vec2 Text::alignmentFactors() const {
    const std::string& a = alignment;
    float y = a.rfind("upper", 0) == 0 ? 0.0f : (a.rfind("lower", 0) == 0 ? 1.0f : 0.5f);
    float x = a.ends_with("Left") ? 0.0f : (a.ends_with("Right") ? 1.0f : 0.5f);
    return {x, y};
}

}  // namespace engine
