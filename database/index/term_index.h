// TermIndex: the author, journal, title and keyword indexes. Each term of a listed field is
// kept under its term key (term_extractors.h) with the set of records that carry it; the set's
// name is the styled term as the record most recently added to it wrote it, which the Terms
// list shows.
//
// The index owns its tree; the database attaches it to its key file and stores its header with
// the database header. The context's collation and stop lists are referenced: they must outlive
// the index, and a change of them calls for a rebuild of the key file.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/index/field_index.h"
#include "database/index/record_set_cache.h"
#include "database/index/record_set_tree.h"
#include "database/index/stored_set_union.h"
#include "database/index/term_extractors.h"
#include "database/index/term_word_table.h"
#include "database/record_set.h"
#include "database/storage/text_key_tree.h"

namespace qx {

// What ForEachTerm makes of each term; a caller that keeps one lets its storage serve field
// after field.
struct TermBuffers {
    std::string key;
    CStyledString term;
};

enum class TermIndexKind { Author, Journal, Title, Keyword };

// One term of a record as the index files it: its key and the styled term that names its set.
struct TermKey {
    std::string key;
    CStyledString term;
};

class TermIndex : public FieldIndex, public CachedSetTree {
public:
    // The field list and extractor of the kind: authors (1, 7, 16, 30; each author), journals
    // (10; the whole field), titles (4, 9, 11, 32; the whole field), keywords (45; each keyword).
    TermIndex(TermIndexKind kind, const TermKeyContext& context);
    // Any field list and extractor; `wordTable`: FindWordTerms answers.
    TermIndex(std::initializer_list<uint8_t> fields, TermExtractor extractor,
              const TermKeyContext& context, bool wordTable = false);

    const TermKeyContext& Context() const { return m_context; }

    // The set of a term key, named with its display text; an empty unnamed set when absent.
    void LookupRecordSet(const std::string& key, RecordSet& result) { result = m_sets.Read(key); }
    // The key of the first term of text (plain text in one run), empty when it has none.
    std::string TermKeyOf(const CStyledString& text) const;

    // The terms AddRecord files the record under, in its order. Reads only what the index was
    // made with (its fields, extractor and context), so any thread may call it while the
    // context stays unchanged.
    void MakeTermKeys(const DBRecord& record, std::vector<TermKey>& keys) const
    {
        MakeTermKeys(record, m_context, keys);
    }
    // The same keyed with `context` (a copy of the index's own).
    void MakeTermKeys(const DBRecord& record, const TermKeyContext& context,
                      std::vector<TermKey>& keys) const;
    // AddRecord with the terms MakeTermKeys made of the record.
    void AddRecordTerms(const DBRecord& record, const std::vector<TermKey>& keys);

    // Unites into `result` the set of every term whose key (under the context's collation)
    // shows that the term's first word, folded, is `word` (`truncated`: begins with `word`),
    // and whose name (the term as one of its records wrote it) `takes` accepts; `takes` is
    // called on worker threads too. `word` is folded and holds only A-Z and 0-9; any other word
    // adds nothing, and so do keys of the System Specific and "none" languages. At most
    // `keyLimit` keys are visited: the terms past them are left out. Without a limit, keys that
    // lie in `workerLeaves` leaves or more are read on worker threads from copies of the
    // leaves (stored_set_range.h), with the same answer.
    void AddFirstWordTerms(std::string_view word, bool truncated,
                           const StoredSetUnion::NameTest& takes, RecordSet& result,
                           uint32_t keyLimit = UINT32_MAX, size_t workerLeaves = SIZE_MAX);

    // Unites into `result` the set of every term whose key begins with the bytes `prefix`
    // (keys as MakeTermKey builds them: a prefix of level-1 weights finds a term whatever its
    // accents). An empty prefix adds nothing.
    void AddTermsWithKeyPrefix(const std::string& prefix, RecordSet& result);

