// Helpers for the advertising tests: a well-formed application key made up at run time (no
// key is ever written in the code), a guard that sets an environment variable for one test
// and puts the old value back, and the local stand-in behind a runtime's SDK.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "kits/ads/AdSdk.h"
#include "kits/ads/LocalAdNetwork.h"

namespace ad_test {

// The runtime's SDK as the game gets it, seen as the stand-in it is (for its counts).
inline kits::ads::LocalAdNetwork& localAdNetwork(engine::Runtime& runtime) {
    return dynamic_cast<kits::ads::LocalAdNetwork&>(kits::ads::adSdk(runtime));
}

inline std::string madeUpAppKey(int seed = 7) {
    std::string key;
    for (int i = 0; i < 48; ++i) key += "0123456789abcdef"[(i * seed + 3) % 16];
    return key;
}

class EnvVar {
public:
    // Sets `name` to `value`, or unsets it when there is none.
    EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace ad_test
