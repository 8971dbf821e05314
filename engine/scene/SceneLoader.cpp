/*
 * Finds a scene's file, by build index or given path, reads and builds it, and gets it to the
 * runtime at once, by a switch request or through a loader thread. All of these go through
 * buildIn(), which returns a scene or adds problems. Each load into a runtime first replaces the
 * asynchronous ones under way, so an older load cannot switch in after a newer one. The build list
 * is read once and kept with its problems; templates come from one library that the loads share.
 */
#include "engine/scene/SceneLoader.h"

#include <cstdio>
#include <set>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneBuildSteps.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneLoadService.h"

namespace engine {

// Shared with the work of asynchronous loads, which hold their own reference, so the list,
// templates and mutex outlive the loader if a thread still runs.
struct SceneLoader::State {
    explicit State(ContentDir d) : dir(d), templates(std::move(d)) {}
    // Must stay declared before `templates`: members are initialised in declaration order, and `d`
    // is copied here before it is moved from there.
    ContentDir dir;
    TemplateLibrary templates;
    std::mutex mutex;
    std::optional<BuildList> list;
    ContentProblems listProblems;
    std::set<std::string, std::less<>> reportedTemplates;
};

namespace {

void printProblems(const std::string& what, const std::vector<std::string>& lines) {
    std::fprintf(stderr, "drivetown: %s did not load:\n", what.c_str());
    for (auto& line : lines) std::fprintf(stderr, "  %s\n", line.c_str());
}

std::string describe(int buildIndex, const std::string* file) {
    return file ? "scene file " + *file : "scene " + std::to_string(buildIndex);
}

}  // namespace

SceneLoader::SceneLoader(ContentDir dir) : state_(std::make_shared<State>(std::move(dir))) {}

SceneLoader& SceneLoader::standard() {
    static SceneLoader* loader = new SceneLoader();  // loader threads may outlive statics
    return *loader;
}

const ContentDir& SceneLoader::contentDir() const { return state_->dir; }
TemplateLibrary& SceneLoader::templates() { return state_->templates; }

const BuildList& SceneLoader::buildList(ContentProblems& problems) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    if (!s.list) s.list = BuildList::read(s.dir, s.listProblems);
    // Added on every call, not just the first, so each caller learns why the list is bad.
    problems.append(s.listProblems);
    return *s.list;
}

std::unique_ptr<Scene> SceneLoader::buildIn(State& state, int buildIndex, const std::string* file,
                                            ContentProblems& problems, LoadProgress* progress) {
    ContentProblems found;
    std::string path;
    if (file) {
        path = *file;
        buildIndex = -1;
    } else {
        const BuildList* list;
        {
            std::lock_guard lock(state.mutex);
            if (!state.list) state.list = BuildList::read(state.dir, state.listProblems);
            found.append(state.listProblems);
            // The pointer is used after the lock is released; this holds because the list, once
            // set, is never replaced.
            list = &*state.list;
        }
        if (!found.empty()) {
            problems.append(found);
            return nullptr;
        }
        const BuildList::Entry* entry = list->find(buildIndex);
        if (!entry) {
            problems.add(list->file(), "/scenes", "no scene has build index " + std::to_string(buildIndex));
            return nullptr;
        }
        path = entry->file;
    }
    auto doc = SceneDocument::read(path, state.templates, found, progress);
    if (!doc) {
        problems.append(found);
        return nullptr;
    }
    auto scene = doc->build(buildIndex, progress);
    // A cancelled build may have missing objects and unassigned fields, so the build steps must
    // not see it.
    if (progress && progress->cancelled.load()) return scene;  // the caller drops it
    SceneBuildSteps::run(*scene);
    if (progress) progress->report(LoadProgress::kReady);
    return scene;
}

std::unique_ptr<Scene> SceneLoader::build(int buildIndex, ContentProblems& problems, LoadProgress* progress) {
    return buildIn(*state_, buildIndex, nullptr, problems, progress);
}

std::unique_ptr<Scene> SceneLoader::buildFile(const std::string& file, ContentProblems& problems,
                                              LoadProgress* progress) {
    return buildIn(*state_, -1, &file, problems, progress);
}

LoadResult SceneLoader::loadNow(Runtime& runtime, int buildIndex) {
    // Comes before the build, so loads under way are given up even when this one then fails and no
    // new scene is set.
    SceneLoadService::of(runtime).replaceAll();
    ContentProblems problems;
    auto scene = build(buildIndex, problems);
    if (scene) runtime.setScene(std::move(scene));
    return {problems.lines()};
}

LoadResult SceneLoader::loadFileNow(Runtime& runtime, const std::string& file) {
    SceneLoadService::of(runtime).replaceAll();
    ContentProblems problems;
    auto scene = buildFile(file, problems);
    if (scene) runtime.setScene(std::move(scene));
    return {problems.lines()};
}

LoadResult SceneLoader::load(Runtime& runtime, int buildIndex) {
    SceneLoadService::of(runtime).replaceAll();
    ContentProblems problems;
    auto scene = build(buildIndex, problems);
    if (!scene) {
        printProblems(describe(buildIndex, nullptr), problems.lines());
        return {problems.lines()};
    }
    // A lambda holding a unique_ptr cannot be copied, so the scene sits in a shared holder, which
    // yields it once.
    auto held = std::make_shared<std::unique_ptr<Scene>>(std::move(scene));
    runtime.requestScene([held]() { return std::move(*held); });
    return {};
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::loadAsync(Runtime& runtime, int buildIndex) {
    std::shared_ptr<State> state = state_;
    return SceneLoadService::of(runtime).start(buildIndex, [state, buildIndex](LoadProgress& p, ContentProblems& out) {
        return buildIn(*state, buildIndex, nullptr, out, &p);
    });
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::loadFileAsync(Runtime& runtime, const std::string& file) {
    std::shared_ptr<State> state = state_;
    // The work holds its own copy of `file`, since the caller's string may be gone when the thread
    // reads it.
    return SceneLoadService::of(runtime).start(
        -1, [state, file](LoadProgress& p, ContentProblems& out) { return buildIn(*state, -1, &file, out, &p); });
}

Object* SceneLoader::instantiate(Scene& scene, std::string_view templateName, Vec3 position, Quat rotation,
                                 Object* parent) {
    std::string name(templateName);
    ContentProblems problems;
    std::shared_ptr<const Template> t;
    // The name is checked before a path is made from it, and the file before the library is asked,
    // so each failure gets its own wording.
    if (std::string why = TemplateLibrary::badName(name); !why.empty())
        problems.add(state_->dir.templates(), "", why);
    else if (!fileExists(state_->dir.templateFile(name)))
        problems.add(state_->dir.templateFile(name), "", "template \"" + name + "\" not found");
    else
        t = state_->templates.get(name, problems);
    if (!t) {
        std::lock_guard lock(state_->mutex);
        // insert().second is true only for a new name, so a spawn repeated every frame prints its
        // problems once.
        if (state_->reportedTemplates.insert(name).second) printProblems("template " + name, problems.lines());
        return nullptr;
    }
    return &engine::instantiate(scene, *t, position, rotation, parent);
}

}  // namespace engine
