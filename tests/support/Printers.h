// How failing tests print the engine's value types (gtest finds these by argument lookup),
// so a failing row or comparison shows numbers instead of raw bytes.
#pragma once

#include <ostream>

#include "engine/core/Math.h"

namespace engine {

inline void PrintTo(const Vec3& v, std::ostream* os) { *os << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }

}  // namespace engine
