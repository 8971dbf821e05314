// A replay: what a run started from and what its player did, frame by frame, so that the
// deterministic game can play the same run again.
//
// The file is a header (magic, format version, game version, a hash of the content the run
// was recorded against, seed, first scene, the stored values the run read, and a digest of
// the run's end state) followed by the changes of each frame that had any: the frame length,
// the player's input, console-style actions (clicks, moves, scene loads) taken before the
// frame, and the frames at whose end a background scene load switched in. Numbers are
// little-endian; counts and frame gaps are LEB128 varints; the file ends in a 64-bit
// checksum of everything before it, so damage is found before anything is used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"

namespace app::replay {

inline constexpr char kMagic[8] = {'D', 'T', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr uint16_t kFormatVersion = 1;
// A replay holds at most this many frames (about 19 days at 60 frames a second) and its
// strings at most kMaxString bytes, so a damaged count can never ask for absurd memory.
inline constexpr uint64_t kMaxFrames = 100'000'000;
inline constexpr uint64_t kMaxString = 1 << 16;

struct FrameChanges {
    uint64_t frame = 0;                         // Time::frameCount of the frame these precede
    std::optional<float> dt;                    // a new frame length, seconds
    std::optional<engine::Input::State> input;  // the whole input, when it changed
    std::vector<std::string> actions;           // console lines run before the frame
    bool sceneSwitch = false;                   // a background load switched in at its end
};

struct Replay {
    std::string gameVersion;
    uint64_t contentHash = 0;
    uint32_t seed = 0;
    int32_t sceneIndex = 0;  // -1: sceneFile
    std::string sceneFile;
    // The run was played in the window.
    bool windowed = false;
    // The run had an advertising key, so adverts were shown (the key itself is not kept).
    bool adverts = false;
    // The first frame of the part worth watching (the window's replay starts there).
    uint64_t viewFrom = 0;
    std::vector<engine::PrefsStore::StoredValue> stored;
    uint64_t frameCount = 0;           // frames the run ran
    uint64_t endDigest = 0;            // EndState digest after the last frame
    std::vector<FrameChanges> frames;  // ascending frames, each 1..frameCount
};

std::string encode(const Replay& r);

struct DecodeResult {
    std::optional<Replay> replay;
    std::string error;  // for the user, when replay is empty
};
DecodeResult decode(std::string_view bytes);

// FNV-1a, 64 bits: the file's checksum and the content hash.
uint64_t fnv1a(std::string_view bytes, uint64_t h = 0xcbf29ce484222325ull);

}  // namespace app::replay
