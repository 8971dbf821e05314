// Registers the shooter kit's classes with the registry: ShooterPlayer, Weapon,
// PlayerHealth and ZombieCharacter.
#pragma once

namespace engine {
class Registry;
}

namespace kits::shooter {

void registerShooterKit(engine::Registry& registry);

}  // namespace kits::shooter
