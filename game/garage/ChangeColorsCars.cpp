/*
 * Paints the car body through one method, childsmena, whether the number comes from the prefs at
 * start or from a caller, so the delayed first repaint also writes its number back.
 */
#include "game/garage/ChangeColorsCars.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "game/state/Keys.h"

namespace game {

void ChangeColorsCars::start() {
    index = prefs().getInt(keys::PaintIndex, 0);
    startSequence(changecolor());
}

TimedSequence ChangeColorsCars::changecolor() {
    co_await wait(0.2);
    childsmena(index);
}

void ChangeColorsCars::childsmena(int paint) {
    // Looked up afresh on each repaint, since the body present may have changed since the last
    // one.
    Child = scene() ? scene()->findByTag("Body") : nullptr;
    engine::Object* body = Child.get();
    if (!body) return;
    body2.clear();
    for (engine::Renderer* r : body->getComponentsInChildren<engine::Renderer>()) body2.emplace_back(r);
    // Not a paint of the list: nothing is stored or painted.
    if (paint < 0 || paint >= static_cast<int>(bodyMat.size())) return;
    // Reached only with a body present and a number inside `bodyMat`, so a refused number leaves
    // the stored one as it was.
    prefs().setInt(keys::PaintIndex, paint);
    for (auto& r : body2)
        if (r) r->setMaterial(bodyMat[paint].name);
}

void registerChangeColorsCars(engine::Registry& r) {
    r.add<ChangeColorsCars>("ChangeColorsCars")
        .field("bodyMat", &ChangeColorsCars::bodyMat)
        .field("body2", &ChangeColorsCars::body2)
        .field("Child", &ChangeColorsCars::Child)
        .op("childsmena", &ChangeColorsCars::childsmena);
}

}  // namespace game
