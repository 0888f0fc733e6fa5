/*
 * Keeps the folded words of index terms in memory and finds the records whose terms hold a given
 * word or word beginning. Add files a record under its key and passes a spelling new to the term
 * to AddSpelling, which puts an entry for each word start into the bucket of its first two bytes.
 * Find sorts the buckets it reads, walks the entries that begin with the word and gathers the
 * members of their terms. Terms, spellings and entries refer to one another by index, and to text
 * by offset, so these links hold when the vectors and strings grow.
 */
#include "database/index/term_word_table.h"

#include <algorithm>

#include "database/index/key_text.h"
#include "database/index/record_set_cache.h"
#include "database/index/term_extractors.h"
#include "foundation/styled_string.h"
#include "foundation/text/char_tables.h"

namespace qx {
namespace {

// A key this long may have been cut: texts that differ past the cut share it.
constexpr size_t kLongKey = kKeyBufferSize - 16;

// Folds byte for byte, so the result is as long as the text. Add passes m_folded each time and so
// reuses its buffer.
void FoldInto(std::string_view text, std::string& out)
{
    out.resize(text.size());
    std::transform(text.begin(), text.end(), out.begin(),
                   [](char c) { return static_cast<char>(FoldLetter(c)); });
}

// An empty term counts as cut as well: it gives no word starts, so its records could otherwise
// never come up in Find.
bool MayBeCut(const std::string& key, const CStyledString& term)
{
    return term.IsEmpty() || term.GetLength() >= kMaxTermLength || key.size() >= kLongKey;
}

// A record reached through several terms appears several times in numbers; it is added to the set
// once, in ascending order.
void FillSet(std::vector<int32_t>& numbers, RecordSet& set)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (const int32_t n : numbers)
        set.Add(n);
}

} // namespace

void TermWordTable::RemoveUncovered(int32_t n)
{
    const auto it = m_uncovered.find(n);
    if (it != m_uncovered.end() && --it->second == 0)
        m_uncovered.erase(it);
}

// The id is listed only when the flag goes up. Clearing the flag leaves the id in m_cutTerms until
// Find sweeps it, so an id may be listed twice in between; FillSet drops the repeated records.
void TermWordTable::SetCut(uint32_t id, bool cut)
{
    Term& term = m_terms[id];
    if (cut && !term.cut)
        m_cutTerms.push_back(id);
    term.cut = cut;
}

// The new spelling becomes the head of the term's chain, and firstAt and firstLength must move
// with it. "red fox" gets two entries, at offsets 0 and 4.
void TermWordTable::AddSpelling(uint32_t term, std::string_view folded)
{
    const auto id = static_cast<uint32_t>(m_spellings.size());
    const auto at = static_cast<uint32_t>(m_texts.size());
    const auto length = static_cast<uint32_t>(folded.size());
    m_spellings.push_back({at, length, term, m_terms[term].firstSpelling, true});
    m_terms[term].firstSpelling = id;
    m_terms[term].firstAt = at;
    m_terms[term].firstLength = length;
    m_texts.append(folded);
    for (size_t i = 0; i < folded.size(); ++i)
        if (IsLetterOrDigitChar(folded[i]) && (i == 0 || !IsLetterOrDigitChar(folded[i - 1])))
            m_buckets[BucketOf(folded.substr(i))].entries.push_back({id, static_cast<uint32_t>(i)});
}

// The view points into m_texts and is good only until the next spelling is appended.
std::string_view TermWordTable::Text(const Spelling& spelling) const
{
    return std::string_view(m_texts).substr(spelling.at, spelling.length);
}

std::string_view TermWordTable::KeyOf(const Term& term) const
{
    return std::string_view(m_keys).substr(term.keyAt, term.keyLength);
}

// Different keys can share a hash, so the key's bytes decide.
uint32_t TermWordTable::FindTerm(const std::string& key, uint32_t hash) const
{
    return m_termOfKey.Find(hash, [&](uint32_t id) { return KeyOf(m_terms[id]) == key; });
}

