/*
 * Checks a seeded generator of synthetic bibliographic references. A seed must fix the stream
 * however it is drawn, near-duplicates must occur at about the requested share and point back to
 * earlier originals, and text must be single-byte Windows-1252. The tests on duplicate contents,
 * text and distribution walk one large stream built on first use, while the others build small or
 * specially configured streams. Ids start at 1 and follow stream order, so the record with a given
 * id sits at index id - 1.
 */
#include "bench/refgen/reference_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qx::bench {
namespace {

// Large enough for the share and count limits below to be wide of chance: 100 references of a type
// are only 0.5% of the stream.
constexpr size_t kLargeCount = 20000;

// Generated once: several tests examine the same large default stream.
const std::vector<GeneratedReference>& LargeStream()
{
    static const auto refs = ReferenceGenerator(42).Generate(kLargeCount);
    return refs;
}

// The pointers lead into the reference passed in, which must outlive the result. The order matters
// too: StreamHash takes the fields in this order, so moving one changes the pinned hash.
std::vector<const std::string*> TextFields(const GeneratedReference& ref)
{
    std::vector<const std::string*> out = {&ref.title,  &ref.container, &ref.year,  &ref.month,
                                           &ref.volume, &ref.issue,     &ref.pages, &ref.publisher,
                                           &ref.place,  &ref.abstract,  &ref.url,   &ref.doi};
    for (const auto* list : {&ref.authors, &ref.editors, &ref.keywords})
        for (const auto& item : *list)
            out.push_back(&item);
    return out;
}

// Takes the running hash and returns the new one, so calls chain over several pieces as if they
// were one string. Multiplication wraps modulo 2^64.
uint64_t Fnv1a(uint64_t hash, std::string_view bytes)
{
    // Unsigned, since a signed char would sign-extend bytes from 0x80 up and give another hash on
    // platforms where char is signed.
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 0x100000001B3ULL;
    return hash;
}

uint64_t StreamHash(const std::vector<GeneratedReference>& refs)
{
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (const auto& ref : refs) {
        // Numbers are hashed as decimal text, which keeps integer width and byte order out of the
        // result. The bars keep id 1 with 23 apart from id 12 with 3.
        hash = Fnv1a(hash, std::to_string(ref.id) + '|' + std::to_string(ref.duplicateOf) + '|');
        hash = Fnv1a(hash, RefTypeName(ref.type));
        // The 0x1F byte after each field marks its end, so "ab" then "c" hashes differently from
        // "a" then "bc".
        for (const auto* field : TextFields(ref))
            hash = Fnv1a(Fnv1a(hash, *field), "\x1F");
    }
    return hash;
}

// Letters only, lower-cased, so that case, spacing and punctuation variants compare equal.
std::string FoldTitle(std::string_view title)
{
    std::string out;
    for (unsigned char c : title) {
        // Adding 32 lowers both ranges: 0x41 (A) becomes 0x61, and 0xC9 (É) becomes 0xE9. 0xD7 is
        // the multiplication sign and is dropped. A hyphen is kept, so titles that differ by one
        // do not fold alike; digits and spaces vanish.
        if (c >= 'A' && c <= 'Z')
            out += char(c + 32);
        else if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
            out += char(c + 32);
        else if ((c >= 'a' && c <= 'z') || c >= 0xDF || c == '-')
            out += char(c);
    }
    return out;
}

TEST(ReferenceGeneratorDeterminism, SameSeedGivesSameStreamHoweverItIsDrawn)
{
    const auto batch = ReferenceGenerator(7).Generate(3000);
    ReferenceGenerator oneByOne(7);
    for (const auto& expected : batch)
        ASSERT_EQ(oneByOne.Next(), expected) << "id " << expected.id;

    // Generate() must continue the stream rather than restart it.
    ReferenceGenerator split(7);
    // 1000 and then 2000 references must equal the single batch of 3000, ids and duplicate links
    // included.
    auto combined = split.Generate(1000);
    const auto rest = split.Generate(2000);
    combined.insert(combined.end(), rest.begin(), rest.end());
    EXPECT_EQ(combined, batch);
}

TEST(ReferenceGeneratorDeterminism, DifferentSeedsGiveDifferentStreams)
{
    const auto a = ReferenceGenerator(1).Generate(200);
    const auto b = ReferenceGenerator(2).Generate(200);
    const auto sameTitle = std::count_if(a.begin(), a.end(), [&](const GeneratedReference& ref) {
        return ref.title == b[ref.id - 1].title;
    });
    // A few equal titles at the same position are allowed as chance; up to 4 of 200 pass.
    EXPECT_LT(sameTitle, 5);
}

// Benchmark results are compared across machines and compilers, so the stream itself is pinned.
// If the generator is changed on purpose, update the hash and note that older runs are not
// comparable.
TEST(ReferenceGeneratorDeterminism, StreamIsPinned)
{
    EXPECT_EQ(StreamHash(ReferenceGenerator(2024).Generate(1000)), 0x852552CB8F3511F9ULL);
}

TEST(ReferenceGeneratorDuplicates, RateFollowsRequestedPercent)
{
    struct Case {
        double percent;
        double minShare, maxShare;
    };
    // The limits leave room for random variation: at 3 percent, 300 to 1000 duplicates of 20000
    // pass. At 0 both limits are 0, so not one duplicate is allowed.
    const Case cases[] = {{0.0, 0.0, 0.0}, {3.0, 0.015, 0.05}, {20.0, 0.17, 0.23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        const auto refs = ReferenceGenerator(42, c.percent).Generate(kLargeCount);
        const auto dupes = std::count_if(refs.begin(), refs.end(), [](const GeneratedReference& r) {
            return r.duplicateOf != -1;
        });
        const double share = double(dupes) / double(refs.size());
        EXPECT_GE(share, c.minShare);
        EXPECT_LE(share, c.maxShare);
    }
}

TEST(ReferenceGeneratorDuplicates, EachDuplicateNearlyMatchesAnEarlierOriginal)
{
    const auto& refs = LargeStream();
    std::set<char> firstTitleBytes;
    for (const auto& dup : refs) {
        // The distance from the start of the vector is the index, so this proves that ids run 1,
        // 2, 3 without gaps. The lookup of the original below depends on it.
        ASSERT_EQ(dup.id, &dup - refs.data() + 1);
        if (dup.duplicateOf == -1)
            continue;
        SCOPED_TRACE("id " + std::to_string(dup.id));
        // These two checks stop the test on failure, which keeps the index below in range.
        ASSERT_GE(dup.duplicateOf, 1);
        ASSERT_LT(dup.duplicateOf, dup.id);
        const auto& original = refs[dup.duplicateOf - 1];
        EXPECT_EQ(original.duplicateOf, -1) << "duplicates point at the original, not a copy";
        EXPECT_EQ(dup.authors, original.authors);
        EXPECT_EQ(dup.year, original.year);
        EXPECT_EQ(dup.type, original.type);
        EXPECT_NE(dup.title, original.title) << "an exact title would not be a near-duplicate";
        EXPECT_EQ(FoldTitle(dup.title), FoldTitle(original.title));
    }
}

TEST(ReferenceGeneratorText, IsWindows1252BytesNotUtf8)
{
    bool sawHighByte = false, sawMuller = false, sawLowRangeLetter = false;
    for (const auto& ref : LargeStream()) {
        for (const auto* field : TextFields(ref)) {
            for (unsigned char c : *field) {
                ASSERT_GE(c, 0x20) << "control byte in id " << ref.id << ": " << *field;
                ASSERT_NE(c, 0x7F);
                // The five byte values to which Windows-1252 assigns no character.
                for (unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
                    ASSERT_NE(c, undefined) << "undefined in Windows-1252, id " << ref.id;
                sawHighByte |= c >= 0x80;
                // These letters lie in 0x80 to 0x9F, where Latin-1 has control codes, so they show
                // that the text is Windows-1252 and not merely Latin-1.
                sawLowRangeLetter |= c == 0x8A || c == 0x8E || c == 0x9E; // Š Ž ž
            }
            // UTF-8 for ü is C3 BC; a single FC byte is the Windows-1252 form.
            ASSERT_EQ(field->find("\xC3\xBC"), std::string::npos) << *field;
            // Position 0 means the field begins with the surname, as a person's name does.
            sawMuller |= field->find("M\xFCller, ") == 0;
        }
    }
    EXPECT_TRUE(sawHighByte);
    EXPECT_TRUE(sawMuller);
    EXPECT_TRUE(sawLowRangeLetter);
}

TEST(ReferenceGeneratorText, PersonNamesAreLastCommaGiven)
{
    for (const auto& ref : LargeStream()) {
        for (const auto* list : {&ref.authors, &ref.editors}) {
            for (const auto& name : *list) {
                const auto comma = name.find(", ");
                ASSERT_NE(comma, std::string::npos) << name;
                EXPECT_GT(comma, 0u) << name;
                // At least one character must follow the comma and space.
                EXPECT_GT(name.size(), comma + 2) << name;
                // A second comma is refused, so a form such as "Smith, J., Jr." would fail.
                EXPECT_EQ(name.find(',', comma + 1), std::string::npos) << name;
            }
        }
        EXPECT_FALSE(ref.authors.empty()) << "id " << ref.id;
    }
}

TEST(ReferenceGeneratorDistribution, KeysAreSkewed)
{
    std::map<std::string, int> surnames, journals, titleWords;
    for (const auto& ref : LargeStream()) {
        for (const auto& author : ref.authors)
            ++surnames[author.substr(0, author.find(", "))];
        // Only an article's container is counted as a journal.
        if (ref.type == RefType::Article)
            ++journals[ref.container];
        size_t start = 0;
        while (start < ref.title.size()) {
            // After the last word find gives npos, which is cut to the title's size; start then
            // passes the end and the loop stops. Doubled spaces give an empty word, which is
            // skipped.
            const size_t end = std::min(ref.title.find(' ', start), ref.title.size());
            if (end > start)
                ++titleWords[ref.title.substr(start, end - start)];
            start = end + 1;
        }
    }
    const std::pair<const char*, const std::map<std::string, int>*> tables[] = {
        {"surnames", &surnames}, {"journals", &journals}, {"title words", &titleWords}};
    for (const auto& [name, counts] : tables) {
        SCOPED_TRACE(name);
        std::vector<int> values;
        for (const auto& entry : *counts)
            values.push_back(entry.second);
        // Also guarantees that the median and the largest value below exist.
        ASSERT_GE(values.size(), 20u) << "too few distinct keys to be realistic";
        std::sort(values.begin(), values.end());
        const int median = values[values.size() / 2];
        // The commonest key must occur at least ten times as often as the median one: with a
        // median of 3, at least 30 times. An even spread would fail.
        EXPECT_GE(values.back(), 10 * median);
    }
}

TEST(ReferenceGeneratorDistribution, EveryTypeOccursAndArticlesDominate)
{
    std::map<RefType, int> counts;
    for (const auto& ref : LargeStream())
        ++counts[ref.type];
    // Looking up a type that never occurred inserts a count of 0, so it fails here like a rare
    // one.
    for (RefType type : {RefType::Article, RefType::Book, RefType::Chapter, RefType::Thesis,
                         RefType::Report, RefType::Web})
        EXPECT_GT(counts[type], 100) << RefTypeName(type);
    EXPECT_GT(counts[RefType::Article], int(kLargeCount / 2));
}

} // namespace
} // namespace qx::bench
