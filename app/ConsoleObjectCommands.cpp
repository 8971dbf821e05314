// find, vehicle, call, send, move: objects found, told and moved.
#include <cmath>
#include <string>

#include "app/ConsoleCommand.h"
#include "app/ConsoleHandlers.h"
#include "app/ConsoleValue.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/WorldLimits.h"
#include "kits/vehicle/VehicleManager.h"

namespace app {

CommandResult findCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(2, 2)) return e;
    const auto& w = c.words();
    nlohmann::json out = nlohmann::json::array();
    engine::Scene* scene = c.runtime().scene();
    // Checked even when there is no scene, so a wrong kind is an error, while a valid search
    // without a scene prints an empty list.
    if (w[1] != "name" && w[1] != "tag" && w[1] != "type") return "find takes name, tag or type";
    if (scene)
        scene->forEachObject([&](engine::Object& o) {
            // An object already marked for destruction is left out although it may still be in the
            // scene.
            if (!o.live() || o.destroyPending()) return;
            bool hit = (w[1] == "name" && o.name() == w[2]) || (w[1] == "tag" && o.tag() == w[2]) ||
                       (w[1] == "type" && findComponent(o, w[2]));
            if (hit) out.push_back(o.path());
        });
    c.print(out);
    return std::nullopt;
}

CommandResult vehicleCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(0, 0)) return e;
    c.print(kits::vehicle::describeCurrentPlayerCar(c.runtime()));
    return std::nullopt;
}

CommandResult callCommand(const ConsoleCall& c) {
    const auto& w = c.words();
    // The value starts at the fifth word and may run over several, so there is no upper limit.
    if (w.size() < 4) return "'call' takes a path, a class, an operation and an optional value";
    engine::Object* o;
    if (auto e = c.object(w[1], o)) return e;
    // Stays JSON null when the line gives no value, and is passed on like that.
    nlohmann::json arg;
    if (w.size() > 4)
        if (auto e = c.valueFrom(4, arg)) return e;
    std::string error;
    if (!engine::callOperation(*o, w[2], w[3], arg, &error)) return error;
    return std::nullopt;
}

// Success means that the object was found; whether anything on it reacted to the message is not
// reported.
CommandResult sendCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(2, 2)) return e;
    engine::Object* o;
    if (auto e = c.object(c.words()[1], o)) return e;
    o->sendMessage(c.words()[2]);
    return std::nullopt;
}

CommandResult moveCommand(const ConsoleCall& c) {
    if (auto e = c.arguments(4, 4)) return e;
    const auto& w = c.words();
    engine::Object* o;
    if (auto e = c.object(w[1], o)) return e;
    float xyz[3];
    // All three numbers are checked before the object moves, so a bad Z does not leave it with a
    // new X and Y.
    for (int i = 0; i < 3; ++i) {
        auto v = parseNumber(w[2 + i]);
        // The finite test is needed for NaN, which would pass the range test below because
        // comparing it is false.
        if (!v || !std::isfinite(*v)) return "move takes three numbers";
        // The limit itself is allowed, on either side of zero.
        if (std::fabs(*v) > engine::world::kExtent)
            return "move takes positions from " + std::to_string(-static_cast<int>(engine::world::kExtent)) + " to " +
                   std::to_string(static_cast<int>(engine::world::kExtent));
        xyz[i] = static_cast<float>(*v);
    }
    // Physics notices the changed transform and teleports the body.
    o->transform().setPosition({xyz[0], xyz[1], xyz[2]});
    return std::nullopt;
}

}  // namespace app
