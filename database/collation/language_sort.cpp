/*
 * Turns NUL-terminated flattened text into byte-string keys and compares them. A key request goes
 * one of three ways: the text is copied, handed to the ICU-based builder, or weighed through the
 * selected collator's tables. In the last case level 1 is written first, then accents and case,
 * all through one bounded writer. The language id and the borrowed collator pointer are set
 * together and must stay in step, also when loading from an archive.
 */
#include "database/collation/language_sort.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "database/collation/system_sort_key.h"
#include "platform/archive.h"

namespace qx {
namespace {

// Sorts below weights of 2 and up, so the text whose letters end sooner comes first. In the
// general layout "Ab" gives 41 42 01 01 02 03 and "ABC" gives 41 42 43 (hex); 01 against 43 puts
// "Ab" ahead.
constexpr uint8_t kLevelSeparator = 0x01;

// Appends key bytes; refuses to write at or past the last two bytes of the destination, so
// the separator rule and the NUL always have room.
class KeyWriter {
public:
    // With n of 10 the limit is 8, so key data fills bytes 0 to 7; with n of 1 the limit is 0 and
    // Put writes nothing.
    KeyWriter(char* dest, size_t n)
        : m_dest(reinterpret_cast<uint8_t*>(dest)), m_limit(n >= 2 ? n - 2 : 0)
    {
    }
    bool Full() const { return m_out >= m_limit; }
    void Put(uint8_t byte)
    {
        if (m_out < m_limit)
            m_dest[m_out++] = byte;
    }
    size_t Size() const { return m_out; }
    uint8_t* Data() { return m_dest; }
    void Truncate(size_t size) { m_out = size; }

private:
    uint8_t* m_dest;
    size_t m_limit;
    size_t m_out = 0;
};

// One unit of flattened text: a byte below 128, or a marker with its character.
struct Unit {
    uint8_t marker = 0; // 0 for a byte below 128
    uint8_t character = 0;
};

// Walks the units; a marker followed by the terminating NUL ends the text.
template <typename Visit> void ForEachUnit(const char* source, Visit visit)
{
    const auto* s = reinterpret_cast<const uint8_t*>(source);
    for (size_t i = 0; s[i] != 0;) {
        if (s[i] < 0x80) {
            visit(Unit{0, s[i]});
            ++i;
        } else {
            if (s[i + 1] == 0)
                return;
            visit(Unit{s[i], s[i + 1]});
            i += 2;
        }
    }
}

// An expansion entry holds two character codes in primary and secondary, not weights. For capital
// Æ these are 'A' and 'E': part 0 answers the entry of 'A', part 1 that of 'E'. Table 0 must exist
// for the fallback.
const WeightEntry& ExpansionPart(const LanguageCollator& collator, const WeightEntry& entry,
                                 int part)
{
    const WeightTable* table = collator.GetTable(entry.prefix);
    if (!table)
        table = collator.GetTable(0);
    return (*table)[part == 0 ? entry.primary : entry.secondary];
}

// The scripts of the Windows sets come after Latin in the order of their Unicode blocks:
// Greek, Cyrillic, Hebrew, Arabic, Thai, Japanese, Chinese (simplified, traditional), Korean.
// Their markers trade places among themselves; every other marker keeps its byte.
uint8_t ScriptOrder(uint8_t marker)
{
    // The targets are the same nine bytes as the sources, so two scripts never end up with one
    // lead byte. Only key bytes change; tables are still looked up by the original marker.
    static constexpr std::pair<uint8_t, uint8_t> kOrder[] = {
        {0x94, 0x90}, {0x99, 0x91}, {0x96, 0x92}, {0x97, 0x93}, {0x9A, 0x94},
        {0x90, 0x96}, {0x92, 0x97}, {0x93, 0x99}, {0x91, 0x9A},
    };
    for (const auto& [from, to] : kOrder) {
        if (marker == from)
            return to;
    }
    return marker;
}

void WritePrimary(KeyWriter& out, const WeightEntry& entry)
{
    if (entry.prefix == 0 && entry.primary == kIgnorablePrimary)
        return; // a combining accent counts at level 2 only
    if (entry.prefix != 0)
        out.Put(ScriptOrder(entry.prefix));
    out.Put(entry.primary);
}

void WriteLevel1(const LanguageCollator& collator, KeyWriter& out, const char* source)
{
    const WeightTable& plain = *collator.GetTable(0);
    const auto* s = reinterpret_cast<const uint8_t*>(source);
    size_t i = 0;
    while (s[i] != 0 && !out.Full()) {
        const uint8_t c = s[i];
        if (c < 0x80) {
            // Two letters that count as one get a single weight. This branch does not step i, so
            // it relies on MatchDigraph to move i past the pair.
            if (const uint8_t weight = collator.MatchDigraph(source, i)) {
                out.Put(weight);
                continue;
            }
            out.Put(plain[c].primary);
            ++i;
            continue;
        }
        const uint8_t ch = s[i + 1];
        if (ch == 0)
            break;
        i += 2;
        const WeightTable* table = collator.GetTable(c);
        if (!table) {
            out.Put(ScriptOrder(c));
            out.Put(ch);
            continue;
        }
        const WeightEntry& entry = (*table)[ch];
        if (entry.tertiary == kExpansionMark) {
            WritePrimary(out, ExpansionPart(collator, entry, 0));
            WritePrimary(out, ExpansionPart(collator, entry, 1));
        } else {
            WritePrimary(out, entry);
        }
    }
}

// Level 2 or 3: one weight per character (two for an expansion); taken back when all are 2.
void WriteLevel(const LanguageCollator& collator, KeyWriter& out, const char* source, int level)
{
    const auto weight = [level](const WeightEntry& e) {
        return level == 2 ? e.secondary : e.tertiary;
    };
    // The separator goes in before start is taken, so an emptied level still keeps its place
    // before the next one. If the buffer is already full, the range checked below is empty.
    out.Put(kLevelSeparator);
    const size_t start = out.Size();
    const WeightTable& plain = *collator.GetTable(0);
    // Digraphs are not matched here, so a pair with one weight at level 1 gives two at this level.
    // A combining accent, skipped at level 1, gives its weight here.
    ForEachUnit(source, [&](Unit unit) {
        if (unit.marker == 0) {
            out.Put(weight(plain[unit.character]));
            return;
        }
        const WeightTable* table = collator.GetTable(unit.marker);
        if (!table) {
            out.Put(kNoAccentWeight);
            return;
        }
        const WeightEntry& entry = (*table)[unit.character];
        if (entry.tertiary == kExpansionMark) {
            out.Put(weight(ExpansionPart(collator, entry, 0)));
            out.Put(weight(ExpansionPart(collator, entry, 1)));
        } else {
            out.Put(weight(entry));
        }
    });
    uint8_t* bytes = out.Data();
    // Case weights 2 2 2 vanish, while 2 3 3 stay. Reversal makes the last accent count first: 2 9
    // 2 2 becomes 2 2 9 2 and 2 2 2 9 becomes 9 2 2 2, so the text accented nearer its start sorts
    // first.
    if (std::all_of(bytes + start, bytes + out.Size(),
                    [](uint8_t b) { return b == kNoAccentWeight; }))
        out.Truncate(start);
    else if (level == 2 && collator.ReversesLevel2())
        std::reverse(bytes + start, bytes + out.Size());
}

} // namespace

char* MakeCollatorSortKey(const LanguageCollator& collator, char* dest, size_t n,
                          const char* source, unsigned flags)
{
    if (n == 0)
        return dest;
    KeyWriter out(dest, n);
    if (source[0] != 0 && collator.GetTable(0)) {
        WriteLevel1(collator, out, source);
        // A level left out by a flag writes no separator either, so only keys built with the same
        // flags compare meaningfully.
        if (!(flags & kSortKeyNoLevel2))
            WriteLevel(collator, out, source, 2);
        if (!(flags & kSortKeyNoLevel3))
            WriteLevel(collator, out, source, 3);
    }
    size_t size = out.Size();
    while (size > 0 && out.Data()[size - 1] == kLevelSeparator)
        --size;
    dest[size] = '\0';
    return dest;
}

QX_IMPLEMENT_SERIAL(CLanguageSort, CObject, 0)

CLanguageSort::CLanguageSort(int language) : m_collator(&EmptyCollator())
{
    // Registration comes first because SetLanguage looks ids up among the registered languages.
    RegisterSortLanguages();
    SetLanguage(language);
    m_storedVersion = GetSortVersion();
}

bool CLanguageSort::SetLanguage(int language)
{
    if (language == kSortLanguageNone || language == kSortLanguageSystem) {
        m_language = language;
        m_collator = &EmptyCollator();
        return true;
    }
    const SortLanguage* found = FindSortLanguage(language);
    // A failed selection does not keep the earlier language; id and collator are both reset. The
    // collator is not owned and must outlive this object.
    if (!found || !found->collator || found->collator->IsAvailable() == 0) {
        m_language = kSortLanguageNone;
        m_collator = &EmptyCollator();
        return false;
    }
    m_language = language;
    m_collator = found->collator;
    return m_collator->IsAvailable() != 0;
}

uint16_t CLanguageSort::GetSortVersion() const
{
    if (m_language == kSortLanguageSystem)
        return SystemSortVersion();
    return m_collator->GetVersion();
}

char* CLanguageSort::MakeSortKey(char* dest, size_t n, const char* source, unsigned flags) const
{
    if (n == 0)
        return dest;
    if (m_language == kSortLanguageNone) {
        // The flags play no part here, and memmove allows dest and source to overlap.
        const size_t length = std::min(std::strlen(source), n - 1);
        std::memmove(dest, source, length);
        dest[length] = '\0';
        return dest;
    }
    if (m_language == kSortLanguageSystem)
        return MakeSystemSortKey(dest, n, source, flags);
    return MakeCollatorSortKey(*m_collator, dest, n, source, flags);
}

std::string CLanguageSort::MakeSortKey(std::string_view source, unsigned flags, size_t n) const
{
    // A view need not end in a NUL, which the pointer form requires, hence the copy. A NUL inside
    // the view ends the text early.
    const std::string text(source);
    std::vector<char> key(std::max<size_t>(n, 1));
    MakeSortKey(key.data(), key.size(), text.c_str(), flags);
    return std::string(key.data());
}

void CLanguageSort::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint16_t>(m_language) << static_cast<uint16_t>(m_storedVersion);
        return;
    }
    uint16_t language = 0;
    uint16_t version = 0;
    ar >> language >> version;
    // The version is kept as read even when the id falls back, so it can still be compared with
    // GetSortVersion().
    SetLanguage(language);
    m_storedVersion = version;
}

int CompareSortKeys(const char* a, const char* b)
{
    // Counting the NUL settles prefixes: "AB" against "ABC" compares three bytes, and 0 against
    // 'C' answers -1.
    const size_t length = std::min(std::strlen(a), std::strlen(b)) + 1;
    const int result = std::memcmp(a, b, length);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

} // namespace qx
