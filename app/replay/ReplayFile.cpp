/*
 * Turns a Replay into bytes and back. encode writes the header, then each frame record as a gap
 * from the record before it, a mask and the parts the mask names, and ends with an fnv1a sum.
 * decode checks magic, version and sum before it reads the same fields in the same order. Axes are
 * stored as differences, so both sides keep a running last input that must change at the same
 * points. A change to one side's layout needs the matching change in the other.
 */
#include "app/replay/ReplayFile.h"

#include <cmath>
#include <cstring>

namespace app::replay {

namespace {

using engine::Input;
using Type = engine::PrefsStore::ValueType;

constexpr size_t kAxes = static_cast<size_t>(engine::Axis::Count);
constexpr size_t kActions = static_cast<size_t>(engine::Action::Count);

// Bits of the mask that opens a frame record, and the order in which the parts follow it. Mask 5
// means a frame length, then action lines. kSwitch has no bytes of its own: the bit is the whole
// message.
enum : uint8_t { kDt = 1, kInput = 2, kActionLines = 4, kSwitch = 8, kAll = 15 };
// How an axis value is stored: the keyboard's values take no more than their code.
enum : uint8_t { kZero = 0, kOne = 1, kMinusOne = 2, kFloat = 3 };

class Writer {
public:
    void bytes(const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
    void u8(uint8_t v) { out.push_back(static_cast<char>(v)); }
    template <class T>
    void fixed(T v) {
        // Shifting the value, not copying its memory, gives low byte first on any machine: 0x0102
        // as 16 bits is written 02 01.
        for (size_t i = 0; i < sizeof(T); ++i) u8(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        fixed(bits);
    }
    void varint(uint64_t v) {
        do {
            // Seven bits go out at a time, lowest first, and the top bit says that more follow:
            // 300 becomes AC 02. The loop tests at its end so that 0 still writes one byte.
            uint8_t b = v & 0x7f;
            v >>= 7;
            u8(b | (v ? 0x80 : 0));
        } while (v);
    }
    void str(std::string_view s) {
        varint(s.size());
        bytes(s.data(), s.size());
    }
    std::string out;
};

// Reads over a borrowed view, so the bytes must outlive the reader. pos_ never passes the end of
// the view, which keeps each size minus pos_ below from wrapping. A failed read returns false, and
// the caller has to stop there.
class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}
    bool u8(uint8_t& v) {
        if (pos_ >= b_.size()) return fail();
        v = static_cast<uint8_t>(b_[pos_++]);
        return true;
    }
    template <class T>
    bool fixed(T& v) {
        if (b_.size() - pos_ < sizeof(T)) return fail();
        uint64_t x = 0;
        for (size_t i = 0; i < sizeof(T); ++i) x |= uint64_t(static_cast<uint8_t>(b_[pos_ + i])) << (8 * i);
        pos_ += sizeof(T);
        v = static_cast<T>(x);
        return true;
    }
    bool f32(float& v) {
        uint32_t bits;
        if (!fixed(bits)) return false;
        std::memcpy(&v, &bits, 4);
        return true;
    }
    bool varint(uint64_t& v) {
        v = 0;
        // The shift stops at 63, so at most ten bytes are taken; a tenth byte that still announces
        // another one is a failure.
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b;
            if (!u8(b)) return false;
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return fail();
    }
    bool str(std::string& s) {
        uint64_t n;
        // The length is compared with the bytes left, not added to pos_, so a huge n cannot wrap
        // round and pass.
        if (!varint(n) || n > kMaxString || n > b_.size() - pos_) return fail();
        s.assign(b_.substr(pos_, n));
        pos_ += n;
        return true;
    }
    bool done() const { return pos_ == b_.size(); }
    bool failed() const { return failed_; }

private:
    bool fail() {
        failed_ = true;
        return false;
    }
    std::string_view b_;
    size_t pos_ = 0;
    bool failed_ = false;
};

void writeAxis(Writer& w, float v) {
    // Negative zero equals 0 but has other bits, so it goes out as a full float; storing it as
    // kZero would play back a different input.
    if (v == 0 && !std::signbit(v)) return w.u8(kZero);
    if (v == 1) return w.u8(kOne);
    if (v == -1) return w.u8(kMinusOne);
    w.u8(kFloat);
    w.f32(v);
}

bool readAxis(Reader& r, float& v) {
    uint8_t code;
    if (!r.u8(code)) return false;
    switch (code) {
        case kZero:
            v = 0;
            return true;
        case kOne:
            v = 1;
            return true;
        case kMinusOne:
            v = -1;
            return true;
        case kFloat:
            // An axis outside -1..1, or one that is not finite, is refused here, so it never
            // reaches the game's input.
            return r.f32(v) && std::isfinite(v) && v >= -1 && v <= 1;
        default:
            return false;
    }
}

// Packs flag i into bit i of a single byte, which holds for up to eight actions.
uint8_t bits(const std::array<bool, kActions>& a) {
    uint8_t b = 0;
    for (size_t i = 0; i < kActions; ++i) b |= a[i] ? uint8_t(1u << i) : 0;
    return b;
}

bool fromBits(uint8_t b, std::array<bool, kActions>& a) {
    // A bit above the last action belongs to no flag, so the byte is refused instead of the bit
    // being dropped.
    if (b >> kActions) return false;
    for (size_t i = 0; i < kActions; ++i) a[i] = (b >> i) & 1;
    return true;
}

std::optional<std::string> readFrames(Reader& r, Replay& out) {
    uint64_t records;
    // Each record moves on by at least one frame and the furthest allowed is frameCount + 1, so
    // there cannot be more records than that.
    if (!r.varint(records) || records > out.frameCount + 1) return "its frame list is damaged";
    Input::State last;
    uint64_t frame = 0;
    for (uint64_t n = 0; n < records; ++n) {
        FrameChanges c;
        uint64_t gap;
        uint8_t mask;
        // The last record may hold the actions taken after the last frame (frame count + 1).
        if (!r.varint(gap) || gap == 0 || gap > out.frameCount + 1 - frame || !r.u8(mask) || mask == 0 ||
            (mask & ~kAll))
            return "its frame list is damaged";
        // With frameCount 100 and the last record at 98, a gap of 3 is the largest allowed and
        // lands on 101. No frame 101 is run, so a length, an input or a switch there would have
        // nothing to act on; only action lines pass.
        if (frame + gap > out.frameCount && mask != kActionLines) return "its frame list is damaged";
        frame += gap;
        c.frame = frame;
        if (mask & kDt) {
            float dt;
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too.
            if (!r.f32(dt) || !(dt >= 0 && dt <= 1)) return "a frame length is damaged";
            c.dt = dt;
        }
        if (mask & kInput) {
            uint8_t changed, down, pending;
            if (!r.u8(changed) || (changed >> kAxes)) return "an input is damaged";
            // Only the axes marked in changed have bytes; the others keep the value that last
            // carries from the earlier input.
            for (size_t i = 0; i < kAxes; ++i)
                if ((changed >> i) & 1 && !readAxis(r, last.axes[i])) return "an input is damaged";
            if (!r.u8(down) || !r.u8(pending) || !fromBits(down, last.down) || !fromBits(pending, last.pressed))
                return "an input is damaged";
            // The stored difference becomes a whole state here, so a player can restore it without
            // looking at earlier records.
            c.input = last;
        }
        if (mask & kActionLines) {
            uint64_t count;
            if (!r.varint(count) || count == 0 || count > kMaxString) return "an action is damaged";
            for (uint64_t i = 0; i < count; ++i) {
                std::string line;
                if (!r.str(line)) return "an action is damaged";
                c.actions.push_back(std::move(line));
            }
        }
        c.sceneSwitch = mask & kSwitch;
        out.frames.push_back(std::move(c));
    }
    return std::nullopt;
}

}  // namespace

// Passing an earlier result as h continues that hash: hashing "a" and then "b" this way equals
// hashing "ab" at once.
uint64_t fnv1a(std::string_view bytes, uint64_t h) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string encode(const Replay& r) {
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.fixed<uint16_t>(kFormatVersion);
    w.str(r.gameVersion);
    w.fixed(r.contentHash);
    w.fixed(r.seed);
    // The scene index -1 travels as 0xffffffff, and decode casts it back.
    w.fixed(static_cast<uint32_t>(r.sceneIndex));
    w.str(r.sceneFile);
    // Bit 0 is windowed and bit 1 is adverts, so 3 is the largest value decode accepts.
    w.u8((r.windowed ? 1 : 0) | (r.adverts ? 2 : 0));
    w.varint(r.viewFrom);
    w.varint(r.stored.size());
    for (auto& s : r.stored) {
        w.str(s.key);
        w.u8(s.type == Type::Float ? 2 : 1);
        if (s.type == Type::Float)
            w.f32(s.f);
        else
            w.fixed(static_cast<uint32_t>(s.i));
    }
    w.varint(r.frameCount);
    w.fixed(r.endDigest);
    w.varint(r.frames.size());
    Input::State last;
    uint64_t frame = 0;
    for (auto& c : r.frames) {
        uint8_t mask = (c.dt ? kDt : 0) | (c.input ? kInput : 0) | (c.actions.empty() ? 0 : kActionLines) |
                       (c.sceneSwitch ? kSwitch : 0);
        // Frames must be strictly ascending: records at 5 and 12 are written as gaps 5 and 7. A
        // repeated frame would give gap 0, which readFrames refuses.
        w.varint(c.frame - frame);
        frame = c.frame;
        w.u8(mask);
        if (c.dt) w.f32(*c.dt);
        if (c.input) {
            uint8_t changed = 0;
            // Bits are compared, not values, so a change from 0.0 to -0.0 is not lost.
            for (size_t i = 0; i < kAxes; ++i)
                if (std::memcmp(&c.input->axes[i], &last.axes[i], sizeof(float)) != 0) changed |= uint8_t(1u << i);
            w.u8(changed);
            for (size_t i = 0; i < kAxes; ++i)
                if ((changed >> i) & 1) writeAxis(w, c.input->axes[i]);
            w.u8(bits(c.input->down));
            w.u8(bits(c.input->pressed));
            // Moves on only when an input was written, just as readFrames does; otherwise the two
            // sides would take their differences from different states.
            last = *c.input;
        }
        if (!c.actions.empty()) {
            w.varint(c.actions.size());
            for (auto& a : c.actions) w.str(a);
        }
    }
    // The sum is computed before its own eight bytes are appended, so it covers exactly what
    // decode calls body.
    w.fixed(fnv1a(w.out));
    return std::move(w.out);
}

DecodeResult decode(std::string_view bytes) {
    DecodeResult result;
    auto refuse = [&](std::string why) {
        result.error = std::move(why);
        return std::move(result);
    };
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return refuse("not a drivetown replay");
    Reader r(bytes.substr(sizeof kMagic));
    uint16_t version;
    // The version is read ahead of the checksum, so a file of another format is reported as such
    // and not as damaged.
    if (!r.fixed(version)) return refuse("the replay is cut short");
    if (version != kFormatVersion)
        return refuse("the replay is of format " + std::to_string(version) + "; this game reads format " +
                      std::to_string(kFormatVersion));
    // Magic, version and sum take 18 bytes. With fewer, the two cuts below would overlap or wrap
    // below zero.
    if (bytes.size() < sizeof kMagic + 2 + 8) return refuse("the replay is cut short");
    std::string_view body = bytes.substr(0, bytes.size() - 8);
    Reader sum(bytes.substr(bytes.size() - 8));
    uint64_t stored = 0;
    sum.fixed(stored);
    if (stored != fnv1a(body)) return refuse("the replay is damaged (its checksum does not match)");

    Reader h(body.substr(sizeof kMagic + 2));
    Replay out;
    uint32_t sceneIndex;
    uint8_t flags;
    uint64_t storedCount;
    if (!h.str(out.gameVersion) || !h.fixed(out.contentHash) || !h.fixed(out.seed) || !h.fixed(sceneIndex) ||
        !h.str(out.sceneFile) || !h.u8(flags) || flags > 3 || !h.varint(out.viewFrom) || !h.varint(storedCount) ||
        storedCount > kMaxString)
        return refuse("the replay's header is damaged");
    out.sceneIndex = static_cast<int32_t>(sceneIndex);
    out.windowed = flags & 1;
    out.adverts = flags & 2;
    // Exactly one of the two must name the scene: index -1 with a file, or an index from 0 up
    // without one. The comparison catches both bad pairs, -1 with no file and 0 with a file.
    if (out.sceneIndex < -1 || (out.sceneIndex == -1) == out.sceneFile.empty())
        return refuse("the replay's header names no scene");
    for (uint64_t i = 0; i < storedCount; ++i) {
        engine::PrefsStore::StoredValue v;
        uint8_t type;
        if (!h.str(v.key) || !h.u8(type) || (type != 1 && type != 2)) return refuse("a stored value is damaged");
        if (type == 2) {
            v.type = Type::Float;
            if (!h.f32(v.f) || std::isnan(v.f)) return refuse("a stored value is damaged");
        } else {
            uint32_t i32;
            if (!h.fixed(i32)) return refuse("a stored value is damaged");
            v.type = Type::Int;
            v.i = static_cast<int32_t>(i32);
        }
        out.stored.push_back(std::move(v));
    }
    if (!h.varint(out.frameCount) || out.frameCount > kMaxFrames || !h.fixed(out.endDigest))
        return refuse("the replay's header is damaged");
    // viewFrom comes before frameCount in the file, so it can be checked only now.
    if (out.viewFrom > out.frameCount) return refuse("the replay's header is damaged");
    if (auto e = readFrames(h, out)) return refuse("the replay is damaged: " + *e);
    // Bytes left over mean that the counts and the content disagree, even though the checksum
    // matched.
    if (!h.done()) return refuse("the replay is damaged: bytes after its last frame");
    result.replay = std::move(out);
    return result;
}

}  // namespace app::replay
