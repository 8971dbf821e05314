#include "engine/core/Behaviour.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

const Time& Behaviour::time() const {
    static const Time stopped{};
    Runtime* rt = runtime();
    return rt ? rt->time() : stopped;
}

void Behaviour::onActivate() {
    if (!awoken_) {
        awoken_ = true;
        awake();
    }
}

void Behaviour::onDeactivate() {
    // Sequences end when the object stops being live (or goes away), not when the
    // behaviour alone is disabled.
    if (!object().live() || object().destroyPending() || !scene() || !scene()->running()) sequences_.clear();
}

void Behaviour::runStart() {
    started_ = true;
    start();
}

}  // namespace engine
