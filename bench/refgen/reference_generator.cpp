/*
 * Produces a reproducible stream of made-up bibliographic references, some of them near copies of
 * earlier ones. One seed fills the generator state, and each author, title, year and identifier is
 * built from draws on that single stream, so adding, removing or reordering a draw changes
 * everything generated after it. Next() either builds an original, which it also keeps in a
 * bounded queue, or alters one picked from that queue. Word choice goes through rank-weighted
 * tables built once on first use, while the other choices are uniform or percentage rolls. Text is
 * handled as single-byte Windows-1252, not UTF-8.
 */
#include "bench/refgen/reference_generator.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "bench/refgen/reference_words.h"

namespace qx::bench {
namespace {

// Bounds both memory and distance: a near copy refers to one of the last 5000 originals, not to
// one from far back in a long run.
constexpr size_t kRecentOriginals = 5000;

// Advances the caller's state by a fixed step and returns a scrambled form of it, so repeated
// calls on one variable give a sequence.
uint64_t SplitMix64(uint64_t& state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// k must stay between 1 and 63, since a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

// Weights ~ 1/rank^s built from sqrt and multiplication only: both are correctly rounded under
// IEEE 754 and there is no add for the compiler to fuse, so the table is the same everywhere.
// Sampling then uses integers alone.
class ZipfTable {
public:
    // The exponent comes in tenths: 8 means s = 0.8. Its whole part is applied by multiplication,
    // its fraction as 16 binary digits, here 52428/65536.
    ZipfTable(size_t count, int exponentTenths)
    {
        const uint32_t fraction = static_cast<uint32_t>((exponentTenths % 10) * 65536 / 10);
        uint64_t total = 0;
        cumulative_.reserve(count);
        for (size_t rank = 1; rank <= count; ++rank) {
            double power = 1.0;
            for (int i = 0; i < exponentTenths / 10; ++i)
                power *= static_cast<double>(rank);
            double root = static_cast<double>(rank);
            // Each pass halves the exponent held in root: rank^(1/2), rank^(1/4) and so on.
            // Multiplying in those whose bit is set gives rank to the fractional power.
            for (int bit = 15; bit >= 0; --bit) {
                root = std::sqrt(root);
                if (fraction & (1u << bit))
                    power *= root;
            }
            total += static_cast<uint64_t>(1099511627776.0 / power); // 2^40 / rank^s
            cumulative_.push_back(total);
        }
    }

    // Returns a zero-based index that is below the table's size because x is less than the last
    // total. With s = 1 the first totals are 2^40 and 1.5 * 2^40, so x = 2^40 falls to index 1.
    // The table must not be empty.
    size_t Pick(SplitMixXoshiro& rng) const
    {
        const uint64_t x = rng.Below(cumulative_.back());
        return static_cast<size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), x) -
                                   cumulative_.begin());
    }

private:
    std::vector<uint64_t> cumulative_;
};

// The table must have been built for the size of this same list; a larger one could index past its
// end. Earlier items come up more often, so list order matters.
std::string_view ZipfPick(SplitMixXoshiro& rng, std::span<const std::string_view> items,
                          const ZipfTable& table)
{
    return items[table.Pick(rng)];
}

template <typename T> const T& UniformPick(SplitMixXoshiro& rng, std::span<const T> items)
{
    return items[rng.Below(items.size())];
}

const ZipfTable& SurnameTable()
{
    static const ZipfTable table(words::Surnames().size(), 8);
    return table;
}
const ZipfTable& GivenTable()
{
    static const ZipfTable table(words::GivenNames().size(), 7);
    return table;
}
const ZipfTable& TitleWordTable()
{
    static const ZipfTable table(words::TitleWords().size(), 9);
    return table;
}
// Draws from the title words too, but with a steeper exponent than titles use (1.0 against 0.9),
// so keywords gather more on the first words.
const ZipfTable& KeywordTable()
{
    static const ZipfTable table(words::TitleWords().size(), 10);
    return table;
}
const ZipfTable& JournalTable()
{
    static const ZipfTable table(words::Journals().size(), 10);
    return table;
}

