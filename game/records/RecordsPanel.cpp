#include "game/records/RecordsPanel.h"

#include "engine/core/Registry.h"
#include "engine/ui/TextLanguage.h"
#include "game/freeroam/TestSpeed.h"
#include "game/records/RecordBook.h"

namespace game {

namespace {

// As the race's level buttons name them.
const char* const kLevels[] = {"ЛЁГКИЙ", "СРЕДНИЙ", "СЛОЖНЫЙ", "ОЧЕНЬ СЛОЖНЫЙ"};

std::string orDash(const PrefsStore& prefs, const std::string& key) {
    auto t = records::best(prefs, key);
    return t ? records::timeText(*t) : "-";
}

}  // namespace

void RecordsPanel::Refresh() {
    if (!list) return;
    const PrefsStore store = prefs();
    // The panel is one text of many figures, so its words are put in the player's language
    // here, one by one, rather than where the text is drawn.
    const engine::TextLanguage* language = engine::TextLanguage::of(*this);
    auto say = [&](const std::string& words) { return language ? language->shown(words) : words; };
    std::string text = say("Тест скорости:") + "\n";
    bool any = false;
    for (int kmh = TestSpeed::kMinTarget; kmh <= TestSpeed::kMaxTarget; ++kmh)
        if (auto t = records::best(store, records::speedTestKey(kmh))) {
            text += "  0-" + std::to_string(kmh) + " " + say("км/ч") + "  " + records::timeText(*t) + "\n";
            any = true;
        }
    if (!any) text += "  -\n";
    text += say("Гонка (время / круг):") + "\n";
    for (int level = 1; level <= 4; ++level)
        text += "  " + say(kLevels[level - 1]) + "  " + orDash(store, records::raceTimeKey(level)) + " / " +
                orDash(store, records::raceLapKey(level)) + "\n";
    text += say("Охота на зомби:") + "\n";
    for (int wave = 1; wave <= 3; ++wave)
        text += "  " + say("волна") + " " + std::to_string(wave) + "  " + orDash(store, records::waveKey(wave)) +
                (wave < 3 ? "\n" : "");
    list->text = text;
}

void registerRecordsPanel(engine::Registry& r) {
    r.add<RecordsPanel>("RecordsPanel").field("list", &RecordsPanel::list).op("Refresh", &RecordsPanel::Refresh);
}

}  // namespace game
