// The ghost's laps: for each circuit, the player's best lap as the car's pose at every
// physics step from the start signal to the finish. A runtime-wide service; with a folder
// set (the window sets the replays folder) the best lap also lives in
// `<folder>/best-lap-<circuit>.dtghost` and comes back in later runs. A damaged or foreign
// file is no lap: the ghost simply does not drive until a new best replaces it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Service.h"

namespace engine {
class Runtime;
}

namespace game {

struct GhostLap {
    float stepSeconds = 0.02f;
    std::vector<engine::Vec3> positions;
    std::vector<engine::Quat> rotations;
    float seconds() const { return stepSeconds * static_cast<float>(positions.size()); }
};

class GhostStore : public engine::Service {
public:
    static GhostStore& of(engine::Runtime& runtime);

    // Laps read before are read again from the new folder.
    void setFolder(std::string folder) {
        folder_ = std::move(folder);
        laps_.clear();
    }
    // The best lap of `circuit`, or null.
    const GhostLap* best(const std::string& circuit);
    // Keeps `lap` when it beats the best; true when it did.
    bool offer(const std::string& circuit, GhostLap lap);

    // How many laps have become the best in this run (the window keeps the replay of a race
    // whose lap did as the best race's replay).
    int improvements() const { return improvements_; }

    // The file form, for the folder and for tests.
    static std::string encode(const GhostLap& lap);
    static std::optional<GhostLap> decode(const std::string& bytes);

private:
    std::string fileOf(const std::string& circuit) const;
    std::string folder_;
    std::map<std::string, std::optional<GhostLap>> laps_;  // loaded or offered, by circuit
    int improvements_ = 0;
};

}  // namespace game
