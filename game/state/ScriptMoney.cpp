/*
 * Keeps a purchase flag in step with the store and with two objects. `start` must load the flag
 * before the first `update`, which would otherwise store false over an earlier purchase. `On` only
 * sets the flag and charges; the next `update` stores it and switches the objects.
 */
#include "game/state/ScriptMoney.h"

#include "engine/core/Registry.h"
#include "game/state/money.h"

namespace game {

void ScriptMoney::start() { Buy = prefs().getInt(Save) == 1; }

void ScriptMoney::update() {
    prefs().setInt(Save, Buy ? 1 : 0);
    if (Buy) {
        if (Give) Give->show();
        if (Kupit) Kupit->hide();
    }
}

void ScriptMoney::On() {
    // A balance equal to the price is enough: 500 against a price of 500 buys and leaves 0.
    if (money::moneyy < purch) {
        if (notmon) notmon->show();
        if (myFx) myFx->playOneShot(failclip.name);
        return;
    }
    Buy = true;
    if (myFx) myFx->playOneShot(buyclip.name);
    // Widened before the sign change, since the lowest 32-bit value has no 32-bit negative.
    money::add(-static_cast<int64_t>(purch));
}

void registerScriptMoney(engine::Registry& r) {
    r.add<ScriptMoney>("ScriptMoney")
        .field("Kupit", &ScriptMoney::Kupit)
        .field("Give", &ScriptMoney::Give)
        .field("purch", &ScriptMoney::purch)
        .field("Save", &ScriptMoney::Save)
        .field("notmon", &ScriptMoney::notmon)
        .field("myFx", &ScriptMoney::myFx)
        .field("buyclip", &ScriptMoney::buyclip)
        .field("failclip", &ScriptMoney::failclip)
        .field("Buy", &ScriptMoney::Buy)
        .op("On", &ScriptMoney::On);
}

}  // namespace game
