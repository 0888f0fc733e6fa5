#pragma once

// Deterministic generator of realistic bibliographic references for benchmarks.
//
// The same seed gives the same bytes on every machine and standard library: the generator uses
// its own PRNG and integer-only sampling, never std distributions or libm. Text fields hold
// Windows-1252 bytes (e.g. "M\xFCller"), never UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace qx::bench {

enum class RefType { Article, Book, Chapter, Thesis, Report, Web };

std::string_view RefTypeName(RefType type); // "article", "book", ...

struct GeneratedReference {
    RefType type = RefType::Article;
    std::vector<std::string> authors; // "Last, First M." or "Last, F. M."
    std::vector<std::string> editors;
    std::string title, container, year, month, volume, issue, pages, publisher, place, abstract,
        url, doi;
    std::vector<std::string> keywords; // sorted, unique
    int id = 0;                        // 1-based position in the stream
    int duplicateOf = -1;              // id of the original this one nearly duplicates, or -1

    bool operator==(const GeneratedReference&) const = default;
};

// xoshiro256** seeded through splitmix64: fixed algorithm, so streams never vary by platform.
class SplitMixXoshiro {
public:
    explicit SplitMixXoshiro(uint64_t seed);
    uint64_t Next();
    uint64_t Below(uint64_t bound);   // uniform in [0, bound), bound > 0
    int Between(int lo, int hi);      // uniform in [lo, hi]
    bool Chance(uint32_t perMillion); // true with probability perMillion / 1e6

private:
    std::array<uint64_t, 4> s_{};
};

class ReferenceGenerator {
public:
    explicit ReferenceGenerator(uint64_t seed, double duplicatePercent = 3.0);

    GeneratedReference Next();
    std::vector<GeneratedReference> Generate(size_t n);

private:
    GeneratedReference MakeOriginal();
    GeneratedReference MakeNearDuplicate(const GeneratedReference& original);
    std::string Person();
    std::string Title(int words);

    SplitMixXoshiro rng_;
    uint32_t duplicatePerMillion_;
    int nextId_ = 1;
    // Duplicates copy a recent original, as happens when the same paper is imported twice.
    std::deque<GeneratedReference> recentOriginals_;
};

// The items of a generated list in one text, `separator` between them.
inline std::string Join(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

} // namespace qx::bench
