// The game's view of the preferences store: read an integer (with or without a default),
// write an integer, test for a key. Values written are committed by the runtime at the end
// of the frame, so they survive a pause or a quit without a flush. With no store behind it
// (a bare test runtime) reads give their defaults and writes are dropped.
#pragma once

#include <string_view>

namespace engine {
class PrefsStore;
class Runtime;
}  // namespace engine

namespace game {

class PrefsStore {
public:
    explicit PrefsStore(engine::Runtime* runtime);

    int getInt(std::string_view key) const;           // 0 when absent
    int getInt(std::string_view key, int def) const;  // `def` when absent
    void setInt(std::string_view key, int value);
    // True when the key holds an integer (a whole float counts; a fraction does not).
    bool hasKey(std::string_view key) const;

    // The store itself, for the kits that keep floats in it (may be null).
    engine::PrefsStore* store() const { return store_; }

private:
    engine::PrefsStore* store_;
};

}  // namespace game
