/*
 * Gives the active vehicle the top speed and torque of a bought engine. Each action picks one row
 * of a constant table by position and passes it to install, which sets both values and then saves
 * the tuning. The class keeps no state of its own, so buying again simply overwrites the previous
 * pair.
 */
#include "game/garage/TorqueKMHSLIDE.h"

#include "engine/core/Registry.h"
#include "game/platform/VehicleKit.h"

namespace game {

// In the order of the operations below.
const TorqueKMHSLIDE::Engine TorqueKMHSLIDE::kEngines[15] = {
    {255, 301},  // Priora
    {195, 235},  // Vaz
    {310, 380},  // BmwX7
    {400, 470},  // Lambo
    {390, 485},  // Ferrari
    {290, 365},  // Ram
    {300, 384},  // MercE63
    {250, 293},  // V6
    {280, 375},  // V8
    {270, 289},  // V6Turbo
    {235, 276},  // Vaz2107
    {225, 286},  // Vaz2108
    {180, 190},  // Oka
    {170, 360},  // Uaz
    {245, 296},  // Vaz2110
};

// The one path that the fifteen actions share, so a change here affects all of them.
void TorqueKMHSLIDE::install(const Engine& e) {
    // The current car is fetched afresh for each step.
    if (!vehicles().activeVehicle()) return;
    // Both values are set before saveTuning, so that the saved tuning holds the new pair and not
    // the old one or a mixture.
    vehicles().activeVehicle().setMaxSpeed(e.maxSpeed);
    vehicles().activeVehicle().setEngineTorque(e.torque);
    vehicles().activeVehicle().saveTuning();
}

// The number must match the engine's row in kEngines, as nothing else ties them together:
// BuyLamboEngine takes row 3 and installs 400 and 470. Inserting a row in the middle means
// renumbering the actions after it.
void TorqueKMHSLIDE::BuyPrioraEngine() { install(kEngines[0]); }
void TorqueKMHSLIDE::BuyVazEngine() { install(kEngines[1]); }
void TorqueKMHSLIDE::BuyBmwX7Engine() { install(kEngines[2]); }
void TorqueKMHSLIDE::BuyLamboEngine() { install(kEngines[3]); }
void TorqueKMHSLIDE::BuyFerrariEngine() { install(kEngines[4]); }
void TorqueKMHSLIDE::BuyRamEngine() { install(kEngines[5]); }
void TorqueKMHSLIDE::BuyMercE63Engine() { install(kEngines[6]); }
void TorqueKMHSLIDE::BuyV6Engine() { install(kEngines[7]); }
void TorqueKMHSLIDE::BuyV8Engine() { install(kEngines[8]); }
void TorqueKMHSLIDE::BuyV6TurboEngine() { install(kEngines[9]); }
void TorqueKMHSLIDE::BuyVaz2107Engine() { install(kEngines[10]); }
void TorqueKMHSLIDE::BuyVaz2108Engine() { install(kEngines[11]); }
void TorqueKMHSLIDE::BuyOkaEngine() { install(kEngines[12]); }
void TorqueKMHSLIDE::BuyUazEngine() { install(kEngines[13]); }
void TorqueKMHSLIDE::BuyVaz2110Engine() { install(kEngines[14]); }

// The actions are registered under their method names as strings; a new engine needs a row, a
// method and an entry here.
void registerTorqueKMHSLIDE(engine::Registry& r) {
    r.add<TorqueKMHSLIDE>("TorqueKMHSLIDE")
        .op("BuyPrioraEngine", &TorqueKMHSLIDE::BuyPrioraEngine)
        .op("BuyVazEngine", &TorqueKMHSLIDE::BuyVazEngine)
        .op("BuyBmwX7Engine", &TorqueKMHSLIDE::BuyBmwX7Engine)
        .op("BuyLamboEngine", &TorqueKMHSLIDE::BuyLamboEngine)
        .op("BuyFerrariEngine", &TorqueKMHSLIDE::BuyFerrariEngine)
        .op("BuyRamEngine", &TorqueKMHSLIDE::BuyRamEngine)
        .op("BuyMercE63Engine", &TorqueKMHSLIDE::BuyMercE63Engine)
        .op("BuyV6Engine", &TorqueKMHSLIDE::BuyV6Engine)
        .op("BuyV8Engine", &TorqueKMHSLIDE::BuyV8Engine)
        .op("BuyV6TurboEngine", &TorqueKMHSLIDE::BuyV6TurboEngine)
        .op("BuyVaz2107Engine", &TorqueKMHSLIDE::BuyVaz2107Engine)
        .op("BuyVaz2108Engine", &TorqueKMHSLIDE::BuyVaz2108Engine)
        .op("BuyOkaEngine", &TorqueKMHSLIDE::BuyOkaEngine)
        .op("BuyUazEngine", &TorqueKMHSLIDE::BuyUazEngine)
        .op("BuyVaz2110Engine", &TorqueKMHSLIDE::BuyVaz2110Engine);
}

}  // namespace game
