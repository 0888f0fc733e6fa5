/*
 * Files records under the keys of their terms and, for indexes made with one, keeps an in-memory
 * word table in step with the stored sets. A field's text goes through the extractor, and each
 * term updates the set of its key; the same change reaches the table only if the build has already
 * read that record. A build runs from StartWordTable through FeedWordTable for the records in
 * ascending number to FinishWordTable, and only then does FindWordTerms answer. The cursor and the
 * tree's replacement count, both set at the start, decide whether the table may be used.
 */
#include "database/index/term_index.h"

#include <algorithm>

#include "database/index/record_set_tree.h"
#include "database/record.h"
#include "foundation/text/char_tables.h"

namespace qx {
namespace {

std::initializer_list<uint8_t> FieldsOf(TermIndexKind kind)
{
    switch (kind) {
    case TermIndexKind::Author:
        return kAuthorIndexFields;
    case TermIndexKind::Journal:
        return kJournalIndexFields;
    case TermIndexKind::Title:
        return kTitleIndexFields;
    case TermIndexKind::Keyword:
        break;
    }
    return kKeywordIndexFields;
}

TermExtractor ExtractorOf(TermIndexKind kind)
{
    switch (kind) {
    case TermIndexKind::Author:
        return ExtractAuthorTerm;
    case TermIndexKind::Journal:
    case TermIndexKind::Title:
        return ExtractWholeFieldTerm;
    case TermIndexKind::Keyword:
        break;
    }
    return ExtractKeywordTerm;
}

} // namespace

TermIndex::TermIndex(TermIndexKind kind, const TermKeyContext& context)
    : TermIndex(FieldsOf(kind), ExtractorOf(kind), context,
                kind == TermIndexKind::Author || kind == TermIndexKind::Keyword)
{
}

TermIndex::TermIndex(std::initializer_list<uint8_t> fields, TermExtractor extractor,
                     const TermKeyContext& context, bool wordTable)
    : FieldIndex(fields), m_extractor(extractor), m_context(context), m_wordTable(wordTable)
{
}

std::string TermIndex::TermKeyOf(const CStyledString& text) const
{
    std::string first;
    // The visitor cannot stop the walk, so later terms are visited and ignored. Empty keys are not
    // passed on, so an empty first means that none was found yet.
    ForEachTermKey(m_extractor, m_context, text, [&](const std::string& key, int) {
        if (first.empty())
            first = key;
    });
    return first;
}

namespace {

// The build's cursor once every record is in the table: every record number is below it.
constexpr int32_t kWordTableFinished = INT32_MAX;

// Counts bytes that fold to a letter or digit. Comparing the count of a field with that of its
// terms shows whether the terms left out any word text.
size_t LettersAndDigits(const std::string& text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return IsLetterOrDigitChar(static_cast<char>(FoldLetter(c)));
    }));
}

} // namespace

void TermIndex::AddFieldText(int32_t number, const CStyledString& field)
{
    ForEachTerm(m_extractor, m_context, field, m_buffers,
                [&](const std::string& key, const CStyledString& term, int) {
                    m_sets.Add(key, number, &term);
                });
    // A record at or above the cursor is left to FeedWordTable, which would otherwise add it
    // again. The walk above must be over by now, because AddWordTableText reuses m_buffers.
    if (TermWordTable* table = WordTableOf(number))
        AddWordTableText(*table, number, field);
}

void TermIndex::MakeTermKeys(const DBRecord& record, const TermKeyContext& context,
                             std::vector<TermKey>& keys) const
{
    keys.clear();
    // Local buffers rather than m_buffers, because several threads may be in here at once.
    TermBuffers buffers;
    for (const uint8_t field : GetFields()) {
        const CStyledString& text = record.GetField(field);
        if (text.IsEmpty())
            continue;
        ForEachTerm(m_extractor, context, text, buffers,
                    [&](const std::string& key, const CStyledString& term, int) {
                        keys.push_back({key, term});
                    });
    }
}

void TermIndex::AddRecordTerms(const DBRecord& record, const std::vector<TermKey>& keys)
{
    const int32_t number = record.GetRecordNumber();
    for (const TermKey& term : keys)
        m_sets.Add(term.key, number, &term.term);
    // The table gets its terms from the field text, not from the keys, because its coverage test
    // compares each field with its own terms. The record must therefore still read as it did when
    // the keys were made.
    if (TermWordTable* table = WordTableOf(number))
        for (const uint8_t field : GetFields()) {
            const CStyledString& text = record.GetField(field);
            if (!text.IsEmpty())
                AddWordTableText(*table, number, text);
        }
}

