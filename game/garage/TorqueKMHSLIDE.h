// The engine shop: fifteen widget actions, one per engine, each installing a fixed pair of
// values (top speed in km/h, engine torque) on the vehicle kit's current player car (the
// car shown in the garage) and having the kit save the car's tuning under its object name.
// The values replace what the car had. No charge is made here: a priced unlock in front of
// the button does that. No fields, no hooks; with no current car nothing happens.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class TorqueKMHSLIDE : public GameBehaviour {
public:
    void BuyPrioraEngine();
    void BuyVazEngine();
    void BuyBmwX7Engine();
    void BuyLamboEngine();
    void BuyFerrariEngine();
    void BuyRamEngine();
    void BuyMercE63Engine();
    void BuyV6Engine();
    void BuyV8Engine();
    void BuyV6TurboEngine();
    void BuyVaz2107Engine();
    void BuyVaz2108Engine();
    void BuyOkaEngine();
    void BuyUazEngine();
    void BuyVaz2110Engine();

private:
    struct Engine {
        float maxSpeed;  // km/h
        float torque;
    };
    static const Engine kEngines[15];
    void install(const Engine& e);
};

void registerTorqueKMHSLIDE(engine::Registry& r);

}  // namespace game
