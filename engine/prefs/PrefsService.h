// Puts a PrefsStore into the frame: changed values are committed once at the end of every
// frame, and when the application pauses or quits. A failed save is said once on stderr;
// what the last commit at quit could not save is kept for the front end to tell the player.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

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
    void quit() override {
        if (!store_) return;
        PrefsStore::CommitResult r = store_->commitBeforeExit();
        lostAtQuit_.clear();
        if (const size_t n = store_->dirtyCount(); n > 0)
            lostAtQuit_ = std::to_string(n) + (n == 1 ? " change was" : " changes were") + " not saved to " +
                          store_->path() + ": " + (r.why.empty() ? "the store cannot be written" : r.why);
        else if (!r.message.empty())
            std::fprintf(stderr, "drivetown: %s\n", r.message.c_str());
    }

    // After quit(): what could not be saved and why ("3 changes were not saved to PATH:
    // disk full"), or empty when everything was.
    const std::string& lostAtQuit() const { return lostAtQuit_; }

    void commit() {
        if (!store_) return;
        PrefsStore::CommitResult r = store_->commit();
        if (!r.message.empty()) std::fprintf(stderr, "drivetown: %s\n", r.message.c_str());
    }

private:
    std::unique_ptr<PrefsStore> store_;
    std::string lostAtQuit_;
};

}  // namespace engine