    // --- The word table (term_word_table.h) of an index made with one: the terms' words in
    // memory, built from the records a slice at a time (the builder walks the records in
    // ascending number and feeds each; see word_table_build.h), never on a search's behalf.
    // While it is built, a change to a record below the build's cursor reaches the table at
    // once and a record at or above it is read when the build gets there, in its state then;
    // so the finished table holds every record as it stands. Pending changes discarded or the
    // tree replaced (a reopen, a key file rebuild, a restore) drop the table.
    //
    // Starts a build unless the table is built or being built; false for an index without one.
    bool StartWordTable();
    // Whether a build is under way, and the lowest record number it has not read yet.
    bool WordTableBuilding() const;
    int32_t WordTableCursor() const { return m_wordsCursor; }
    // Adds the listed fields of `record` (numbered at or above the cursor) and moves the
    // cursor past it; `record` may hold only those fields.
    void FeedWordTable(const DBRecord& record);
    // Every record has been fed: sorts the table's word starts until `deadline`, and once all
    // are sorted the table answers from then on (true).
    bool FinishWordTable(std::chrono::steady_clock::time_point deadline);
    // Whether the table is finished and current.
    bool WordTableReady();
    // Gives the table up, finished or not.
    void DropWordTable() { m_words.reset(); }
    // Unites into `sure` the records whose listed fields, folded, surely hold a word that is
    // `word` (`truncated`: that begins with it), and into `maybe` those that may, from the
    // finished table. `word` is folded. False, with nothing added, when the table cannot
    // answer: it is not finished (or the index keeps none: titles and journals have a term a
    // record, which the word index and record tests serve at less memory), the word is empty,
    // holds a byte that is neither letter nor digit, or occurs in a word of a stop list (a
    // term's first word may be left out of its key, and a stop word alone makes no term).
    bool FindWordTerms(std::string_view word, bool truncated, RecordSet& sure, RecordSet& maybe);
    // The bytes of the word table, finished or not; 0 without one.
    size_t WordTableBytes() const { return m_words ? m_words->Bytes() : 0; }
    // Pending sets are forgotten, and with them the word table, which has their changes.
    void DiscardPending();

protected:
    // Each term with a non-empty key: the record is added to its set, and when it was not a
    // member yet, the set takes the term (when not empty) as its name.
    void AddFieldText(int32_t number, const CStyledString& field) override;
    // Each term with a non-empty key: the record leaves its set; the key goes with the last.
    void RemoveFieldText(int32_t number, const CStyledString& field) override;

private:
    // The word table's part of adding a field's text.
    void AddWordTableText(TermWordTable& table, int32_t number, const CStyledString& field);
    // The table when it is current and holds record `number` (below the cursor), else null.
    TermWordTable* WordTableOf(int32_t number);
    // Drops a table whose tree has been replaced since the build started.
    void DropStaleWordTable();

    TermExtractor m_extractor;
    TermKeyContext m_context;
    TermBuffers m_buffers; // AddFieldText's
    bool m_wordTable;
    std::unique_ptr<TermWordTable> m_words;
    int32_t m_wordsCursor = 0;        // the build's; kWordTableFinished once built
    uint64_t m_wordsReplacements = 0; // the tree's HeaderReplacements when the build started
};

namespace detail {

template <typename Visit>
void VisitTerms(TermExtractor extractor, const TermKeyContext& context, const CStyledString& field,
                std::string& keyText, CStyledString* term, Visit&& visit)
{
    const int length = field.GetLength();
    int position = 0;
    char key[kKeyBufferSize];
    while (position < length) {
        const int next = extractor(context, field, position, key, term);
        key[kKeyBufferSize - 1] = '\0'; // an extractor never fills it; a key never runs past it
        if (key[0] != '\0') {
            keyText.assign(key);
            visit(std::as_const(keyText), next);
        }
        // An extractor that does not move on would loop for ever.
        if (next <= position)
            break;
        position = next;
    }
}

} // namespace detail

// Calls visit(key, term, end) for every term of field with a non-empty key, in order; end is
// the position after the term. Stops at the end of the text, and when the extractor does not
// move on.
// visit(const std::string& key, const CStyledString& term, int end); the key and term
// are valid during the call only (they live in `buffers`).
template <typename Visit>
void ForEachTerm(TermExtractor extractor, const TermKeyContext& context, const CStyledString& field,
                 TermBuffers& buffers, Visit&& visit)
{
    detail::VisitTerms(
        extractor, context, field, buffers.key, &buffers.term,
        [&](const std::string& key, int end) { visit(key, std::as_const(buffers.term), end); });
}

// As ForEachTerm for callers that need only the keys: visit(const std::string& key, int end).
// No styled term is made.
template <typename Visit>
void ForEachTermKey(TermExtractor extractor, const TermKeyContext& context,
                    const CStyledString& field, Visit&& visit)
{
    std::string key;
    detail::VisitTerms(extractor, context, field, key, nullptr, visit);
}

} // namespace qx
