/*
 * Trades money for reserve rounds on the weapon that shares this object.
 */
#include "game/zombies/WeaponAmmo.h"

#include <cstdint>

#include "engine/core/Registry.h"
#include "game/platform/ShooterKit.h"
#include "game/state/money.h"

namespace game {

namespace {

constexpr int32_t kRoundsPrice = 100;
constexpr int kRoundsBought = 160;

}  // namespace

void WeaponAmmo::bulletson() {
    Weapon* weapon = object().getComponent<Weapon>();
    // Both tests come before the charge, so a missing weapon costs nothing; a balance of exactly
    // 100 is enough.
    if (!weapon || money::moneyy < kRoundsPrice) return;
    money::add(-kRoundsPrice);
    weapon->addRounds(kRoundsBought);
}

void registerWeaponAmmo(engine::Registry& r) {
    r.add<WeaponAmmo>("WeaponAmmo").op("bulletson", &WeaponAmmo::bulletson);
}

}  // namespace game
