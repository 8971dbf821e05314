// The scene-data loader on arbitrary bytes, in the running game: a file is either refused
// with problems (and the running scene stays) or loads with finite transforms, and then runs
// a few frames. Neither may crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzSession.h"
#include "fuzz/FuzzTemp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::GameSession& game = fuzz::session(DRIVETOWN_FUZZ_DATA "/empty_scene.json");
    engine::Runtime& runtime = game.runtime();
    const std::string file =
        fuzz::writeTempFile("scene.json", std::string_view(reinterpret_cast<const char*>(data), size));

    engine::Scene* before = runtime.scene();
    engine::LoadResult r = engine::SceneLoader::standard().loadFileNow(runtime, file);
    if (!r.ok()) {
        // Refused whole: the problems say why and the running scene is the one before.
        if (runtime.scene() != before) std::abort();
        return 0;
    }
    // What loads is finite: a number past a float's range is refused, not made infinite.
    runtime.scene()->forEachObject([](engine::Object& o) {
        const engine::Transform& t = o.transform();
        for (engine::Vec3 v : {t.localPosition(), t.localScale(), t.localEulerAngles()})
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) std::abort();
    });
    for (int i = 0; i < 3; ++i) runtime.frame(1.0f / 60.0f);
    return 0;
}
