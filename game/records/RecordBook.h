// The player's records, kept in the store as whole milliseconds under one key each; lower
// is better, and an absent key is no record yet:
//
//   "RecordSpeedTest_<km/h>"  the best time to the typed target speed
//   "RecordRaceTime_<level>"  the best race, start signal to finish, at level 1..4
//   "RecordRaceLap_<level>"   the best lap at that level (the circuit is one lap long, so a
//                             lap is timed from the start signal to the finish line)
//   "RecordWave_<wave>"       the best time from a hunt wave's start to its quota, 1..3
#pragma once

#include <optional>
#include <string>

namespace game {
class PrefsStore;
}

namespace game::records {

std::string speedTestKey(int targetKmh);
std::string raceTimeKey(int level);
std::string raceLapKey(int level);
std::string waveKey(int wave);

// Keeps `seconds` under `key` when there is no record yet or it beats the one there. True
// when it was kept. Times that are not positive and finite are not records.
bool offer(PrefsStore& prefs, const std::string& key, float seconds);
// The record under `key`, seconds.
std::optional<float> best(const PrefsStore& prefs, const std::string& key);

// "1:05.25" for 65.25 s, "0:09.00" for 9 s.
std::string timeText(float seconds);

}  // namespace game::records
