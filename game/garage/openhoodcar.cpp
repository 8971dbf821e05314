/*
 * Rotates two tagged objects by fixed steps. findhood fills both references, unless scene data has
 * set them, and openhood and back then turn whatever they hold.
 */
#include "game/garage/openhoodcar.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace game {

namespace {

// Turns `o` about its own x axis; false when there is no object.
bool turnAboutOwnX(engine::Object* o, float degrees) {
    if (!o) return false;
    engine::Transform& t = o->transform();
    // Multiplying on the right applies the turn in the object's own axes, after its present
    // rotation.
    t.setLocalRotation(t.localRotation() * engine::Quat::angleAxis(degrees, engine::Vec3::right()));
    return true;
}

}  // namespace

void openhoodcar::openhood() {
    // Kapot2 turns only if Kapot exists.
    if (turnAboutOwnX(Kapot.get(), -90)) turnAboutOwnX(Kapot2.get(), 90);
}

void openhoodcar::back() {
    if (turnAboutOwnX(Kapot.get(), 90)) turnAboutOwnX(Kapot2.get(), 270);
}

void openhoodcar::findhood() {
    engine::Scene* s = scene();
    // Without a scene both references are cleared.
    Kapot = s ? s->findByTag("Kapot") : nullptr;
    Kapot2 = s ? s->findByTag("Kapot2") : nullptr;
}

void registeropenhoodcar(engine::Registry& r) {
    r.add<openhoodcar>("openhoodcar")
        .field("Kapot", &openhoodcar::Kapot)
        .field("Kapot2", &openhoodcar::Kapot2)
        .op("openhood", &openhoodcar::openhood)
        .op("back", &openhoodcar::back)
        .op("findhood", &openhoodcar::findhood);
}

}  // namespace game
