#include "database/storage/page_stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/adler32.h"

namespace qx {
namespace {

constexpr uint32_t kMinMatch = 4; // the hash reads four bytes
constexpr uint32_t kMaxMatch = 258;
constexpr uint32_t kMaxDistance = 32768;
constexpr int kHashBits = 12;

uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint32_t Reversed(uint32_t code, int bits)
{
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i)
        r |= ((code >> i) & 1u) << (bits - 1 - i);
    return r;
}

// A symbol as written: its bits (first bit lowest) and how many.
struct Code {
    uint32_t bits = 0;
    uint32_t length = 0;
};

struct Tables {
    std::array<Code, 256> literal;
    Code end;
    // Length 3..258: its fixed-code symbol with the extra bits after it.
    std::array<Code, kMaxMatch + 1> length;

    Tables()
    {
        const auto symbol = [](uint32_t s) {
            if (s < 144)
                return Code{Reversed(0x30 + s, 8), 8};
            if (s < 256)
                return Code{Reversed(0x190 + s - 144, 9), 9};
            if (s < 280)
                return Code{Reversed(s - 256, 7), 7};
            return Code{Reversed(0xC0 + s - 280, 8), 8};
        };
        for (uint32_t s = 0; s < 256; ++s)
            literal[s] = symbol(s);
        end = symbol(256);
        // RFC 1951 3.2.5: symbols 265 on take 1, 2, ... 5 extra bits, four symbols each.
        uint32_t base = 3;
        for (uint32_t s = 257; s < 285; ++s) {
            const uint32_t extra = s < 265 ? 0 : (s - 261) / 4;
            for (uint32_t k = 0; k < (1u << extra); ++k) {
                const Code c = symbol(s);
                length[base + k] = {c.bits | (k << c.length), c.length + extra};
            }
            base += 1u << extra;
        }
        length[kMaxMatch] = symbol(285); // 258 has its own symbol, not 284 with all ones
    }
};

const Tables& FixedCodes()
{
    static const Tables tables;
    return tables;
}

// Distance 1..32768: five-bit code then its extra bits.
Code DistanceCode(uint32_t distance)
{
    const uint32_t x = distance - 1;
    if (x < 4)
        return {Reversed(x, 5), 5};
    const auto top = static_cast<uint32_t>(std::bit_width(x) - 1);
    const uint32_t extra = top - 1;
    const uint32_t code = 2 * top + ((x >> extra) & 1u);
    return {Reversed(code, 5) | ((x & ((1u << extra) - 1)) << 5), 5 + extra};
}

class BitWriter {
public:
    explicit BitWriter(uint8_t* out) : m_out(out) {}
    void Put(Code c)
    {
        m_bits |= uint64_t{c.bits} << m_count;
        m_count += c.length;
        if (m_count >= 32) {
            const auto word = static_cast<uint32_t>(m_bits);
            std::memcpy(m_out, &word, 4); // little-endian, as deflate packs bits
            m_out += 4;
            m_bits >>= 32;
            m_count -= 32;
        }
    }
    // Pads to a byte boundary and writes what is pending.
    uint8_t* Finish()
    {
        while (m_count > 0) {
            *m_out++ = static_cast<uint8_t>(m_bits);
            m_bits >>= 8;
            m_count = m_count > 8 ? m_count - 8 : 0;
        }
        return m_out;
    }
    uint8_t* Position() const { return m_out; }

private:
    uint8_t* m_out;
    uint64_t m_bits = 0;
    uint32_t m_count = 0;
};

uint32_t MatchLength(const uint8_t* a, const uint8_t* b, uint32_t most)
{
    uint32_t n = 0;
    while (n + 8 <= most) {
        const uint64_t diff = Load64(a + n) ^ Load64(b + n);
        if (diff != 0)
            return n + static_cast<uint32_t>(std::countr_zero(diff)) / 8;
        n += 8;
    }
    while (n < most && a[n] == b[n])
        ++n;
    return n;
}

} // namespace

uint32_t QuickPageStream(const uint8_t* image, uint32_t size, uint8_t* stream, uint32_t limit)
{
    if (size > kMaxDistance || limit < 6)
        return 0;
    const Tables& codes = FixedCodes();
    const uint8_t* const bodyLimit = stream + limit - 4; // the Adler-32 follows the body
    stream[0] = 0x78;                                    // deflate, 32 KB window
    stream[1] = 0x01; // fastest level; 0x7801 is a multiple of 31
    BitWriter out(stream + 2);
    out.Put({3, 3});                              // final block, fixed codes
    std::array<uint16_t, 1u << kHashBits> last{}; // position + 1 of each hash's last string
    uint32_t p = 0, previous = 0;
    while (p + kMinMatch <= size) {
        const uint32_t v = Load32(image + p);
        const uint32_t h = (v * 2654435761u) >> (32 - kHashBits);
        const uint32_t seen = last[h];
        last[h] = static_cast<uint16_t>(p + 1);
        uint32_t from = 0;
        // Runs of one repeated unit: the previous distance matches again after a full match.
        if (previous != 0 && previous <= p && Load32(image + p - previous) == v)
            from = p - previous + 1;
        else if (seen != 0 && Load32(image + seen - 1) == v)
            from = seen;
        if (from == 0) {
            out.Put(codes.literal[image[p]]);
            ++p;
        } else {
            const uint32_t at = from - 1;
            const uint32_t length =
                kMinMatch + MatchLength(image + at + kMinMatch, image + p + kMinMatch,
                                        std::min(kMaxMatch, size - p) - kMinMatch);
            previous = p - at;
            out.Put(codes.length[length]);
            out.Put(DistanceCode(previous));
            p += length;
        }
        if (out.Position() > bodyLimit)
            return 0;
    }
    for (; p < size; ++p)
        out.Put(codes.literal[image[p]]);
    out.Put(codes.end);
    uint8_t* end = out.Finish();
    if (end > bodyLimit)
        return 0;
    const uint32_t adler = Adler32(image, size);
    for (int shift = 24; shift >= 0; shift -= 8)
        *end++ = static_cast<uint8_t>(adler >> shift);
    return static_cast<uint32_t>(end - stream);
}

} // namespace qx