void TermWordTable::Add(const std::string& key, const CStyledString& text, int32_t n)
{
    const uint32_t hash = HashSetKey(key);
    uint32_t id = FindTerm(key, hash);
    if (id == kNone) {
        id = static_cast<uint32_t>(m_terms.size());
        Term& added = m_terms.emplace_back();
        added.keyAt = static_cast<uint32_t>(m_keys.size());
        added.keyLength = static_cast<uint32_t>(key.size());
        m_keys += key;
        m_termOfKey.Insert(hash, id);
    }
    FoldInto(text.GetText(), m_folded);
    // Taken by index only now, since emplace_back above may have moved the terms. Nothing below
    // adds a term, so the reference holds to the end.
    Term& term = m_terms[id];
    // No members means a new term or one that Remove emptied. Either way its chain is empty, and
    // cut is judged from this record alone.
    if (term.members.empty()) {
        SetCut(id, MayBeCut(key, text));
        AddSpelling(id, m_folded);
    } else if (std::string_view(m_texts).substr(term.firstAt, term.firstLength) != m_folded) {
        bool known = false;
        for (uint32_t s = term.firstSpelling; s != kNone && !known; s = m_spellings[s].next)
            known = Text(m_spellings[s]) == m_folded;
        if (!known) {
            // Which record gave which spelling is not kept, so the term stays mixed until its last
            // record goes. The cut flag likewise only gains here.
            term.mixed = true;
            SetCut(id, term.cut || MayBeCut(key, text));
            AddSpelling(id, m_folded);
        }
    }
    std::vector<int32_t>& members = term.members;
    // Records come mostly in ascending order.
    if (members.empty() || members.back() < n)
        members.push_back(n);
    else if (const auto at = std::lower_bound(members.begin(), members.end(), n); *at != n)
        members.insert(at, n);
}

// A key or record that isn't filed is passed over. While other records remain, all spellings stay,
// as any of them may still be in use.
void TermWordTable::Remove(const std::string& key, int32_t n)
{
    const uint32_t id = FindTerm(key, HashSetKey(key));
    if (id == kNone)
        return;
    Term& term = m_terms[id];
    const auto at = std::lower_bound(term.members.begin(), term.members.end(), n);
    if (at == term.members.end() || *at != n)
        return;
    term.members.erase(at);
    if (!term.members.empty())
        return;
    // The key leaves the tree: the next record to bring it back starts it afresh.
    for (uint32_t s = term.firstSpelling; s != kNone; s = m_spellings[s].next) {
        // The entries in the buckets stay for now: Find skips them by this flag, and
        // DropDeadEntries takes them out later.
        m_spellings[s].live = false;
        ++m_deadSpellings;
    }
    term.firstSpelling = kNone;
    term.mixed = false;
    term.cut = false;
}

std::string_view TermWordTable::Suffix(const Entry& entry) const
{
    return Text(m_spellings[entry.spelling]).substr(entry.offset);
}

// The suffix must not be empty. "ab" goes to 0x6162 and "a" alone to 0x6100.
size_t TermWordTable::BucketOf(std::string_view suffix)
{
    const auto second = suffix.size() > 1 ? static_cast<uint8_t>(suffix[1]) : 0;
    return static_cast<size_t>(static_cast<uint8_t>(suffix[0])) << 8 | second;
}

// Only the tail past `sorted` is new. It is sorted by itself and merged in, which costs less than
// sorting the whole bucket again.
void TermWordTable::SortBucket(Bucket& bucket)
{
    if (bucket.sorted == bucket.entries.size())
        return;
    const auto bySuffix = [this](const Entry& a, const Entry& b) { return Suffix(a) < Suffix(b); };
    const auto middle = bucket.entries.begin() + static_cast<std::ptrdiff_t>(bucket.sorted);
    std::sort(middle, bucket.entries.end(), bySuffix);
    std::inplace_merge(bucket.entries.begin(), middle, bucket.entries.end(), bySuffix);
    bucket.sorted = bucket.entries.size();
}

// Runs only when more than half are dead: of 10 spellings, 5 dead ones wait and 6 start the sweep.
// The sorted part is swept apart from the tail because `sorted` must count just its survivors.
void TermWordTable::DropDeadEntries()
{
    if (m_deadSpellings * 2 <= m_spellings.size())
        return;
    // Dead spellings keep their text until the table is built again; their entries go, and
    // what is left keeps its order.
    for (Bucket& bucket : m_buckets) {
        const auto sortedEnd = bucket.entries.begin() + static_cast<std::ptrdiff_t>(bucket.sorted);
        const auto live = std::remove_if(bucket.entries.begin(), sortedEnd, [this](const Entry& e) {
            return !m_spellings[e.spelling].live;
        });
        bucket.entries.erase(live, sortedEnd);
        bucket.sorted = static_cast<size_t>(live - bucket.entries.begin());
        std::erase_if(bucket.entries,
                      [this](const Entry& e) { return !m_spellings[e.spelling].live; });
    }
    // Counts the spellings that died since the last sweep; the earlier ones remain in m_spellings
    // but have no entries.
    m_deadSpellings = 0;
}