void TermIndex::AddWordTableText(TermWordTable& table, int32_t number, const CStyledString& field)
{
    size_t inTerms = 0;
    ForEachTerm(m_extractor, m_context, field, m_buffers,
                [&](const std::string& key, const CStyledString& term, int) {
                    table.Add(key, term, number);
                    inTerms += LettersAndDigits(term.GetText());
                });
    // Text is left out when an item has an empty key or is cut at kMaxTermLength: a keyword of 300
    // letters gives a term of 255, and 255 < 300 marks the record as uncovered.
    if (inTerms < LettersAndDigits(field.GetText()))
        table.AddUncovered(number);
}

// The field must be passed as it read when it was added, since its keys are worked out afresh from
// the text.
void TermIndex::RemoveFieldText(int32_t number, const CStyledString& field)
{
    TermWordTable* const table = WordTableOf(number);
    ForEachTermKey(m_extractor, m_context, field, [&](const std::string& key, int) {
        m_sets.Remove(key, number);
        if (table)
            table->Remove(key, number);
    });
    if (!table)
        return;
    // The same test as in AddWordTableText, so that a mark is taken back exactly when that text
    // had set one. Change the two together.
    size_t inTerms = 0;
    ForEachTerm(m_extractor, m_context, field, m_buffers,
                [&](const std::string&, const CStyledString& term, int) {
                    inTerms += LettersAndDigits(term.GetText());
                });
    if (inTerms < LettersAndDigits(field.GetText()))
        table->RemoveUncovered(number);
}

void TermIndex::DiscardPending()
{
    m_words.reset();
    CachedSetTree::DiscardPending();
}

TermWordTable* TermIndex::WordTableOf(int32_t number)
{
    DropStaleWordTable();
    // After record 7 is fed the cursor is 8: a change to 7 goes to the table, one to 8 waits for
    // the build. The finished cursor lets the changes of other records through as well.
    return m_words && number < m_wordsCursor ? m_words.get() : nullptr;
}

void TermIndex::DropStaleWordTable()
{
    if (m_words && m_wordsReplacements != m_tree.HeaderReplacements())
        m_words.reset();
}

bool TermIndex::StartWordTable()
{
    if (!m_wordTable)
        return false;
    DropStaleWordTable();
    if (!m_words) {
        m_words = std::make_unique<TermWordTable>();
        // Room for the terms the tree holds and a few more.
        m_words->Reserve(m_tree.ObjectCount() + m_tree.ObjectCount() / 8);
        // A cursor left by an earlier table must not carry over: kWordTableFinished would make the
        // new, empty table pass for a complete one.
        m_wordsCursor = 0;
        m_wordsReplacements = m_tree.HeaderReplacements();
    }
    return true;
}

bool TermIndex::WordTableBuilding() const
{
    // Being const, this cannot drop a stale table, so it compares the counts itself and reports no
    // build.
    return m_words && m_wordsCursor != kWordTableFinished &&
           m_wordsReplacements == m_tree.HeaderReplacements();
}

void TermIndex::FeedWordTable(const DBRecord& record)
{
    const int32_t number = record.GetRecordNumber();
    if (!WordTableBuilding() || number < m_wordsCursor)
        return;
    for (const uint8_t field : GetFields()) {
        const CStyledString& text = record.GetField(field);
        if (!text.IsEmpty())
            AddWordTableText(*m_words, number, text);
    }
    // Numbers skipped on the way count as read. After records 5 and 9 the cursor is 10, and a
    // record filed later as 7 enters the table through WordTableOf.
    m_wordsCursor = number + 1;
}

bool TermIndex::FinishWordTable(std::chrono::steady_clock::time_point deadline)
{
    // False also when no build is under way, so a caller that repeats the call until it succeeds
    // should check WordTableBuilding too.
    if (!WordTableBuilding() || !m_words->SortSome(deadline))
        return false;
    m_wordsCursor = kWordTableFinished;
    return true;
}

bool TermIndex::WordTableReady()
{
    DropStaleWordTable();
    return m_words && m_wordsCursor == kWordTableFinished;
}

bool TermIndex::FindWordTerms(std::string_view word, bool truncated, RecordSet& sure,
                              RecordSet& maybe)
{
    if (!WordTableReady() || word.empty() ||
        !std::all_of(word.begin(), word.end(), IsLetterOrDigitChar))
        return false;
    // Both lists are tested, whichever extractor the index uses. The test is for a part of a stop
    // word, not for equality: with "and" in a list, "and", "an" and "nd" are all turned down.
    for (const StopWordList* stops : {&m_context.authorStopWords, &m_context.genericStopWords})
        for (const std::string& stop : stops->Words()) {
            // The word arrives folded, so the stop word is folded in a copy before the two are
            // compared.
            std::string folded(stop);
            for (char& c : folded)
                c = static_cast<char>(FoldLetter(c));
            if (folded.find(word) != std::string::npos)
                return false;
        }
    m_words->Find(word, truncated, sure, maybe);
    return true;
}

} // namespace qx
