#include "game/state/money.h"

#include <string>

#include "engine/core/Registry.h"
#include "game/state/Keys.h"

namespace game {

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