// Windows-1252 case mapping: ASCII, Latin-1 letters (except the multiplication and division
// signs) and the four pairs that live in 0x80-0x9F.
char ToUpper1252(char c)
{
    // Where char is signed, bytes from 0x80 up are negative and would fail the range tests below
    // without this cast.
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return char(b - 0x20);
    if (b == 0x9A || b == 0x9C || b == 0x9E)
        return char(b - 0x10);
    if (b == 0xFF)
        return char(0x9F);
    return c;
}

char ToLower1252(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return char(b + 0x20);
    if (b == 0x8A || b == 0x8C || b == 0x8E)
        return char(b + 0x10);
    if (b == 0x9F)
        return char(0xFF);
    return c;
}

std::string ZeroPadded(int value, int width)
{
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string Hex(uint64_t value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    // Tests after the first digit, so that zero gives "0" rather than an empty string.
    do {
        out.insert(out.begin(), kDigits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return out;
}

} // namespace

std::string_view RefTypeName(RefType type)
{
    switch (type) {
    case RefType::Article:
        return "article";
    case RefType::Book:
        return "book";
    case RefType::Chapter:
        return "chapter";
    case RefType::Thesis:
        return "thesis";
    case RefType::Report:
        return "report";
    case RefType::Web:
        return "web";
    }
    return "unknown";
}

SplitMixXoshiro::SplitMixXoshiro(uint64_t seed)
{
    // seed is a by-value copy that moves on with each call. The scrambling maps different states
    // to different words, so the state cannot come out all zero, from which Next() would never
    // leave.
    for (auto& word : s_)
        word = SplitMix64(seed);
}

uint64_t SplitMixXoshiro::Next()
{
    // The result and t both come from s_[1] before the lines below change it, so they must stay
    // ahead of the updates.
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

// bound must not be zero, as it is used as a divisor.
uint64_t SplitMixXoshiro::Below(uint64_t bound)
{
    // Rejecting the short top slice keeps results unbiased without floating point.
    const uint64_t threshold = (0 - bound) % bound;
    // threshold equals 2^64 mod bound. For bound 10 it is 6, so the values 0 to 5 are drawn again
    // and what remains is a whole multiple of 10. One call may therefore use several draws.
    for (;;) {
        const uint64_t x = Next();
        if (x >= threshold)
            return x % bound;
    }
}

// Both ends are included, and hi must not be less than lo.
int SplitMixXoshiro::Between(int lo, int hi)
{
    return lo + static_cast<int>(Below(static_cast<uint64_t>(hi - lo) + 1));
}

// Uses up a draw even when the chance is 0 or a full million, so the rate itself does not shift
// the stream.
bool SplitMixXoshiro::Chance(uint32_t perMillion)
{
    return Below(1000000) < perMillion;
}

// The comparison turns a negative or NaN percentage into 0 before rounding, and larger ones stop
// at 100. 2.5 percent is stored as 25000 per million.
ReferenceGenerator::ReferenceGenerator(uint64_t seed, double duplicatePercent)
    : rng_(seed),
      duplicatePerMillion_(static_cast<uint32_t>(std::llround(
          std::clamp(duplicatePercent > 0 ? duplicatePercent : 0.0, 0.0, 100.0) * 10000.0)))
{
}

GeneratedReference ReferenceGenerator::Next()
{
    // The first reference is an original even at 100 percent, and the empty check spends no draw
    // on it.
    if (!recentOriginals_.empty() && rng_.Chance(duplicatePerMillion_)) {
        const auto& original = recentOriginals_[rng_.Below(recentOriginals_.size())];
        return MakeNearDuplicate(original);
    }
    GeneratedReference ref = MakeOriginal();
    if (recentOriginals_.size() == kRecentOriginals)
        recentOriginals_.pop_front();
    // Copies are not queued, so duplicateOf names an original and copies do not form chains.
    recentOriginals_.push_back(ref);
    return ref;
}

std::vector<GeneratedReference> ReferenceGenerator::Generate(size_t n)
{
    std::vector<GeneratedReference> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(Next());
    return out;
}

std::string ReferenceGenerator::Person()
{
    std::string name(ZipfPick(rng_, words::Surnames(), SurnameTable()));
    const std::string_view given = ZipfPick(rng_, words::GivenNames(), GivenTable());
    name += ", ";
    const auto style = rng_.Below(100);
    // Of 100 names about 45 read "Surname, J.", 30 read "Surname, J. K." and 25 carry the full
    // given name. The second initial costs an extra draw.
    if (style < 45) {
        (name += given.front()) += '.';
    } else if (style < 75) {
        (name += given.front()) += ". ";
        (name += UniformPick(rng_, words::GivenNames()).front()) += '.';
    } else {
        name += given;
    }
    return name;
}

// wordCount must be at least 1, because the first character is capitalised at the end. Link words
// and the subtitle come on top of that count.
std::string ReferenceGenerator::Title(int wordCount)
{
    std::string text;
    std::string_view previous;
    auto addWord = [&] {
        std::string_view word = ZipfPick(rng_, words::TitleWords(), TitleWordTable());
        // One redraw makes "analysis analysis" rare without flattening the distribution.
        if (word == previous)
            word = ZipfPick(rng_, words::TitleWords(), TitleWordTable());
        if (!text.empty())
            text += ' ';
        text += word;
        previous = word;
    };
    for (int i = 0; i < wordCount; ++i) {
        // A link word leaves previous untouched, so the same word on both sides of a link is
        // redrawn as well.
        if (i > 0 && rng_.Chance(250000)) {
            text += ' ';
            text += UniformPick(rng_, words::TitleLinks());
        }
        addWord();
    }
    if (rng_.Chance(150000)) {
        text += ':';
        const int subtitleWords = rng_.Between(2, 6);
        for (int i = 0; i < subtitleWords; ++i)
            addWord();
    }
    text.front() = ToUpper1252(text.front());
    return text;
}

GeneratedReference ReferenceGenerator::MakeOriginal()
{
    GeneratedReference ref;
    ref.id = nextId_++;

    static constexpr RefType kTypes[] = {RefType::Article, RefType::Book,   RefType::Chapter,
                                         RefType::Thesis,  RefType::Report, RefType::Web};
    // Running percentages in the order of kTypes: a roll of 69 is an article, 70 a book, 99 a web
    // page. The last entry must stay 100, or a high roll would index past kTypes.
    static constexpr int kTypeCumulative[] = {70, 80, 90, 93, 97, 100};
    const auto typeRoll = static_cast<int>(rng_.Below(100));
    ref.type =
        kTypes[std::upper_bound(std::begin(kTypeCumulative), std::end(kTypeCumulative), typeRoll) -
               std::begin(kTypeCumulative)];

    // Mostly small author lists, with an occasional large collaboration.
    static constexpr int kAuthorCounts[] = {1, 1, 2, 2, 3, 3, 4, 5, 6};
    int authorCount = kAuthorCounts[rng_.Below(std::size(kAuthorCounts))];
    // Three in a hundred references gain 5 to 40 more authors, which makes 6 to 46 in all.
    if (rng_.Chance(30000))
        authorCount = std::min(60, authorCount + rng_.Between(5, 40));
    for (int i = 0; i < authorCount; ++i)
        ref.authors.push_back(Person());

    // Sum of twelve uniforms approximates a normal (mean 2005, sd 12) in integer arithmetic.
    int64_t sum = 0;
    // Each 64-bit draw supplies four 16-bit parts, so three draws give the twelve values.
    for (int draw = 0; draw < 3; ++draw) {
        const uint64_t bits = rng_.Next();
        for (int part = 0; part < 4; ++part)
            sum += static_cast<int64_t>((bits >> (16 * part)) & 0xFFFF);
    }
    const int64_t centered = 2 * sum - 12 * 65535; // in units of 1/131072 sd
    // Adding the mean before dividing keeps the dividend positive, so truncation rounds down on
    // both sides of 2005. A sum of 393210 gives 2005 and 458746, one deviation up, gives 2017. Raw
    // years run from 1933 to 2076, and those past the cap collect at 2026.
    const int64_t year = (2005 * 131072 + 12 * centered) / 131072;
    ref.year = std::to_string(std::clamp<int64_t>(year, 1900, 2026));

    ref.title = Title(rng_.Between(4, 16));
    if (rng_.Chance(500000))
        ref.month = UniformPick(rng_, words::Months());

    const int keywordCount = rng_.Between(0, 8);
    for (int i = 0; i < keywordCount; ++i)
        ref.keywords.emplace_back(ZipfPick(rng_, words::TitleWords(), KeywordTable()));
    // unique() drops neighbouring repeats only, hence the sort. The final list can be shorter than
    // keywordCount.
    std::sort(ref.keywords.begin(), ref.keywords.end());
    ref.keywords.erase(std::unique(ref.keywords.begin(), ref.keywords.end()), ref.keywords.end());

    const int sentences = rng_.Between(0, 4);
    for (int i = 0; i < sentences; ++i) {
        if (i > 0)
            ref.abstract += ' ';
        ref.abstract += Title(rng_.Between(4, 16)) + '.';
    }

    auto pages = [&] {
        const int first = rng_.Between(1, 2000);
        return std::to_string(first) + '-' + std::to_string(first + rng_.Between(0, 40));
    };
    auto publisher = [&] {
        // Name and place come from one entry, so a publisher keeps its own city.
        const auto& pub = UniformPick(rng_, words::Publishers());
        ref.publisher = pub.name;
        ref.place = pub.place;
    };
    switch (ref.type) {
    case RefType::Article:
        ref.container = ZipfPick(rng_, words::Journals(), JournalTable());
        ref.volume = std::to_string(rng_.Between(1, 400));
        ref.issue = std::to_string(rng_.Between(1, 12));
        ref.pages = pages();
        // The padded id keeps DOIs distinct: id 42 ends in 00000042.
        ref.doi = "10." + std::to_string(rng_.Between(1000, 9999)) + '/' + ZeroPadded(ref.id, 8);
        break;
    case RefType::Book:
    case RefType::Thesis:
    case RefType::Report:
        publisher();
        break;
    case RefType::Chapter: {
        ref.container = Title(5);
        publisher();
        ref.pages = pages();
        const int editorCount = rng_.Between(1, 3);
        for (int i = 0; i < editorCount; ++i)
            ref.editors.push_back(Person());
        break;
    }
    case RefType::Web:
        ref.url = "https://example.org/" + std::to_string(ref.id) + '/' +
                  Hex(rng_.Below(uint64_t{1} << 30)) + ".html";
        break;
    }
    return ref;
}

GeneratedReference ReferenceGenerator::MakeNearDuplicate(const GeneratedReference& original)
{
    GeneratedReference dup = original;
    // Takes its id from the same counter as originals, so ids follow the order of output.
    dup.id = nextId_++;
    dup.duplicateOf = original.id;
    // Always alter the title so an exact-match check cannot find the pair; every variant keeps
    // the same words, as a second import of the same work would.
    std::string& title = dup.title;
    const auto change = rng_.Below(100);
    if (change < 20) {
        std::transform(title.begin(), title.end(), title.begin(), ToUpper1252);
    } else if (change < 40) {
        std::transform(title.begin(), title.end(), title.begin(), ToLower1252);
    } else if (change < 80) {
        // Doubles the first space and adds a full stop: "Deep learning" becomes "Deep  learning.".
        // A title without a space gets one at its end, since find() then returns npos and min()
        // falls back to the size.
        title.insert(std::min(title.find(' '), title.size()), " ");
        title += '.';
    } else {
        title = "\x93" + title + "\x94"; // word-processor curly quotes
    }
    return dup;
}

} // namespace qx::bench
