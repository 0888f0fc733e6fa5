// The term index of a subject bibliography: the subject fields the user chose, the terms each
// record gives for them, and a temporary term tree (in a paged file of its own) that maps each
// term's sort key to the records having it.
//
// A term's object is a RecordSet named with the term's styled text; the first record that adds
// a key names it, so two records whose terms differ only in what the key ignores are listed
// under the text of the record visited first (records are visited in ascending number). The
// terms in key order are the index's rows: row 0 has the smallest key.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "database/record_set.h"
#include "database/storage/paged_file.h"
#include "database/storage/temporary_paged_file.h"
#include "database/storage/text_key_tree.h"
#include "foundation/field_set.h"
#include "resources/strings_database_document.h"

namespace qx {

class CStyledString;
class DBDatabase;
class DBDocument;
class DBRecord;
struct TermKeyContext;

// The chosen subject fields, one bit above the usual field numbering: bit 1 is the record's
// workform name and bit f + 1 is field f (fields 1 to 45 in bits 2 to 46). Lives for one command.
struct SubjectFieldOptions {
    FieldSet fields;
    int32_t eachAuthorSeparately = 1; // author fields give one term per author
    int32_t splitOtherFields = 0;     // other fields give one term per "/", CR or LF item
};

// The field code of the workform name in a field code string.
inline constexpr uint8_t kWorkformNameCode = 252;
// "Building Subject Term List..."

// The field codes of the set bits in ascending order: 252 for bit 1, else the field number
// (bit - 1). Bit 0 and the bits above 46 name no subject field and are ignored.
std::string MakeSubjectFieldCodes(const FieldSet& fields);

// The key of a date field's term: the start date as eight upper-case hexadecimal digits of
// PackDateKey, followed, for a range, by eight more of the end date; empty when the text has
// no year (the caller then keys the whole field as text).
std::string MakeDateTermKey(std::string_view fieldText);

class SubjectIndex {
public:
    // Creates the temporary file (a new name in the temporary folder, mode 0600) and the empty
    // tree; CFileException (cause, system error, file name) when it cannot be opened.
    explicit SubjectIndex(DBDatabase& database);
    // Closes the file unwritten and deletes it.
    ~SubjectIndex();
    SubjectIndex(const SubjectIndex&) = delete;
    SubjectIndex& operator=(const SubjectIndex&) = delete;

    void SetFieldCodes(std::string codes) { m_fieldCodes = std::move(codes); }
    const std::string& GetFieldCodes() const { return m_fieldCodes; }

    // Adds the record to the term under `key` (an empty key adds nothing); a new term is named
    // `term` (text and runs). Terms being added are held in memory, at most kMaxHeldTerms of
    // them, and written to the tree together: a term that many records share is read and
    // written once per batch instead of once per record.
    void AddTerm(int32_t record, const std::string& key, const CStyledString& term);
    // Adds every term the record gives for the field codes (see subject_index.cpp for the
    // rules of each field).
    void AddRecordTerms(const DBRecord& record, bool eachAuthorSeparately, bool splitOtherFields);
    // Writes the held terms into the tree. The reads below do it first.
    void Flush();
    static constexpr size_t kMaxHeldTerms = 4096;

    // The number of terms (rows).
    int32_t GetTermCount();
    // The record set of row `row`; false when there is no such row.
    bool ReadRow(int32_t row, RecordSet& set);

    TextKeyTree& GetTree()
    {
        Flush();
        return m_file.tree;
    }
    const std::filesystem::path& GetFilePath() const { return m_file.GetPath(); }
    DBDatabase& GetDatabase() const { return m_database; }

private:
    // The paged file whose header holds the tree's header.
    class IndexFile : public BTPagedFile {
    public:
        IndexFile();
        void SerializeHeader(CArchive& ar) override;
        void InitHeader() override;
        void ReadHeader() override;
        TextKeyTree tree;
    };

    void AddFieldTerms(const TermKeyContext& context, int field, const CStyledString& text,
                       int32_t record, bool eachAuthorSeparately, bool splitOtherFields);

    std::string m_fieldCodes;
    DBDatabase& m_database;
    IndexFile m_file;
    std::map<std::string, RecordSet> m_held;
};

// Builds the index of `options` over the records of `records` under a progress window titled
// IDS_BUILDING_SUBJECT_TERMS. Null when the build was stopped or failed (reported); the index
// and its file are gone then. A file that cannot be made raises CFileException.
std::unique_ptr<SubjectIndex> BuildSubjectIndex(DBDatabase& database, const RecordSet& records,
                                                const SubjectFieldOptions& options);
// The same over the database of a document: the windows' door.
std::unique_ptr<SubjectIndex> BuildSubjectIndex(DBDocument& document, const RecordSet& records,
                                                const SubjectFieldOptions& options);

} // namespace qx
