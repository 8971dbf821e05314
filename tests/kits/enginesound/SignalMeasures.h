// Measures of sampled sound used by the engine-sound tests: pitch by autocorrelation, band
// levels, and how much the level swings.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace kits::enginesound::measure {

constexpr int kRate = engine::kAudioSampleRate;

// Lowest strong periodicity (Hz) between 20 and 1000 Hz by normalised autocorrelation: the
// shortest lag whose peak comes within 15 % of the best one. An uneven engine repeats
// exactly only every crank cycle, but its firing period still stands out.
inline double fundamental(const std::vector<float>& s) {
    const int minLag = kRate / 1000, maxLag = kRate / 20;
    const int n = int(s.size()) - maxLag - 1;
    std::vector<double> r(size_t(maxLag + 2), 0.0);
    double energy = 0;
    for (int i = 0; i < n; ++i) energy += double(s[size_t(i)]) * s[size_t(i)];
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (int i = 0; i < n; ++i) sum += double(s[size_t(i)]) * s[size_t(i + lag)];
        r[size_t(lag)] = sum / energy;
    }
    double best = 0;
    for (int lag = minLag + 1; lag <= maxLag; ++lag) best = std::max(best, r[size_t(lag)]);
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        const double a = r[size_t(lag - 1)], b = r[size_t(lag)], c = r[size_t(lag + 1)];
        if (b >= a && b >= c && b >= 0.85 * best) {
            const double shift = 0.5 * (a - c) / (a - 2 * b + c);  // parabolic peak
            return kRate / (lag + shift);
        }
    }
    return 0;
}

// Normalised autocorrelation at the period of `hz` (best within 2 % of it).
inline double periodicityAt(const std::vector<float>& s, double hz) {
    const int lag = int(std::lround(kRate / hz)), slack = std::max(1, lag / 50);
    const int n = int(s.size()) - lag - slack;
    double energy = 0, best = 0;
    for (int i = 0; i < n; ++i) energy += double(s[size_t(i)]) * s[size_t(i)];
    for (int l = lag - slack; l <= lag + slack; ++l) {
        double sum = 0;
        for (int i = 0; i < n; ++i) sum += double(s[size_t(i)]) * s[size_t(i + l)];
        best = std::max(best, sum / energy);
    }
    return best;
}

// RMS of `s` through a band-pass at `frequency` Hz.
inline double bandLevel(const std::vector<float>& s, double frequency, double q) {
    const double w = 2 * std::numbers::pi * frequency / kRate, alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha, b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, sum = 0;
    for (float x : s) {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        sum += y * y;
    }
    return std::sqrt(sum / double(s.size()));
}

// How much the level swings between 5 ms windows (standard deviation over mean).
inline double levelSwing(const std::vector<float>& s) {
    const size_t w = kRate / 200;
    std::vector<double> levels;
    for (size_t i = 0; i + w <= s.size(); i += w) {
        double e = 0;
        for (size_t j = i; j < i + w; ++j) e += double(s[j]) * s[j];
        levels.push_back(std::sqrt(e / double(w)));
    }
    double mean = 0, var = 0;
    for (double l : levels) mean += l / double(levels.size());
    for (double l : levels) var += (l - mean) * (l - mean) / double(levels.size());
    return std::sqrt(var) / mean;
}

}  // namespace kits::enginesound::measure
