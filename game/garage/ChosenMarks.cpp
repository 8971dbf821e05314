/*
 * Derives the state of the garage's buttons anew each frame from the shared model index, the
 * stored paint number and the car's engine renderers, so whoever changes those need not notify it.
 */
#include "game/garage/ChosenMarks.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/state/Keys.h"
#include "game/state/SharedState.h"

namespace game {

namespace {

void markChosen(const std::vector<engine::Ref<engine::Object>>& buttons, int chosen) {
    // An empty entry is skipped but keeps its place, so later buttons still match their numbers. A
    // `chosen` outside the list hides the marks of all the buttons.
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Object* button = buttons[i].get();
        if (!button) continue;
        for (const auto& child : button->children())
            if (child->name() == "Chosen") child->setActive(static_cast<int>(i) == chosen);
    }
}

}  // namespace

void ChosenMarks::update() {
    markChosen(modelButtons, shared::index);
    markChosen(paintButtons, prefs().getInt(keys::PaintIndex, 0));
    engine::Scene* s = scene();
    engine::Object* engines = s ? s->findByTag("Engines") : nullptr;
    // Without an engines object the model buttons stay as they were last set.
    if (!engines) return;
    const size_t models = engines->getComponentsInChildren<engine::Renderer>(true).size();
    // With 3 renderers, buttons 0 to 2 are on and those from 3 up are off.
    for (size_t i = 0; i < modelButtons.size(); ++i)
        if (engine::Object* button = modelButtons[i].get()) button->setActive(i < models);
}

void registerChosenMarks(engine::Registry& r) {
    r.add<ChosenMarks>("ChosenMarks")
        .field("modelButtons", &ChosenMarks::modelButtons)
        .field("paintButtons", &ChosenMarks::paintButtons);
}

}  // namespace game
