/*
 * Collects the terms that records give for the chosen fields and stores them in a temporary tree,
 * each sort key leading to a set of record numbers. A record loop passes each record to
 * AddRecordTerms, which picks the cutting and keying rule by field number and hands the results to
 * AddTerm. AddTerm gathers sets in memory, and Flush moves them into the tree in batches. Field
 * codes must be set before records are added, since they decide which fields are read. Counting
 * and reading rows flush first, so they see the held terms too.
 */
#include "output/subject/subject_index.h"

#include <cstdio>

#include "database/db_database.h"
#include "database/db_document.h"
#include "database/fields/call_number_key.h"
#include "database/fields/date_value.h"
#include "database/fields/workform_list.h"
#include "database/index/key_text.h"
#include "database/index/term_extractors.h"
#include "database/record.h"
#include "database/record_loop.h"
#include "foundation/file_header.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "resources/strings_database_document.h"

namespace qx {

namespace {

// Bits of the subject field set: 1 the workform name, 2 to 46 the fields 1 to 45.
constexpr int kWorkformNameBit = 1;
constexpr int kLastSubjectBit = 46;
// Call-number keys are cut to this many characters; their terms to kMaxTermLength.
constexpr size_t kMaxCallNumberTermKey = 79;

bool IsAuthorField(int field)
{
    return field == 1 || field == 7 || field == 16 || field == 30;
}

bool IsDateField(int field)
{
    return field == 12 || field == 20 || field == 21;
}

constexpr int kKeywordsField = 45;
constexpr int kCallNumberField = 44;

// Padding with zeros to eight digits makes text order agree with number order: 255 gives 000000FF,
// which sorts before 00000100 for 256. The ninth char holds the terminating zero.
std::string HexDword(uint32_t value)
{
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", value);
    return digits;
}

// Keeps references to the index and the options, so both must outlive the run.
class SubjectIndexLoop : public RecordLoop {
public:
    SubjectIndexLoop(SubjectIndex& index, const RecordSet& records,
                     const SubjectFieldOptions& options)
        : RecordLoop(index.GetDatabase(), records, IDS_BUILDING_SUBJECT_TERMS), m_index(index),
          m_options(options)
    {
    }
    bool ProcessRecord(DBRecord& record) override
    {
        m_index.AddRecordTerms(record, m_options.eachAuthorSeparately != 0,
                               m_options.splitOtherFields != 0);
        return true;
    }

private:
    SubjectIndex& m_index;
    const SubjectFieldOptions& m_options;
};

} // namespace

std::string MakeSubjectFieldCodes(const FieldSet& fields)
{
    std::string codes;
    for (int bit = kWorkformNameBit; bit <= kLastSubjectBit; ++bit) {
        // Bits 1, 2 and 46 give the bytes 252, 1 and 45. The code is stored in a plain char, so
        // readers must go back through uint8_t.
        if (fields.Contains(bit))
            codes += static_cast<char>(bit == kWorkformNameBit ? kWorkformNameCode : bit - 1);
    }
    return codes;
}

std::string MakeDateTermKey(std::string_view fieldText)
{
    const DateValue date(fieldText);
    // A zero start year means no usable date. The empty key tells AddFieldTerms to key the text
    // itself.
    if (date.start.year == 0)
        return {};
    std::string key = HexDword(PackDateKey(date.start));
    // A single date has an 8-character key and a range a 16-character one, so the two stay
    // separate terms even when they start on the same day.
    if (date.range)
        key += HexDword(PackDateKey(date.end));
    return key;
}

SubjectIndex::IndexFile::IndexFile() : BTPagedFile(kTermListFileKind, 1) {}

void SubjectIndex::IndexFile::SerializeHeader(CArchive& ar)
{
    // The tree's header follows the base header. Reading and writing both use this order.
    BTPagedFile::SerializeHeader(ar);
    tree.Serialize(ar);
}

void SubjectIndex::IndexFile::InitHeader()
{
    // The tree is tied to this file before the base class deals with the header, because the
    // tree's own header is part of it.
    tree.Attach(this);
    BTPagedFile::InitHeader();
}

void SubjectIndex::IndexFile::ReadHeader()
{
    tree.Attach(this);
    BTPagedFile::ReadHeader();
}

SubjectIndex::SubjectIndex(DBDatabase& database) : m_database(database)
{
    CreateTemporaryPagedFile(m_file);
}

SubjectIndex::~SubjectIndex()
{
    // The tree lets go of its pages first; nothing of a file about to be deleted is written.
    m_file.tree.Attach(nullptr);
    // Terms still held in memory are dropped with the index and not flushed.
    RemoveTemporaryPagedFile(m_file);
}

void SubjectIndex::AddTerm(int32_t record, const std::string& key, const CStyledString& term)
{
    if (key.empty())
        return;
    auto held = m_held.find(key);
    if (held == m_held.end()) {
        // Flush empties the map, which makes the iterator found above useless; it is set again by
        // the emplace below. With 4096 terms held, the next new key causes the flush.
        if (m_held.size() >= kMaxHeldTerms)
            Flush();
        RecordSet set;
        // A key flushed earlier comes back with its records and its name. Only a key that the tree
        // does not know takes its name from this term.
        if (!m_file.tree.ReadObject(set, key))
            set.SetName(term);
        held = m_held.emplace(key, std::move(set)).first;
    }
    held->second.Add(record);
}

void SubjectIndex::Flush()
{
    // Each held set already contains what the tree had for its key, because AddTerm read it first,
    // so storing it loses no earlier records.
    for (auto& [key, set] : m_held)
        m_file.tree.StoreObject(set, key);
    m_held.clear();
}

void SubjectIndex::AddRecordTerms(const DBRecord& record, bool eachAuthorSeparately,
                                  bool splitOtherFields)
{
    const TermKeyContext context{m_database.GetLanguageSort(), m_database.GetAuthorStopList(),
                                 m_database.GetGenericStopList()};
    const int32_t number = record.GetRecordNumber();
    for (const char c : m_fieldCodes) {
        // Where char is signed, code 252 would read as -4 and match neither branch without this
        // cast.
        const auto code = static_cast<uint8_t>(c);
        if (code == kWorkformNameCode) {
            const char* name = m_database.GetWorkforms().GetName(record.GetWorkform());
            // Field 0 with both choices off falls through to the last branch of AddFieldTerms, so
            // the name becomes one whole term. A null name turns into empty text and adds nothing.
            AddFieldTerms(context, 0, CStyledString(name ? name : ""), number, false, false);
        } else if (code >= 1 && code <= 45) {
            AddFieldTerms(context, code, record.GetField(code), number, eachAuthorSeparately,
                          splitOtherFields);
        }
    }
}

void SubjectIndex::AddFieldTerms(const TermKeyContext& context, int field,
                                 const CStyledString& text, int32_t record,
                                 bool eachAuthorSeparately, bool splitOtherFields)
{
    if (text.IsEmpty())
        return;
    char key[kKeyBufferSize];
    CStyledString term;
    // Every term of the extractor, in field order.
    const auto addEach = [&](TermExtractor extract) {
        for (int at = 0; at < text.GetLength();) {
            const int next = extract(context, text, at, key, &term);
            AddTerm(record, key, term);
            // An extractor that does not move forward ends the loop, which would otherwise run
            // forever. Its term has been added by then, unless the key was empty.
            if (next <= at)
                break;
            at = next;
        }
    };
    const auto addWhole = [&] { addEach(&ExtractWholeFieldTerm); };

    if (IsAuthorField(field)) {
        addEach(eachAuthorSeparately ? &ExtractAuthorTerm : &ExtractWholeFieldTerm);
    } else if (field == kKeywordsField) {
        addEach(&ExtractKeywordTerm);
    } else if (IsDateField(field)) {
        // Dates are keyed by value but listed under the field's full text. Text without a year is
        // keyed like an ordinary whole field.
        const std::string dateKey = MakeDateTermKey(text.GetText());
        if (dateKey.empty())
            addWhole();
        else
            AddTerm(record, dateKey, text);
    } else if (field == kCallNumberField) {
        if (splitOtherFields) {
            const std::string& all = text.GetText();
            for (size_t at = 0; at < all.size();) {
                // The bounds count from `at`, not from the start of the field. With `at` 4 and a
                // piece from 1 to 6, the part starts at 5 and the search goes on at 10.
                const TextSpan piece = FindTermBounds(std::string_view(all).substr(at));
                if (piece.Length() == 0)
                    break;
                const CStyledString part =
                    text.Mid(static_cast<int>(at + piece.begin), static_cast<int>(piece.Length()));
                // Split pieces get the ordinary text key, not the call-number key of the unsplit
                // branch below.
                ExtractWholeFieldTerm(context, part, 0, key, &term);
                AddTerm(record, key, term);
                at += piece.end;
            }
        } else {
            std::string callKey = MakeCallNumberKey(text.GetText());
            // Call numbers whose keys agree in the first 79 characters fall under one term.
            if (callKey.size() > kMaxCallNumberTermKey)
                callKey.resize(kMaxCallNumberTermKey);
            AddTerm(record, callKey, text.Left(kMaxTermLength));
        }
    } else if (splitOtherFields) {
        addEach(&ExtractKeywordTerm);
    } else {
        addWhole();
    }
}

int32_t SubjectIndex::GetTermCount()
{
    // Held keys may be new or already in the tree, so the two counts cannot simply be added;
    // flushing first gives the true number.
    Flush();
    return static_cast<int32_t>(m_file.tree.ObjectCount());
}

bool SubjectIndex::ReadRow(int32_t row, RecordSet& set)
{
    if (row < 0 || row >= GetTermCount())
        return false;
    BTreeCursor cursor(&GetTree());
    return cursor.MoveToIndex(static_cast<uint32_t>(row)) && cursor.ReadObject(set);
}

std::unique_ptr<SubjectIndex> BuildSubjectIndex(DBDatabase& database, const RecordSet& records,
                                                const SubjectFieldOptions& options)
{
    auto index = std::make_unique<SubjectIndex>(database);
    // The loop takes its fields from these codes; without them it would add no terms.
    index->SetFieldCodes(MakeSubjectFieldCodes(options.fields));
    SubjectIndexLoop loop(*index, records, options);
    if (!loop.Run())
        return nullptr;
    // The last batch is still in memory when the loop ends.
    index->Flush();
    return index;
}

std::unique_ptr<SubjectIndex> BuildSubjectIndex(DBDocument& document, const RecordSet& records,
                                                const SubjectFieldOptions& options)
{
    return BuildSubjectIndex(document.GetDatabase(), records, options);
}

} // namespace qx
