// Outfit: varied looks for many copies of one template (a crowd on foot). Each entry of
// `swaps` reads "material=choiceA,choiceB,...": when the object starts, every renderer under
// it that draws `material` takes one of the choices. The pick comes from `seed`, the
// object's position and how many outfits came before, so neighbours differ and the same run
// dresses the same way.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Registry;

class Outfit : public Behaviour {
public:
    std::vector<std::string> swaps;
    int seed = 0;

    void start() override;
};

void registerOutfit(Registry& registry);

}  // namespace engine