// The cursor only moves forward, so entries added to a bucket it has passed wait for Find to sort
// them.
bool TermWordTable::SortSome(std::chrono::steady_clock::time_point deadline)
{
    for (; m_sortCursor < kBuckets; ++m_sortCursor) {
        SortBucket(m_buckets[m_sortCursor]);
        // The clock is read once in 64 buckets, so even a deadline already past lets the cursor
        // advance. Returning skips the loop's own step, hence the increment here.
        if (m_sortCursor % 64 == 63 && std::chrono::steady_clock::now() >= deadline) {
            ++m_sortCursor;
            return m_sortCursor == kBuckets;
        }
    }
    return true;
}

void TermWordTable::Find(std::string_view word, bool truncated, RecordSet& sure, RecordSet& maybe)
{
    DropDeadEntries();
    std::vector<uint32_t> terms;
    // A word of one byte begins the suffixes of every bucket of its first byte.
    const size_t first = BucketOf(word);
    // For "a" this runs from 0x6100 to 0x61FF; a longer word needs only its own bucket.
    const size_t last = word.size() > 1 ? first : first | 0xFF;
    for (size_t b = first; b <= last; ++b) {
        Bucket& bucket = m_buckets[b];
        SortBucket(bucket);
        // In sorted order the suffixes that begin with the word stand together, starting here, so
        // the first that doesn't ends the walk.
        auto at =
            std::lower_bound(bucket.entries.begin(), bucket.entries.end(), word,
                             [this](const Entry& e, std::string_view w) { return Suffix(e) < w; });
        for (; at != bucket.entries.end(); ++at) {
            const std::string_view suffix = Suffix(*at);
            if (!suffix.starts_with(word))
                break;
            const Spelling& spelling = m_spellings[at->spelling];
            if (!spelling.live)
                continue;
            // A whole word must end where the match ends: "fox" takes "fox den" but not "foxes".
            if (!truncated && suffix.size() > word.size() &&
                IsLetterOrDigitChar(suffix[word.size()]))
                continue;
            terms.push_back(spelling.term);
        }
    }
    // A term comes up once for each matching word start, so repeats go before its members are
    // copied.
    std::sort(terms.begin(), terms.end());
    terms.erase(std::unique(terms.begin(), terms.end()), terms.end());
    std::vector<int32_t> sureNumbers;
    std::vector<int32_t> maybeNumbers;
    for (const uint32_t id : terms) {
        const Term& term = m_terms[id];
        if (term.cut)
            continue; // below, with every cut term
        std::vector<int32_t>& into = term.mixed ? maybeNumbers : sureNumbers;
        into.insert(into.end(), term.members.begin(), term.members.end());
    }
    std::erase_if(m_cutTerms, [this](uint32_t id) { return !m_terms[id].cut; });
    for (const uint32_t id : m_cutTerms)
        maybeNumbers.insert(maybeNumbers.end(), m_terms[id].members.begin(),
                            m_terms[id].members.end());
    for (const auto& [n, count] : m_uncovered)
        maybeNumbers.push_back(n);
    // A record may land in both sets, through a plain term and a mixed one; it is not taken out of
    // maybe.
    FillSet(sureNumbers, sure);
    FillSet(maybeNumbers, maybe);
}

void TermWordTable::Reserve(size_t terms)
{
    m_termOfKey.Reserve(terms);
    m_terms.reserve(terms);
}

size_t TermWordTable::Bytes() const
{
    size_t bytes = m_terms.capacity() * sizeof(Term) + m_spellings.capacity() * sizeof(Spelling) +
                   m_texts.capacity() + m_buckets.capacity() * sizeof(Bucket) +
                   m_cutTerms.capacity() * sizeof(uint32_t) + m_uncovered.size() * 32 +
                   m_termOfKey.Bytes() + m_keys.capacity();
    // sizeof above covers the vector objects inside terms and buckets, not the memory they point
    // to, which is added here.
    for (const Term& term : m_terms)
        bytes += term.members.capacity() * sizeof(int32_t);
    for (const Bucket& bucket : m_buckets)
        bytes += bucket.entries.capacity() * sizeof(Entry);
    return bytes;
}

} // namespace qx
