#include "game/platform/PrefsStore.h"

#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsService.h"

namespace game {

PrefsStore::PrefsStore(engine::Runtime* runtime) : store_(nullptr) {
    if (!runtime) return;
    if (auto* s = runtime->service<engine::PrefsService>()) store_ = &s->store();
}

int PrefsStore::getInt(std::string_view key) const { return store_ ? store_->getInt(key) : 0; }

int PrefsStore::getInt(std::string_view key, int def) const { return store_ ? store_->getInt(key, def) : def; }

void PrefsStore::setInt(std::string_view key, int value) {
    if (store_) store_->setInt(key, value);
}

// The game keeps integers only: an entry of another kind (a fraction) counts as absent.
bool PrefsStore::hasKey(std::string_view key) const { return store_ && store_->intValue(key).has_value(); }

}  // namespace game
