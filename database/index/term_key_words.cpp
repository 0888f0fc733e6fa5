// Reading the first word of a term index key back as folded letters, so that a word search
// can take the records of whole terms as matches without reading them.
//
// A term key (key_text.h) is the collation key of a term's words joined by blanks. With the
// tables of a built-in sort language, a key without an accent level (every character had no
// accent) spells its words at level 1, one weight per character. A weight can be read back
// when every character that weighs it alone folds to one and the same ASCII letter or digit;
// the two weights of an expanding letter (Æ as A, E) are never read as those two letters.
// Keys of the System Specific and "none" languages are not read (nothing is answered).
#include "database/index/term_index.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "database/collation/language_collator.h"
#include "database/collation/language_sort.h"
#include "database/index/stored_set_range.h"
#include "database/index/stored_set_union.h"
#include "database/record_set.h"
#include "database/storage/btree_cursor.h"
#include "foundation/text/char_tables.h"

namespace qx {
namespace {

constexpr uint8_t kLevelSeparator = 0x01;
// A key this long may have been cut before its accent level: not read.
constexpr size_t kLongestReadKey = 80;

bool IsAsciiLetterOrDigit(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// What each level-1 weight below 128 stands for under one collator.
class WeightReader {
public:
    explicit WeightReader(const LanguageCollator& collator)
    {
        const WeightTable* plain = collator.GetTable(0);
        if (!plain)
            return;
        // Of the unmarked characters only letters, digits and the blank between words reach a
        // key; the others are taken as weighing what they weigh all the same.
        for (int c = 0; c < 0x80; ++c)
            Visit(collator, *plain, c, std::isalnum(c) != 0 || c == ' ');
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            const WeightTable* table = collator.GetTable(static_cast<uint8_t>(lead));
            if (!table)
                continue; // written as the lead byte itself, 128 or more: never read
            // Symbol runs mark every character, other runs those of 128 or more.
            for (int c = lead == kMarkerSymbol ? 0 : 0x80; c <= 0xFF; ++c)
                Visit(collator, *table, c, true);
        }
        for (int a = 0; a < 0x80; ++a)
            for (int b = 0; b < 0x80; ++b) {
                const char pair[3] = {static_cast<char>(a), static_cast<char>(b), 0};
                size_t at = 0;
                if (std::isalpha(a) && std::isalpha(b))
                    if (const uint8_t weight = collator.MatchDigraph(pair, at)) {
                        Add(weight, kMixed);
                        m_separatorWeighed |= weight == kLevelSeparator;
                    }
            }
        const WeightEntry& blank = (*plain)[' '];
        m_space = blank.prefix == 0 && m_source[blank.primary] == ' ' + 1 ? blank.primary : 0;
        m_reversedAccents = collator.ReversesLevel2();
    }

    bool Usable() const { return m_space != 0; }
    // Whether the accent level can be found: no character weighs the level separator.
    bool AccentsReadable() const { return !m_separatorWeighed; }
    // Whether the accent level is stored last unit first.
    bool AccentsReversed() const { return m_reversedAccents; }
    uint8_t Space() const { return m_space; }
    // The folded letter or digit a weight stands for; 0 when it cannot be told.
    uint8_t Letter(uint8_t weight) const
    {
        if (weight >= 0x80)
            return 0;
        const int source = m_source[weight] - 1;
        return IsAsciiLetterOrDigit(source) ? static_cast<uint8_t>(source) : 0;
    }
    // The weight of a folded letter or digit when it reads back; else 0.
    uint8_t WeightOf(char letter) const
    {
        for (int w = 1; w < 0x80; ++w)
            if (Letter(static_cast<uint8_t>(w)) == static_cast<uint8_t>(letter))
                return static_cast<uint8_t>(w);
        return 0;
    }
    // Whether one expanding character weighs these two in a row.
    bool IsExpansion(uint8_t first, uint8_t second) const
    {
        return m_pairs.count(static_cast<uint16_t>(first << 8 | second)) != 0;
    }

private:
    static constexpr uint16_t kMixed = 0xFFFF;

    void Add(uint8_t weight, int source)
    {
        if (weight >= 0x80)
            return;
        uint16_t& known = m_source[weight];
        const auto value = static_cast<uint16_t>(source == kMixed ? kMixed : source + 1);
        known = known == 0 || known == value ? value : kMixed;
    }

    void Visit(const LanguageCollator& collator, const WeightTable& table, int c, bool inKeys)
    {
        const WeightEntry& entry = table[static_cast<size_t>(c)];
        const auto weighsSeparator = [&](const WeightEntry& e) {
            if (inKeys && (e.prefix == kLevelSeparator || e.primary == kLevelSeparator))
                m_separatorWeighed = true;
        };
        if (entry.tertiary == kExpansionMark) {
            const WeightTable* parts = collator.GetTable(entry.prefix);
            if (!parts)
                parts = collator.GetTable(0);
            const WeightEntry& a = (*parts)[entry.primary];
            const WeightEntry& b = (*parts)[entry.secondary];
            for (const WeightEntry* part : {&a, &b}) {
                if (part->prefix != 0 && part->prefix < 0x80) {
                    Add(part->prefix, kMixed);
                    Add(part->primary, kMixed);
                }
                weighsSeparator(*part);
            }
            m_pairs.insert(static_cast<uint16_t>(a.primary << 8 | b.primary));
            return;
        }
        // A character with an accent is told by its accent weight; the reader never takes its
        // level-1 weight for a letter.
        weighsSeparator(entry);
        if (entry.secondary != kNoAccentWeight)
            return;
        if (entry.prefix != 0) {
            // A prefix of 128 or more never matches a letter's weight, so what follows it is
            // never read as one; a lower prefix could be.
            if (entry.prefix < 0x80) {
                Add(entry.prefix, kMixed);
                Add(entry.primary, kMixed);
            }
            return;
        }
        Add(entry.primary, FoldLetter(static_cast<char>(c)));
    }

    std::array<uint16_t, 0x80> m_source{};
    std::set<uint16_t> m_pairs;
    uint8_t m_space = 0;
    bool m_separatorWeighed = false;
    bool m_reversedAccents = false;
};

// Whether the key's first word is the word (or begins with it): every weight up to there
// reads back, no two of them could be one expanding character, and none of those characters
// has an accent.
bool FirstWordHolds(const WeightReader& reader, const std::string& key, size_t wordLength,
                    bool truncated)
{
    if (key.size() > kLongestReadKey)
        return false;
    const size_t levelEnd = key.find(static_cast<char>(kLevelSeparator));
    if (levelEnd != key.npos && !reader.AccentsReadable())
        return false;
    const std::string_view letters = std::string_view(key).substr(0, levelEnd);
    const auto at = [&](size_t i) { return static_cast<uint8_t>(letters[i]); };
    if (letters.size() < wordLength)
        return false;
    if (!truncated && letters.size() > wordLength && at(wordLength) != reader.Space())
        return false;
    // The pair that ends the word counts too: an expanding character may straddle it.
    const size_t last = std::min(wordLength + 1, letters.size());
    for (size_t i = 0; i + 1 < last; ++i)
        if (reader.IsExpansion(at(i), at(i + 1)))
            return false;
    if (levelEnd == key.npos)
        return true;
    // One accent weight per character from the first; the word's characters are the first.
    const std::string_view accents = std::string_view(key).substr(levelEnd + 1);
    if (accents.size() < wordLength)
        return false;
    for (size_t i = 0; i < wordLength; ++i) {
        const size_t position = reader.AccentsReversed() ? accents.size() - 1 - i : i;
        if (static_cast<uint8_t>(accents[position]) != kNoAccentWeight)
            return false;
    }
    return true;
}

// Seeks the first item at or after `text` (as its first chunk); false past the last item.
bool SeekAtOrAfter(TextKeyTree& tree, BTreeCursor& cursor, const std::string& text)
{
    cursor.SeekText(text);
    // A seek may rest past the last item of a leaf that has a next one.
    if (cursor.Page() != 0 && cursor.State() == BTreeCursor::afterLast)
        tree.Advance(cursor);
    return cursor.Page() != 0 && cursor.State() == BTreeCursor::onItem;
}

enum class KeyStep { kStop, kPass, kTake };

// Walks the keys from the first at or after `from`, uniting into `terms` the set of each key
// that `step` takes, until it stops. A key whose set is read is left where the read of its
// chunks ends, on the next key's first; any other by a seek past it, not by a walk over the
// items of its set. No key holds a NUL, so none sorts between a key and that key with 0x01
// appended. Keys sort bytewise; one that does not follow the last (a damaged tree) ends the
// walk, which leaves its terms to the test.
template <class Step>
void WalkKeys(TextKeyTree& tree, const std::string& from, const StoredSetUnion::NameTest& takes,
              StoredSetUnion& terms, Step step)
{
    BTreeCursor cursor(&tree);
    std::string key;
    for (bool on = SeekAtOrAfter(tree, cursor, from); on;) {
        std::string next = cursor.GetKeyText();
        if (!key.empty() && next <= key)
            break;
        key = std::move(next);
        const KeyStep what = step(key);
        if (what == KeyStep::kStop)
            break;
        if (what == KeyStep::kTake && terms.AddAt(tree, cursor, takes, &cursor))
            continue;
        on = SeekAtOrAfter(tree, cursor, key + '\x01');
    }
}

} // namespace

void TermIndex::AddFirstWordTerms(std::string_view word, bool truncated,
                                  const StoredSetUnion::NameTest& takes, RecordSet& result,
                                  uint32_t keyLimit, size_t workerLeaves)
{
    const CLanguageSort& collation = m_context.collation;
    const int language = collation.GetLanguage();
    if (word.empty() || language == kSortLanguageNone || language == kSortLanguageSystem)
        return;
    const WeightReader reader(collation.GetCollator());
    if (!reader.Usable())
        return;
    std::string prefix;
    for (const char letter : word) {
        const uint8_t weight = IsAsciiLetterOrDigit(letter) ? reader.WeightOf(letter) : 0;
        if (weight == 0)
            return;
        prefix += static_cast<char>(weight);
    }
    TextKeyTree& tree = Tree();
    StoredSetUnion terms;
    // Without a limit on the keys, every key of the range is visited: they may as well be read
    // on workers. The range holds the keys the walk below reads before it stops.
    if (keyLimit == UINT32_MAX) {
        const std::string end = !truncated && reader.Space() < 0xFF
                                    ? prefix + static_cast<char>(reader.Space() + 1)
                                    : TextsWithPrefixEnd(prefix);
        const StoredSetRange range = TextRange(
            prefix, end,
            [&](const std::string& key) {
                return FirstWordHolds(reader, key, prefix.size(), truncated);
            },
            takes);
        if (UniteRangeFromLeafCopies(tree, range, workerLeaves, std::span(&terms, 1))) {
            result.UnionWith(terms.Take());
            return;
        }
    }
    uint32_t visited = 0;
    WalkKeys(tree, prefix, takes, terms, [&](const std::string& key) {
        if (visited++ >= keyLimit || key.compare(0, prefix.size(), prefix) != 0)
            return KeyStep::kStop;
        // Past the word and a blank only longer first words follow.
        if (!truncated && key.size() > prefix.size() &&
            static_cast<uint8_t>(key[prefix.size()]) > reader.Space())
            return KeyStep::kStop;
        return FirstWordHolds(reader, key, prefix.size(), truncated) ? KeyStep::kTake
                                                                     : KeyStep::kPass;
    });
    result.UnionWith(terms.Take());
}

void TermIndex::AddTermsWithKeyPrefix(const std::string& prefix, RecordSet& result)
{
    if (prefix.empty())
        return;
    StoredSetUnion terms;
    WalkKeys(Tree(), prefix, {}, terms, [&](const std::string& key) {
        return key.starts_with(prefix) ? KeyStep::kTake : KeyStep::kStop;
    });
    result.UnionWith(terms.Take());
}

} // namespace qx
