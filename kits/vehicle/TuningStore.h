// A car's tuned values in the preferences store, under the car object's name followed by a
// suffix per value, as floats:
//
//   <name>_MaximumSpeed   maximum speed, km/h
//   <name>_MaximumTorque  engine torque, N·m
//   <name>_BrakeTorque    brake torque, N·m
//
// Loading sets each value that is stored (and usable: finite, not negative) and leaves the
// others as the car has them. The steering multiplier is a setting of the moment and is not
// kept. Keys of other cars are never touched.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class PrefsStore;
class Runtime;
}  // namespace engine

namespace kits::vehicle {

class CarController;

inline constexpr std::string_view kMaxSpeedSuffix = "_MaximumSpeed";
inline constexpr std::string_view kEngineTorqueSuffix = "_MaximumTorque";
inline constexpr std::string_view kBrakeTorqueSuffix = "_BrakeTorque";

void saveTuning(engine::PrefsStore& store, const CarController& car);
void loadTuning(const engine::PrefsStore& store, CarController& car);

// The runtime's store, or null when it has none (a bare test runtime).
engine::PrefsStore* prefsOf(engine::Runtime* runtime);

}  // namespace kits::vehicle
