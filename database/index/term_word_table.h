// TermWordTable: the words of one term index's terms, in memory, so that a word or word-prefix
// search of the index's fields reads the records of the terms holding the word instead of
// testing records one by one.
//
// Each term (key) keeps its records and every spelling records gave it, folded
// (LetterFoldTable); a word starts at a letter or digit that begins the spelling or follows
// any other byte, as the word match reads field text. A term with two spellings that fold
// differently (a key passes over some characters the word match reads as letters, and over a
// leading stop word) is mixed: its records may hold either, so a match through it is only a
// candidate. A term that may have been cut (its text as long as a term gets, or its key near
// the longest a key holds) puts its records among the candidates of every search: its text
// past the cut is unknown.
//
// The owner feeds it every record's terms when it builds it, then every add and removal of
// its tree, and drops it whenever the tree is replaced or its pending changes are discarded.
// Single-threaded.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/index/hash_slots.h"
#include "database/record_set.h"

namespace qx {

class CStyledString;

class TermWordTable {
public:
    // As the index's own add and removal of record n under key; `term` is the record's text
    // of the term.
    void Add(const std::string& key, const CStyledString& term, int32_t n);
    void Remove(const std::string& key, int32_t n);

    // Field text of record n with letters or digits outside its terms (a list item whose key
    // is empty, such as a stop word alone): the record is a candidate of every search while
    // it has such text (counted: each Remove takes one back).
    void AddUncovered(int32_t n) { ++m_uncovered[n]; }
    void RemoveUncovered(int32_t n);

    // Unites into `sure` the records of the terms with a word that is `word` (`truncated`: that
    // begins with it), into `maybe` those that may have such a word (mixed or cut terms; every
    // cut term whatever its words). `word` is folded, not empty, and made of letters and digits
    // only.
    void Find(std::string_view word, bool truncated, RecordSet& sure, RecordSet& maybe);

    // Sorts the word starts added since they were last sorted, a group of them at a time, until
    // `deadline`; true once every group is sorted. Find sorts the groups it reads itself: this
    // spares the first searches that work.
    bool SortSome(std::chrono::steady_clock::time_point deadline);

    // Room for about `terms` terms, so that the table seldom grows in one step by much: a
    // grown hash map relinks every term at once.
    void Reserve(size_t terms);

    // The bytes the table holds, counted at capacity (an estimate for the hash map).
    size_t Bytes() const;

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Term {
        std::vector<int32_t> members; // ascending
        uint32_t keyAt = 0;           // in m_keys
        uint32_t keyLength = 0;
        uint32_t firstSpelling = kNone;
        // The first spelling's text, kept here so that a record spelling the term as before
        // is told without a visit to the spellings.
        uint32_t firstAt = 0;
        uint32_t firstLength = 0;
        bool mixed = false;
        bool cut = false;
    };
    struct Spelling {
        uint32_t at; // in m_texts
        uint32_t length;
        uint32_t term;
        uint32_t next; // the term's next spelling, or kNone
        bool live;
    };
    // A word start: the spelling's text from `offset` on.
    struct Entry {
        uint32_t spelling;
        uint32_t offset;
    };

    // Word starts grouped by their first two bytes (a word of one byte: the first and 0), each
    // group sorted by suffix up to `sorted`, so that a search sorts only the groups it reads.
    struct Bucket {
        std::vector<Entry> entries;
        size_t sorted = 0;
    };
    static constexpr size_t kBuckets = 1 << 16;
    static size_t BucketOf(std::string_view suffix);

    void AddSpelling(uint32_t term, std::string_view folded);
    void SetCut(uint32_t term, bool cut);
    std::string_view Text(const Spelling& spelling) const;
    std::string_view KeyOf(const Term& term) const;
    // The term filed under key, or kNone.
    uint32_t FindTerm(const std::string& key, uint32_t hash) const;
    std::string_view Suffix(const Entry& entry) const;
    // Sorts the bucket's entries added since it was last sorted into the rest.
    void SortBucket(Bucket& bucket);
    // Drops the entries of dead spellings once they are half of all.
    void DropDeadEntries();

    // Terms by the hash of their key; the keys' bytes one after another in m_keys. A term is
    // never taken out: one whose last record went stays, empty, for the next to bring it back.
    HashSlots<uint32_t> m_termOfKey;
    std::string m_keys;
    std::vector<Term> m_terms;
    std::vector<Spelling> m_spellings;
    std::string m_texts;
    std::vector<Bucket> m_buckets = std::vector<Bucket>(kBuckets);
    size_t m_sortCursor = 0; // SortSome's next bucket
    size_t m_deadSpellings = 0;
    std::vector<uint32_t> m_cutTerms; // may hold terms no longer cut
    std::unordered_map<int32_t, uint32_t> m_uncovered;
    std::string m_folded; // Add's
};

} // namespace qx
