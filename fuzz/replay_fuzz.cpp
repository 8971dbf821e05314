// Replay files of arbitrary bytes. Whatever the bytes, decode() either refuses them with a
// message or gives a replay that stays the same through another encode and decode; it never
// crashes and never asks for memory the bytes do not account for.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay/ReplayFile.h"

namespace {

#define REQUIRE(what)                                                 \
    do {                                                              \
        if (!(what)) {                                                \
            std::fprintf(stderr, "replay_fuzz: broken: %s\n", #what); \
            std::abort();                                             \
        }                                                             \
    } while (0)

void check(std::string_view bytes) {
    using namespace app::replay;
    DecodeResult first = decode(bytes);
    REQUIRE(first.replay.has_value() != !first.error.empty());
    if (!first.replay) return;
    const Replay& r = *first.replay;
    REQUIRE(r.frames.size() <= r.frameCount + 1);
    for (size_t i = 1; i < r.frames.size(); ++i) REQUIRE(r.frames[i - 1].frame < r.frames[i].frame);
    std::string again = encode(r);
    DecodeResult second = decode(again);
    REQUIRE(second.replay);
    REQUIRE(encode(*second.replay) == again);
}

}  // namespace

// The bytes as they are, then with their last 8 bytes made the checksum of the rest, so the
// fuzzer reaches the header and frames behind the checksum.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    if (bytes.size() >= 8) {
        uint64_t sum = app::replay::fnv1a(std::string_view(bytes).substr(0, bytes.size() - 8));
        for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>(sum >> (8 * i));
        check(bytes);
    }
    return 0;
}
