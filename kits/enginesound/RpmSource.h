// What an engine sound listens to: a component on the car's top object that tells how fast
// its engine turns and how hard it works. The vehicle kit's car controller implements it,
// so this kit never needs to know about cars.
#pragma once

namespace kits::enginesound {

class RpmSource {
public:
    virtual ~RpmSource() = default;
    // Engine revolutions per minute now.
    virtual float engineRpm() const = 0;
    // Throttle from 0 (closed) to 1 (wide open).
    virtual float engineLoad() const = 0;
};

}  // namespace kits::enginesound
