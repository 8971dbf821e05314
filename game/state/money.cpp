/*
 * Holds the balance in one process-wide variable that `add` changes at once and `update` stores
 * and shows each frame. `start` overwrites that variable with the stored value, so it has to run
 * before `update` writes.
 */
#include "game/state/money.h"

#include <algorithm>
#include <string>

#include "engine/core/Registry.h"
#include "game/state/Keys.h"

namespace game {

int64_t money::add(int64_t change) {
    const int64_t before = moneyy;
    // The inner clamp keeps the 64-bit sum from overflowing, the outer one fits it to 32 bits. A
    // balance of 2147483000 plus 1000 stops at 2147483647, and 647 is returned.
    const int64_t after =
        std::clamp<int64_t>(before + std::clamp<int64_t>(change, INT64_MIN / 2, INT64_MAX / 2), INT32_MIN, INT32_MAX);
    moneyy = static_cast<int32_t>(after);
    return after - before;
}

void money::start() { moneyy = prefs().getInt(keys::MoneyBalance); }

void money::update() {
    prefs().setInt(keys::MoneyBalance, moneyy);
    // Plain decimal digits, a leading minus when negative, "$" straight after.
    std::string shown = std::to_string(moneyy) + "$";
    if (MoneyText) MoneyText->text = shown;
    if (MoneyText2) MoneyText2->text = shown;
}

void registermoney(engine::Registry& r) {
    r.add<money>("money")
        .field("MoneyText", &money::MoneyText)
        .field("MoneyText2", &money::MoneyText2)
        .staticField("moneyy", &shared::moneyy);
}

}  // namespace game
