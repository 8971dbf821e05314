#include "game/racing/FinishTrigger.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/GameTags.h"
#include "game/racing/AIDIFFICULT.h"
#include "game/state/money.h"

namespace game {

namespace {

struct Prize {
    int32_t amount;         // dollars
    std::string_view text;  // as shown
};

// Rows by place 1 to 8, columns by level Low, normal, high, hard. The texts are the table's
// own strings, not formatted from the amounts.
constexpr Prize kPrizes[8][4] = {
    {{3000, "3000$"}, {4000, "4000$"}, {5500, "5500$"}, {7500, "7500$"}},
    {{2600, "2600$"}, {3500, "3500$"}, {4900, "4900$"}, {6700, "6700$"}},
    {{2200, "2200$"}, {3000, "3000$"}, {4300, "4300$"}, {5900, "5900$"}},
    {{1800, "1800$"}, {2500, "2500$"}, {3700, "3700$"}, {5100, "5100$"}},
    {{1400, "1400$"}, {2000, "2000$"}, {3100, "3100$"}, {4300, "4300$"}},
    {{1000, "1000$"}, {1500, "1500$"}, {2500, "2500$"}, {3500, "3500$"}},
    {{600, "600$"}, {1000, "1000$"}, {1900, "1900$"}, {2700, "2700$"}},
    {{200, "200$"}, {500, "500$"}, {1300, "1300$"}, {1900, "1900$"}},
};

bool isLevel(int32_t level) { return level >= 1 && level <= 4; }

// The prize for a place (1 to 8) at a level (1 to 4); null outside the table.
const Prize* prizeFor(int32_t place, int32_t level) {
    if (place < 1 || place > 8 || !isLevel(level)) return nullptr;
    return &kPrizes[place - 1][level - 1];
}

}  // namespace

void FinishTrigger::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(tags::kCar)) return;
    if (!triggers) return;
    triggers->hide();
    const int32_t level = AIDIFFICULT::Difficult;
    // No level chosen in this run: no finish display and no prize.
    if (!isLevel(level)) return;
    if (!finish) return;
    finish->hide();
    if (!Canvas) return;
    Canvas->show();
    if (!TriggerNumRacing) return;
    // A place outside the table (0 when the counter never saw the player) pays nothing.
    const Prize* prize = prizeFor(TriggerNumRacing->Num, level);
    if (!prize) return;
    if (!uptext) return;
    uptext->text = std::string(prize->text);
    money::add(prize->amount);
}

void registerFinishTrigger(engine::Registry& r) {
    r.add<FinishTrigger>("FinishTrigger")
        .field("finish", &FinishTrigger::finish)
        .field("Canvas", &FinishTrigger::Canvas)
        .field("uptext", &FinishTrigger::uptext)
        .field("triggers", &FinishTrigger::triggers)
        .field("TriggerNumRacing", &FinishTrigger::TriggerNumRacing);
}

}  // namespace game
