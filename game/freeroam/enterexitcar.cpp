/*
 * Ties a button's visibility to a trigger volume: the button is looked up once at start, and the
 * two trigger callbacks then switch it for walker bodies.
 */
#include "game/freeroam/enterexitcar.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/GameTags.h"

namespace game {

namespace {

bool isWalker(const engine::Collider& c) { return c.object().compareTag(tags::kWalker); }

}  // namespace

void enterexitcar::start() {
    // Replaces whatever scene data put in `button`; if the lookup finds nothing, the callbacks do
    // nothing.
    button = scene()->findByName("Sest");
    if (button) button->hide();
}

void enterexitcar::onTriggerEnter(engine::Collider& other) {
    if (isWalker(other) && button) button->show();
}

void enterexitcar::onTriggerExit(engine::Collider& other) {
    if (isWalker(other) && button) button->hide();
}

void registerenterexitcar(engine::Registry& r) {
    r.add<enterexitcar>("enterexitcar").field("button", &enterexitcar::button);
}

}  // namespace game
