// The game's view of the scene loader: replacing loads by build index, at once or in the
// background with a handle that reports progress (0 to 0.9 while loading) and completion.
// The switch happens at the end of a frame; nothing holds it back.
#pragma once

#include <memory>

namespace engine {
class Runtime;
class AsyncSceneLoad;
}  // namespace engine

namespace game {

// A handle to a background load; an empty handle reports progress 0 and not done.
class AsyncOperation {
public:
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<const engine::AsyncSceneLoad> load) : load_(std::move(load)) {}
    float progress() const;
    bool isDone() const;
    explicit operator bool() const { return static_cast<bool>(load_); }

private:
    std::shared_ptr<const engine::AsyncSceneLoad> load_;
};

class SceneLoader {
public:
    explicit SceneLoader(engine::Runtime* runtime) : runtime_(runtime) {}
    // Replaces the current scene at the end of this frame, without progress reporting.
    void loadScene(int buildIndex);
    // Starts a background replacing load.
    AsyncOperation loadSceneAsync(int buildIndex);

private:
    engine::Runtime* runtime_;
};

}  // namespace game
