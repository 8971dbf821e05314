#include "app/Soak.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/TerminationSignal.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRIVETOWN_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DRIVETOWN_SOAK_ASAN 1
#endif

#ifdef DRIVETOWN_SOAK_ASAN
// From the sanitizer runtime (g++ ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace app {

namespace {

using nlohmann::json;

// Bytes the program holds on the heap now (the sanitizer's allocator under AddressSanitizer).
size_t heapInUse() {
#ifdef DRIVETOWN_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

bool finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(engine::Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// What a player might type into a field: targets in and out of range, signs, blanks, junk.
const std::array<const char*, 16> kTypedTexts = {"",    "0",    "49",  "50",    "80",  "120",        "250", "400",
                                                 "401", "-120", "+90", " 200 ", "12a", "9999999999", "абв", "1.5"};

class Monkey {
public:
    Monkey(engine::Runtime& runtime, uint32_t seed) : runtime_(runtime), rng_(seed) {}

    // One frame's worth of mischief, before the frame runs.
    void act(long long frame) {
        if (chance(1.0 / 6)) pressSomething();
        if (chance(1.0 / 45)) holdAxis();
        if (chance(1.0 / 90)) pressKey(frame);
        for (size_t a = 0; a < keyUpAt_.size(); ++a)
            if (keyUpAt_[a] && frame >= keyUpAt_[a]) {
                runtime_.input().setAction(static_cast<engine::Action>(a), false);
                keyUpAt_[a] = 0;
            }
    }

    // Inputs held across a scene switch stay held, as a player's thumb would.
    long long presses() const { return presses_; }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    float range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    void pressSomething() {
        engine::Scene* scene = runtime_.scene();
        if (!scene) return;
        std::vector<engine::Component*> live;
        scene->forEachObject([&](engine::Object& o) {
            if (!o.live() || o.destroyPending()) return;
            for (const auto& c : o.components()) {
                if (auto* s = dynamic_cast<engine::Selectable*>(c.get())) {
                    if (s->acceptsUser()) live.push_back(s);
                } else if (auto* v = dynamic_cast<engine::ScrollView*>(c.get())) {
                    if (v->isActiveAndEnabled() && v->interactable) live.push_back(v);
                }
            }
        });
        if (live.empty()) return;
        engine::Component* c = live[static_cast<size_t>(pick(static_cast<int>(live.size())))];
        ++presses_;
        if (auto* b = dynamic_cast<engine::Button*>(c)) {
            b->press();
        } else if (auto* s = dynamic_cast<engine::Slider*>(c)) {
            // Now and then past either end, as a fast drag would.
            float span = s->maxValue - s->minValue;
            s->setValueByUser(range(s->minValue - 0.1f * span, s->maxValue + 0.1f * span));
        } else if (auto* d = dynamic_cast<engine::Dropdown*>(c)) {
            d->setValueByUser(pick(static_cast<int>(d->options.size()) + 1) - (chance(0.1) ? 1 : 0));
        } else if (auto* f = dynamic_cast<engine::InputField*>(c)) {
            f->typeByUser(kTypedTexts[static_cast<size_t>(pick(static_cast<int>(kTypedTexts.size())))]);
        } else if (auto* v = dynamic_cast<engine::ScrollView*>(c)) {
            if (v->dragging) {
                v->endDrag(range(-3000, 3000));
            } else {
                v->beginDrag();
                v->dragBy({range(-300, 300), range(-300, 300)});
            }
        }
    }

    void holdAxis() {
        auto axis = static_cast<engine::Axis>(pick(static_cast<int>(engine::Axis::Count)));
        // Often all the way, as thumbs on touch controls do; sometimes let go.
        float v = chance(0.2) ? 0.0f : chance(0.5) ? (chance(0.5) ? 1.0f : -1.0f) : range(-1, 1);
        runtime_.input().setAxis(axis, v);
    }

    void pressKey(long long frame) {
        int a = pick(static_cast<int>(engine::Action::Count));
        runtime_.input().setAction(static_cast<engine::Action>(a), true);
        keyUpAt_[static_cast<size_t>(a)] = frame + 1 + pick(60);
    }

    engine::Runtime& runtime_;
    std::mt19937 rng_;
    long long presses_ = 0;
    std::array<long long, static_cast<size_t>(engine::Action::Count)> keyUpAt_{};
};

// The first object whose transform is not finite, as "path: what", or empty.
std::string badTransform(const engine::Scene& scene, bool world) {
    std::string bad;
    scene.forEachObject([&](engine::Object& o) {
        if (!bad.empty()) return;
        const engine::Transform& t = o.transform();
        if (!finite(t.localPosition()))
            bad = o.path() + ": local position";
        else if (!finite(t.localRotation()))
            bad = o.path() + ": local rotation";
        else if (!finite(t.localScale()))
            bad = o.path() + ": local scale";
        else if (world && !finite(t.position()))
            bad = o.path() + ": world position";
    });
    return bad;
}

}  // namespace

int runSoak(const Options& options, const SoakOptions& s) {
    Options o = options;
    o.headless = true;
    // The player's own store is never touched unless asked for.
    if (o.prefs.empty()) o.prefs = ":memory:";
    if (o.settings.empty()) o.settings = ":memory:";
    const auto started = std::chrono::steady_clock::now();

    GameSession session;
    if (auto error = session.open(o, /*windowed=*/false)) {
        std::fprintf(stderr, "drivetown soak: %s\n", error->c_str());
        return 1;
    }
    engine::Runtime& runtime = session.runtime();
    const float dt = static_cast<float>(o.dt);

    engine::ContentProblems problems;
    std::vector<int> scenes;
    for (const auto& e : engine::SceneLoader::standard().buildList(problems).entries()) scenes.push_back(e.index);
    if (scenes.empty()) {
        std::fprintf(stderr, "drivetown soak: no scenes in the build list\n");
        return 1;
    }

    Monkey monkey(runtime, s.seed);
    std::vector<int> failedScenes;
    std::vector<long long> visits(static_cast<size_t>(*std::max_element(scenes.begin(), scenes.end()) + 1), 0);
    long long ownSwitches = 0, probeSwitch = 0;
    int probeScene = -1;
    // Heap in use right after each switch to the probe scene.
    std::vector<size_t> probeHeaps;
    std::string fault;

    // Loads a scene of the build list; a scene that does not load is reported once and left
    // out from then on.
    auto switchTo = [&](int index) -> bool {
        if (auto error = session.loadIndex(index)) {
            std::fprintf(stderr, "drivetown soak: scene %d does not load, leaving it out:\n%s\n", index,
                         error->c_str());
            failedScenes.push_back(index);
            scenes.erase(std::remove(scenes.begin(), scenes.end(), index), scenes.end());
            return false;
        }
        return true;
    };

    long long frame = 0;
    for (; frame < s.frames && fault.empty(); ++frame) {
        if (frame > 0 && frame % s.switchEvery == 0 && !scenes.empty()) {
            ++ownSwitches;
            // The first switch that works picks the probe scene; every 30th after it goes
            // back there, so the heap can be compared visit by visit.
            bool probe = probeScene < 0 || (ownSwitches - probeSwitch) % 30 == 0;
            // Right after it, one tour of every scene, so the baseline comes after all of them.
            size_t tour = static_cast<size_t>(ownSwitches - probeSwitch - 1);
            int index = scenes[static_cast<size_t>(monkey.pick(static_cast<int>(scenes.size())))];
            if (probe && probeScene >= 0)
                index = probeScene;
            else if (probeScene >= 0 && tour < scenes.size())
                index = scenes[tour];
            if (switchTo(index) && probe) {
                if (probeScene < 0) {
                    probeScene = index;
                    probeSwitch = ownSwitches;
                }
                probeHeaps.push_back(heapInUse());
            }
        }
        monkey.act(frame);
        runtime.frame(dt);

        if (const engine::Scene* scene = runtime.scene()) {
            if (scene->buildIndex() >= 0 && static_cast<size_t>(scene->buildIndex()) < visits.size())
                ++visits[static_cast<size_t>(scene->buildIndex())];
            std::string bad = badTransform(*scene, frame % 60 == 0);
            if (!bad.empty())
                fault = "frame " + std::to_string(frame) + ", scene " + std::to_string(scene->buildIndex()) +
                        ": not a finite transform at " + bad;
        }
        if (app::terminationRequested()) break;
    }

    // The headless audio output keeps the last seconds of sound it mixed (some 13 MB once
    // full, after about 20 s of play) and the first visits fill the template cache, so the
    // visit after the first 30 switches is the baseline and every later visit is held to it.
    double growth = 0;
    for (size_t i = 2; i < probeHeaps.size(); ++i)
        growth = std::max(growth, static_cast<double>(probeHeaps[i]) / static_cast<double>(probeHeaps[1]) - 1);
    if (fault.empty() && growth > s.memoryTolerance)
        fault = "the heap grew by " + std::to_string(growth * 100) + " % between visits of scene " +
                std::to_string(probeScene) + " 30 switches apart";
    if (auto lost = session.close(); lost && fault.empty()) fault = *lost;

    json framesPerScene = json::object();
    for (size_t i = 0; i < visits.size(); ++i)
        if (visits[i]) framesPerScene[std::to_string(i)] = visits[i];
    json summary = {
        {"frames", frame},
        {"seed", s.seed},
        {"presses", monkey.presses()},
        {"switches", ownSwitches},
        {"framesPerScene", framesPerScene},
        {"failedScenes", failedScenes},
        {"probeScene", probeScene},
        {"heapAtEachVisit", probeHeaps},
        {"heapGrowth", growth},
        {"seconds", std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()},
        {"fault", fault.empty() ? json(nullptr) : json(fault)},
    };
    std::printf("%s\n", summary.dump().c_str());
    if (!fault.empty()) std::fprintf(stderr, "drivetown soak: %s\n", fault.c_str());
    return fault.empty() ? 0 : 1;
}

}  // namespace app
