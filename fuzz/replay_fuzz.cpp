// Replay files of arbitrary bytes. Whatever the bytes, decode() either refuses them with a
// message or gives a replay that stays the same through another encode and decode; it never
// crashes and never asks for memory the bytes do not account for.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/replay/ReplayFile.h"

namespace {

#define REQUIRE(what)                                                   \
    do {                                                                \
        if (!(what)) {                                                  \
            std::fprintf(stderr, "replay_fuzz: broken: %s\n", #what); \
            std::abort();                                               \
        }                                                               \
    } while (0)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace app::replay;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DecodeResult first = decode(bytes);
    REQUIRE(first.replay.has_value() != !first.error.empty());
    if (!first.replay) return 0;
    const Replay& r = *first.replay;
    REQUIRE(r.frames.size() <= r.frameCount + 1);
    for (size_t i = 1; i < r.frames.size(); ++i) REQUIRE(r.frames[i - 1].frame < r.frames[i].frame);
    std::string again = encode(r);
    DecodeResult second = decode(again);
    REQUIRE(second.replay);
    REQUIRE(encode(*second.replay) == again);
    return 0;
}
