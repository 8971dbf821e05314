/*
 * Makes its credit through `money::add`, so the balance stops at its upper limit; `Canvas1` may be
 * empty.
 */
#include "game/state/addmoney.h"

#include "engine/core/Registry.h"
#include "game/state/money.h"

namespace game {

void addmoney::start() {
    money::add(nagrmon);
    if (Canvas1) Canvas1->hide();
}

void registeraddmoney(engine::Registry& r) {
    r.add<addmoney>("addmoney").field("nagrmon", &addmoney::nagrmon).field("Canvas1", &addmoney::Canvas1);
}

}  // namespace game
