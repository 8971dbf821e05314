/*
 * Collects the raw bytes of the state in one string and hashes them with fnv1a, so recording and
 * playback agree only if the same values are appended, in the same order, bit for bit.
 */
#include "app/replay/EndState.h"

#include <cstring>
#include <string>

#include "app/replay/ReplayFile.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsService.h"
#include "kits/vehicle/CarController.h"

namespace app::replay {

namespace {

template <class T>
void add(std::string& s, const T& v) {
    // The bit pattern counts, not the value: 0.0 and -0.0 give different digests.
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

uint64_t endStateDigest(engine::Runtime& runtime) {
    std::string s;
    add(s, runtime.time().frameCount);
    if (engine::Scene* scene = runtime.scene())
        scene->forEachObject([&](engine::Object& o) {
            if (!o.getComponent<kits::vehicle::CarController>()) return;
            s += o.path();
            engine::Vec3 p = o.transform().position();
            engine::Quat q = o.transform().rotation();
            // The numbers go in one by one, so no padding inside a vector or quaternion type can
            // reach the digest.
            add(s, p.x), add(s, p.y), add(s, p.z);
            add(s, q.x), add(s, q.y), add(s, q.z), add(s, q.w);
        });
    // The balance, as the game holds it and as the store keeps it.
    if (const engine::StaticInfo* money = engine::Registry::instance().findStatic("money", "moneyy"))
        s += money->get().dump();
    if (auto* prefs = runtime.service<engine::PrefsService>()) add(s, prefs->store().getInt("MoneyBalance"));
    return fnv1a(s);
}

}  // namespace app::replay
