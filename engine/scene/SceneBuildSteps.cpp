/*
 * Keeps a process-wide list of callbacks under one mutex, handing out a rising id for each, and
 * runs them against a scene.
 */
#include "engine/scene/SceneBuildSteps.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Steps {
    std::mutex mutex;
    std::vector<std::pair<int, SceneBuildSteps::Step>> list;
    int next = 1;
};

Steps& steps() {
    static Steps* s = new Steps();  // loader threads may outlive static destruction
    return *s;
}

}  // namespace

int SceneBuildSteps::add(Step step) {
    Steps& s = steps();
    std::lock_guard lock(s.mutex);
    int id = s.next++;
    s.list.emplace_back(id, std::move(step));
    return id;
}

void SceneBuildSteps::remove(int id) {
    Steps& s = steps();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.list, [id](auto& p) { return p.first == id; });
}

void SceneBuildSteps::run(Scene& scene) {
    // Steps run from a copy with the mutex released, so a step may itself add or remove steps
    // without deadlock; such changes count from the next run.
    std::vector<Step> copy;
    {
        Steps& s = steps();
        std::lock_guard lock(s.mutex);
        for (auto& [id, step] : s.list) copy.push_back(step);
    }
    for (auto& step : copy) step(scene);
}

}  // namespace engine
