/*
 * Keeps one best lap per circuit in memory and, when a folder is set, in a binary file too.
 * Lookups load a circuit's file on first request; offers compare with that result, write the file
 * and then replace the entry in memory. The file holds an 8-byte mark, a 32-bit pose count, the
 * step length, seven floats per pose and a 64-bit checksum, all in the machine's own byte order.
 */
#include "game/records/GhostStore.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Runtime.h"

namespace game {

namespace {

constexpr char kMagic[8] = {'D', 'T', 'G', 'H', 'O', 'S', 'T', '1'};
// Half an hour of physics steps: no lap is longer, and a damaged count asks for no more.
constexpr uint32_t kMaxSteps = 90000;

// Mixes in each byte by xor, then a multiply that wraps at 64 bits. Changing the order or either
// constant would make existing files fail their check.
uint64_t checksum(const std::string& s) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

template <class T>
void put(std::string& s, T v) {
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T>
bool get(const std::string& s, size_t& at, T& v) {
    // Needs `at` to be no greater than the size, or the unsigned subtraction would wrap.
    if (s.size() - at < sizeof v) return false;
    std::memcpy(&v, s.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

}  // namespace

GhostStore& GhostStore::of(engine::Runtime& runtime) {
    if (auto* s = runtime.service<GhostStore>()) return *s;
    return runtime.services().emplace<GhostStore>();
}

std::string GhostStore::fileOf(const std::string& circuit) const {
    return (std::filesystem::path(folder_) / ("best-lap-" + circuit + ".dtghost")).string();
}

const GhostLap* GhostStore::best(const std::string& circuit) {
    auto it = laps_.find(circuit);
    // A missing or unreadable file is remembered as an empty entry, so later calls do not go back
    // to the disk.
    if (it == laps_.end()) {
        std::optional<GhostLap> lap;
        if (!folder_.empty()) {
            std::ifstream in(fileOf(circuit), std::ios::binary);
            if (in) lap = decode(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        it = laps_.emplace(circuit, std::move(lap)).first;
    }
    return it->second ? &*it->second : nullptr;
}

bool GhostStore::offer(const std::string& circuit, GhostLap lap) {
    // Each position needs its rotation, as encoding indexes both lists by the same count.
    if (lap.positions.empty() || lap.positions.size() != lap.rotations.size() || lap.positions.size() > kMaxSteps)
        return false;
    // An equal time keeps the older lap.
    if (const GhostLap* old = best(circuit); old && old->seconds() <= lap.seconds()) return false;
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        std::string path = fileOf(circuit), temp = path + ".part";
        std::string bytes = encode(lap);
        // The temporary stream closes at the end of this statement, so the file is closed before
        // the rename. Writing to a side file first keeps a partial write from replacing the
        // previous best.
        bool written = static_cast<bool>(
            std::ofstream(temp, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size())));
        if (written) std::filesystem::rename(temp, path, ec);
        if (!written || ec) std::filesystem::remove(temp, ec);
    }
    // Done even if the file could not be written, so the lap still counts for this run.
    laps_[circuit] = std::move(lap);
    ++improvements_;
    return true;
}

std::string GhostStore::encode(const GhostLap& lap) {
    std::string s(kMagic, sizeof kMagic);
    put(s, static_cast<uint32_t>(lap.positions.size()));
    put(s, lap.stepSeconds);
    for (size_t i = 0; i < lap.positions.size(); ++i) {
        const auto& p = lap.positions[i];
        const auto& q = lap.rotations[i];
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) put(s, f);
    }
    // The sum is computed before it is appended, so it covers everything ahead of it.
    put(s, checksum(s));
    return s;
}

std::optional<GhostLap> GhostStore::decode(const std::string& bytes) {
    // The 16 bytes are the count, step length and checksum, 4 + 4 + 8, so the subtractions below
    // cannot go under zero.
    if (bytes.size() < sizeof kMagic + 16 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
    size_t at = bytes.size() - 8;
    uint64_t sum;
    if (!get(bytes, at, sum) || sum != checksum(bytes.substr(0, bytes.size() - 8))) return std::nullopt;
    at = sizeof kMagic;
    uint32_t n;
    GhostLap lap;
    // The step test is written as a negated range so that NaN fails it too. The poses must fill
    // the remaining space exactly: 2 poses take 56 bytes, in a file of 80.
    if (!get(bytes, at, n) || n == 0 || n > kMaxSteps || !get(bytes, at, lap.stepSeconds) ||
        !(lap.stepSeconds > 0 && lap.stepSeconds < 1) || bytes.size() - 8 - at != size_t(n) * 7 * sizeof(float))
        return std::nullopt;
    for (uint32_t i = 0; i < n; ++i) {
        float f[7];
        for (float& v : f)
            if (!get(bytes, at, v) || !std::isfinite(v)) return std::nullopt;
        lap.positions.push_back({f[0], f[1], f[2]});
        lap.rotations.push_back({f[3], f[4], f[5], f[6]});
    }
    return lap;
}

}  // namespace game
