#include "platform/adler32.h"

#include <zlib.h>

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qx {
namespace {

constexpr uint32_t kBase = 65521;
// The most bytes whose sums cannot pass 32 bits before they are reduced (zlib's NMAX).
constexpr size_t kMaxRun = 5552;

#if defined(__x86_64__)

__attribute__((target("avx2"))) uint64_t SumLanes(__m256i v)
{
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), v);
    uint64_t total = 0;
    for (const uint32_t lane : lanes)
        total += lane;
    return total;
}

// Per run of 32-byte vectors: s1 gains the bytes' sum; s2 gains n times the old s1, plus each
// byte times its distance from the run's end. Within vector k of K that distance is
// 32 * (K - 1 - k) + (32 - i), so s2 also gains 32 times the sum, over the vectors, of the byte
// sums of the vectors before each.
__attribute__((target("avx2"))) uint32_t VectorAdler32(const uint8_t* data, size_t size,
                                                       uint32_t adler)
{
    uint64_t s1 = adler & 0xFFFF;
    uint64_t s2 = adler >> 16;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i distance =
        _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                         13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1);
    while (size >= 32) {
        const size_t run = std::min(size, kMaxRun) & ~size_t{31};
        __m256i bytes = zero, before = zero, weighted = zero;
        for (size_t at = 0; at < run; at += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
            before = _mm256_add_epi32(before, bytes);
            bytes = _mm256_add_epi32(bytes, _mm256_sad_epu8(v, zero));
            weighted = _mm256_add_epi32(weighted,
                                        _mm256_madd_epi16(_mm256_maddubs_epi16(v, distance), ones));
        }
        s2 = (s2 + run * s1 + 32 * SumLanes(before) + SumLanes(weighted)) % kBase;
        s1 = (s1 + SumLanes(bytes)) % kBase;
        data += run;
        size -= run;
    }
    for (size_t i = 0; i < size; ++i) {
        s1 += data[i];
        s2 += s1;
    }
    return static_cast<uint32_t>((s2 % kBase) << 16 | (s1 % kBase));
}

bool HasVectorPath()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

} // namespace

uint32_t PlainAdler32(const uint8_t* data, size_t size, uint32_t adler)
{
    // zlib takes lengths in z_size_t; one call covers any buffer.
    return static_cast<uint32_t>(adler32_z(adler, data, size));
}

uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler)
{
#if defined(__x86_64__)
    if (HasVectorPath())
        return VectorAdler32(data, size, adler);
#endif
    return PlainAdler32(data, size, adler);
}

} // namespace qx
