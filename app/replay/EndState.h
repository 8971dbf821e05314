// What a replay must reproduce exactly: the frame number, every car's pose and the balance.
// The digest is kept in the replay file, so playing one back can tell that it reached the
// recorded end.
#pragma once

#include <cstdint>

namespace engine {
class Runtime;
}

namespace app::replay {

uint64_t endStateDigest(engine::Runtime& runtime);

}  // namespace app::replay
