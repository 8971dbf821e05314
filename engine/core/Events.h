// The channel through which observable effects are reported (scene switches, plays,
// advert calls, quality changes, messages). The automation console prints them as JSON
// lines while its `events on` is in force; nothing is built when no one listens.
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

namespace engine {

class Events {
public:
    using Sink = std::function<void(const nlohmann::json&)>;
    bool listening() const { return static_cast<bool>(sink_); }
    void setSink(Sink sink) { sink_ = std::move(sink); }
    void emit(const nlohmann::json& event) const {
        if (sink_) sink_(event);
    }

private:
    Sink sink_;
};

}  // namespace engine
