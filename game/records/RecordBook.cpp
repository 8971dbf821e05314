/*
 * Converts between seconds and the stored whole milliseconds, and builds the keys that records are
 * kept under.
 */
#include "game/records/RecordBook.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "game/platform/PrefsStore.h"

namespace game::records {

std::string speedTestKey(int targetKmh) { return "RecordSpeedTest_" + std::to_string(targetKmh); }
std::string raceTimeKey(int level) { return "RecordRaceTime_" + std::to_string(level); }
std::string raceLapKey(int level) { return "RecordRaceLap_" + std::to_string(level); }
std::string waveKey(int wave) { return "RecordWave_" + std::to_string(wave); }

bool offer(PrefsStore& prefs, const std::string& key, float seconds) {
    // The upper bound, about 2,147,483 s, keeps the milliseconds within an int.
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > float(INT_MAX) / 1000) return false;
    // At least 1, because a stored 0 reads as no record: 0.0004 s would otherwise round to 0.
    const int ms = std::max(1, static_cast<int>(std::lround(seconds * 1000.0)));
    // A tie keeps the old record.
    if (prefs.hasKey(key) && prefs.getInt(key) > 0 && prefs.getInt(key) <= ms) return false;
    prefs.setInt(key, ms);
    return true;
}

std::optional<float> best(const PrefsStore& prefs, const std::string& key) {
    if (!prefs.hasKey(key) || prefs.getInt(key) <= 0) return std::nullopt;
    return static_cast<float>(prefs.getInt(key)) / 1000.0f;
}

std::string timeText(float seconds) {
    // Rounding to hundredths before splitting lets the carry reach the minutes: 59.999 s becomes
    // 6000 and prints "1:00.00", not "0:60.00".
    const long cs = std::lround(double(seconds) * 100.0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld.%02ld", cs / 6000, (cs / 100) % 60, cs % 100);
    return buf;
}

}  // namespace game::records
