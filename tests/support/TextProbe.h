// Watches a Text after each frame's sequences and keeps its first change, so a test still
// sees what a loading sequence wrote in the frame whose end switches the scene away.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

namespace testing_support {

struct TextChange {
    bool seen = false;
    double time = 0;   // game time of the frame that changed it
    std::string text;  // the text it was changed to
};

class TextProbe : public engine::Behaviour {
public:
    // `change` outlives the probe, which goes with the scene.
    void watch(engine::Text& text, std::shared_ptr<TextChange> change) {
        watched_ = &text;
        initial_ = text.text;
        change_ = std::move(change);
    }
    void lateUpdate() override {
        if (!watched_ || change_->seen || watched_->text == initial_) return;
        *change_ = {true, runtime()->time().time, watched_->text};
    }

private:
    engine::Ref<engine::Text> watched_;
    std::string initial_;
    std::shared_ptr<TextChange> change_;
};

}  // namespace testing_support
