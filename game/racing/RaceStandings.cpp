/*
 * Ranks cars by the distance they have covered along a closed line of points. Each update
 * refreshes the cached cumulative lengths when the line reports a change, then measures the player
 * and every set opponent the same way and counts those ahead. Each car's segment and lap carry
 * over between frames, so its slot in `tracked_` must keep matching its slot in `opponents`.
 * Lengths are taken on the ground plane, so height does not affect them.
 */
#include "game/racing/RaceStandings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"

namespace game {

using engine::Vec3;

namespace {

Vec3 groundOf(Vec3 v) { return {v.x, 0, v.z}; }

// How far along segment i (from point i to the next) the nearest point to p lies, metres,
// and how far p is from it.
std::pair<float, float> progressOnSegment(const std::vector<Vec3>& line, long i, Vec3 p) {
    const long n = static_cast<long>(line.size());
    Vec3 a = line[static_cast<size_t>(i)], b = line[static_cast<size_t>((i + 1) % n)];
    Vec3 ab = groundOf(b - a);
    float len = engine::length(ab);
    // Two points at the same ground position would make the division below 0 by 0, so the segment
    // is treated as a single point.
    if (len < 1e-4f) return {0.0f, engine::length(groundOf(p - a))};
    // The clamp keeps the nearest point within the segment: 5 m along a 20 m segment gives t =
    // 0.25 and returns 5 m, while a point beyond the end gives the full 20 m.
    float t = engine::clamp(engine::dot(groundOf(p - a), ab) / (len * len), 0.0f, 1.0f);
    return {t * len, engine::length(groundOf(p - (a + (b - a) * t)))};
}

// Segments searched behind and ahead of the one a car was on.
constexpr long kSegmentsBehind = 3, kSegmentsAhead = 10;

}  // namespace

float RaceStandings::progress(engine::Object& car, Tracked& state, const std::vector<Vec3>& line,
                              const std::vector<float>& along, float lapLength) {
    const long n = static_cast<long>(line.size());
    Vec3 p = car.transform().position();
    // A car not yet placed is searched for on the whole line; afterwards only 14 segments around
    // its last one are tried.
    long first = state.segment < 0 ? 0 : state.segment - kSegmentsBehind;
    long last = state.segment < 0 ? n - 1 : state.segment + kSegmentsAhead;
    long best = state.segment < 0 ? 0 : state.segment;
    float bestDistance = INFINITY, bestAlong = 0;
    for (long k = first; k <= last; ++k) {
        // `k` may be negative or past the end, and % keeps the sign, hence the added n: with 100
        // points, -2 becomes 98.
        long i = ((k % n) + n) % n;
        auto [into, distance] = progressOnSegment(line, i, p);
        if (distance < bestDistance) bestDistance = distance, best = i, bestAlong = into;
    }
    // The first measurement has no earlier segment to compare with. With 100 points, going from
    // segment 98 to 1 drops by more than 50 and adds a lap; 1 to 98 takes one off.
    if (state.segment >= 0) {
        // Crossing the line from the last segment to the first starts a lap, and back undoes it.
        if (best < state.segment - n / 2)
            ++state.lap;
        else if (best > state.segment + n / 2)
            --state.lap;
    }
    state.segment = best;
    return static_cast<float>(state.lap) * lapLength + along[static_cast<size_t>(best)] + bestAlong;
}

void RaceStandings::update() {
    if (line_.update(centreLine.get())) {
        const std::vector<Vec3>& line = line_.points();
        along_.resize(line.size());
        lapLength_ = 0;
        // Each entry is the length before its point, and the total includes the closing segment: a
        // square with 10 m sides gives 0, 10, 20, 30 and a lap of 40.
        for (size_t i = 0; i < line.size(); ++i) {
            along_[i] = lapLength_;
            lapLength_ += engine::length(groundOf(line[(i + 1) % line.size()] - line[i]));
        }
    }
    const std::vector<Vec3>& line = line_.points();
    const std::vector<float>& along = along_;
    const float lapLength = lapLength_;
    engine::Object* player = vehicles().activeVehicle().object();
    if (line.size() < 2 || !player) return;
    // Resizing keeps the states already held; new slots start unplaced.
    tracked_.resize(1 + opponents.size());
    float mine = progress(*player, tracked_[0], line, along, lapLength);
    int place = 1, cars = 1;
    for (size_t k = 0; k < opponents.size(); ++k) {
        engine::Object* car = opponents[k].get();
        if (!car) continue;
        ++cars;
        // A tie leaves the player in front.
        if (progress(*car, tracked_[k + 1], line, along, lapLength) > mine) ++place;
    }
    place_ = place;
    if (placeText) placeText->text = std::to_string(place) + "/" + std::to_string(cars);
    // Laps are tracked from 0 and shown from 1. The clamp keeps the display within the race when
    // the player reverses over the line or drives on after the last lap.
    int lap = std::clamp(tracked_[0].lap + 1, 1, std::max(laps, 1));
    if (lapText) lapText->text = lapWord + std::to_string(lap) + "/" + std::to_string(std::max(laps, 1));
}

void registerRaceStandings(engine::Registry& r) {
    r.add<RaceStandings>("RaceStandings")
        .field("centreLine", &RaceStandings::centreLine)
        .field("opponents", &RaceStandings::opponents)
        .field("placeText", &RaceStandings::placeText)
        .field("lapText", &RaceStandings::lapText)
        .field("laps", &RaceStandings::laps)
        .field("lapWord", &RaceStandings::lapWord)
        .readOnly("place", &RaceStandings::place);
}

}  // namespace game
