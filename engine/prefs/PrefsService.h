// Puts a PrefsStore into the frame: changed values are committed once at the end of every
// frame, and when the application pauses or quits. A failed save is said once on stderr.
#pragma once

#include <cstdio>
#include <memory>

#include "engine/core/Service.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

class PrefsService : public Service {
public:
    explicit PrefsService(std::unique_ptr<PrefsStore> store) : store_(std::move(store)) {}
    ~PrefsService() override { commit(); }

    PrefsStore& store() { return *store_; }

    void endFrame() override { commit(); }
    void pause() override { commit(); }
    void quit() override { commit(); }

    void commit() {
        if (!store_) return;
        PrefsStore::CommitResult r = store_->commit();
        if (!r.message.empty()) std::fprintf(stderr, "drivetown: %s\n", r.message.c_str());
    }

private:
    std::unique_ptr<PrefsStore> store_;
};

}  // namespace engine
