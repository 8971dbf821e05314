/*
 * Runs a hunt of three waves, each ended by a kill quota. `zombievolna` holds the current wave
 * from 0, and `update` compares the shared kill count with that wave's quota. Reaching it shows
 * the reward, offers the wave's time to the record book and destroys the wave's group. The next
 * wave begins when `zombivoln2` or `zombivoln3` is called, which resets the clock, the count and
 * the completion flag before the next check.
 */
#include "game/zombies/OnOff.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "game/records/RecordBook.h"
#include "game/state/money.h"
#include "game/zombies/Zombie.h"

namespace game {

namespace {

// Kills each wave asks for.
constexpr int32_t kQuota1 = 25;
// `zombivoln2` writes this number as the text "40"; change both together.
constexpr int32_t kQuota2 = 40;
// `zombivoln3` shows it as the text "60".
constexpr int32_t kQuota3 = 60;
// The ammunition button sounds affordable from this balance on.
constexpr int32_t kAmmoSoundBalance = 700;

void show(const engine::Ref<engine::Object>& o) {
    if (o) o->show();
}
void hide(const engine::Ref<engine::Object>& o) {
    if (o) o->hide();
}
void setText(const engine::Ref<engine::Text>& t, std::string text) {
    if (t) t->text = std::move(text);
}

}  // namespace

void OnOff::start() {
    // The count outlives scene changes, so kills from an earlier hunt would otherwise count
    // towards this one.
    Zombie::ZombieCOUNT = 0;
    startWaveClock();
}

// Wave times are measured from here in the engine's time, so a wave started at 12 s and completed
// at 50 s offers 38 s.
void OnOff::startWaveClock() { waveStart_ = time().time; }

void OnOff::update() {
    // Reached or passed, once per wave: kills counted together may step over the quota.
    auto complete = [this](int wave, int32_t quota, const engine::Ref<engine::Object>& reward,
                           const engine::Ref<engine::Object>& group) {
        // The flag lets a wave complete once; without it the reward would be shown and the time
        // offered again on every frame the count stays at the quota.
        if (zombievolna != wave || completed_[wave] || Zombie::ZombieCOUNT < quota) return;
        completed_[wave] = true;
        show(reward);
        PrefsStore store = prefs();
        // Waves count from 0 here and from 1 in the record keys.
        records::offer(store, records::waveKey(wave + 1), static_cast<float>(time().time - waveStart_));
        // The group may be unset, or already waiting to be destroyed.
        if (engine::Object* g = group.get(); g && !g->destroyPending()) scene()->destroy(*g);
    };
    // At most one of the three calls gets past its first test in a frame, since `zombievolna` is
    // the same for all of them.
    complete(0, kQuota1, nagrada, zombvolnaOBJ1);
    complete(1, kQuota2, nagrada2, zombvolnaOBJ2);
    complete(2, kQuota3, nagrada3, zombvolnaOBJ3);
    setText(ZombieTEXT, std::to_string(Zombie::ZombieCOUNT));
}

// Restarts the clock and times the banner, but leaves the wave index, the count and the flag as
// `start` and the scene data set them.
void OnOff::zombvvoln1() {
    startWaveClock();
    startSequence(ub25());
}

void OnOff::zombivoln2() {
    startWaveClock();
    zombievolna = 1;
    completed_[1] = false;
    // Must be zeroed along with the wave change: kills carried over from the first wave would
    // count towards the 40.
    Zombie::ZombieCOUNT = 0;
    setText(zombcounttext, "40");
    hide(nagrada);
    show(zombvolnaOBJ2);
    startSequence(ub40());
}

void OnOff::zombivoln3() {
    startWaveClock();
    zombievolna = 2;
    completed_[2] = false;
    Zombie::ZombieCOUNT = 0;
    setText(zombcounttext, "60");
    // The first reward is hidden here too, in case it is still showing.
    hide(nagrada);
    hide(nagrada2);
    show(zombvolnaOBJ3);
    startSequence(ub60());
}

// Plays a sound chosen by the balance and charges nothing itself.
void OnOff::buyammoo() {
    if (!aud2) return;
    aud2->playOneShot(money::moneyy >= kAmmoSoundBalance ? buyammo.name : faleaamo.name);
}

TimedSequence OnOff::ub25() { return hideBannerAfter3s(&OnOff::Ubeite25zombi); }
TimedSequence OnOff::ub40() { return hideBannerAfter3s(&OnOff::Ubeite40zombi); }
TimedSequence OnOff::ub60() { return hideBannerAfter3s(&OnOff::Ubeite60zombi); }

// Takes a pointer to the member rather than the object, so the banner field is read after the
// wait. With no banner there, the sound is skipped as well.
TimedSequence OnOff::hideBannerAfter3s(engine::Ref<engine::Object> OnOff::*banner) {
    co_await wait(3.0);
    engine::Object* b = (this->*banner).get();
    if (!b) co_return;
    b->hide();
    if (aud) aud->playOneShot(krik.name);
}

void registerOnOff(engine::Registry& r) {
    r.add<OnOff>("OnOff")
        .field("ZombieTEXT", &OnOff::ZombieTEXT)
        .field("zombievolna", &OnOff::zombievolna)
        .field("nagrada", &OnOff::nagrada)
        .field("nagrada2", &OnOff::nagrada2)
        .field("nagrada3", &OnOff::nagrada3)
        .field("zombcounttext", &OnOff::zombcounttext)
        .field("zombvolnaOBJ2", &OnOff::zombvolnaOBJ2)
        .field("zombvolnaOBJ1", &OnOff::zombvolnaOBJ1)
        .field("zombvolnaOBJ3", &OnOff::zombvolnaOBJ3)
        .field("Ubeite25zombi", &OnOff::Ubeite25zombi)
        .field("Ubeite40zombi", &OnOff::Ubeite40zombi)
        .field("Ubeite60zombi", &OnOff::Ubeite60zombi)
        .field("aud", &OnOff::aud)
        .field("aud2", &OnOff::aud2)
        .field("krik", &OnOff::krik)
        .field("buyammo", &OnOff::buyammo)
        .field("faleaamo", &OnOff::faleaamo)
        .op("zombvvoln1", &OnOff::zombvvoln1)
        .op("zombivoln2", &OnOff::zombivoln2)
        .op("zombivoln3", &OnOff::zombivoln3)
        .op("buyammoo", &OnOff::buyammoo);
}

}  // namespace game
