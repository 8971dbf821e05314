// Loads scenes by build index (content/build.json) or by file, replacing the current one:
// at once between frames, at the end of the current frame, or asynchronously on a loader
// thread. Every load reads and checks the whole scene first; a scene with any problem is
// never built, the current scene stays, and every problem is given back as
// "file: /json/pointer: message". Also makes template copies by name.
//
// Component classes are known through the registry only: register them before loading.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/AsyncSceneLoad.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/ContentProblems.h"
#include "engine/scene/LoadProgress.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {

class Object;
class Runtime;
class Scene;

struct LoadResult {
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
    explicit operator bool() const { return ok(); }
};

class SceneLoader {
public:
    explicit SceneLoader(ContentDir dir = ContentDir::standard());
    // The loader of the source tree's content/ folder.
    static SceneLoader& standard();

    const ContentDir& contentDir() const;
    TemplateLibrary& templates();
    // The build list, read once; problems give an empty list.
    const BuildList& buildList(ContentProblems& problems);

    // Reads, checks and builds a scene that is not running yet, then runs the scene build
    // steps. Null with every problem when anything is wrong.
    std::unique_ptr<Scene> build(int buildIndex, ContentProblems& problems, LoadProgress* progress = nullptr);
    std::unique_ptr<Scene> buildFile(const std::string& file, ContentProblems& problems,
                                     LoadProgress* progress = nullptr);

    // Replaces the current scene at once. Between frames only (start-up, the console's
    // `load`): a behaviour calls load() instead.
    LoadResult loadNow(Runtime& runtime, int buildIndex);
    LoadResult loadFileNow(Runtime& runtime, const std::string& file);
    // Builds the scene now and switches to it at the end of the current frame; safe from
    // inside a behaviour. Problems are also printed, as game code reports nothing.
    LoadResult load(Runtime& runtime, int buildIndex);
    // Reads and builds on a loader thread; the runtime switches at the end of the first
    // frame after the scene is built. Problems are printed and kept in the handle.
    std::shared_ptr<AsyncSceneLoad> loadAsync(Runtime& runtime, int buildIndex);
    std::shared_ptr<AsyncSceneLoad> loadFileAsync(Runtime& runtime, const std::string& file);

    // A copy of the named template (see Instantiate.h), or null when the template is missing
    // or broken: its problems are printed once and nothing is made.
    Object* instantiate(Scene& scene, std::string_view templateName, Vec3 position, Quat rotation,
                        Object* parent = nullptr);

private:
    struct State;
    static std::unique_ptr<Scene> buildIn(State& state, int buildIndex, const std::string* file,
                                          ContentProblems& problems, LoadProgress* progress);
    std::shared_ptr<State> state_;
};

}  // namespace engine
