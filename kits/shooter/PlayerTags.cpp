/*
 * Holds one program-wide set of tags, built empty on first use; setting replaces the whole set.
 */
#include "kits/shooter/PlayerTags.h"

namespace kits::shooter {

namespace {

PlayerTags& handedInPlayerTags() {
    static PlayerTags tags;
    return tags;
}

}  // namespace

void setPlayerTags(PlayerTags tags) { handedInPlayerTags() = std::move(tags); }

const PlayerTags& playerTags() { return handedInPlayerTags(); }

}  // namespace kits::shooter
