// DatabaseHeaderReader: reads the data file (.qdt) of a database of any version from 769 up,
// without its key file and without ever writing, for Rebuild Database and the conversion of
// databases of earlier versions. It walks the same header layouts as DBDatabase
// (db_header.h) but keeps only what lives in the data file and the settings a new database
// needs: everything the header says about the key file is read and dropped.
//
// Use: SetPath, OpenFile for reading (modes that would create or write are refused: false,
// accessDenied), then read the members and walk the record and group trees with cursors
// (record salvage: chunked_object_tree.h). Kept from the file:
//   - title and comment (CQFile);
//   - record, group and named-object trees, bound to this file;
//   - stop lists (STR# 1000, 1001), collation (LSRT 0), duplicate options (DUPE 0, or the
//     header of versions 1025 to 1029) and the duplicate tree header (from 1025);
//   - sort definitions: those the header of versions 769 to 1029 serialises (0, 1, 2, ...),
//     then SORT 0 when the file has it; the others stay as constructed;
//   - starting record ID and increment (from the header's numbering fields).
//
// Failures: bad magic or reserved words raise the badSchema archive exception naming the file;
// another kind or a version above 0x7FFF the endOfFile one naming the file; a header that runs
// past its 1024-byte area, announces more than 54 sort indexes (1029, or in SORT 0) or holds a
// tree header that cannot be, CDatabaseDamageException or badIndex naming the file. A named
// object that is present but does not load is damage too (nothing is half-taken). Damaged trees
// are left to the caller's record salvage. A journal beside the file (a process died while
// writing it, journal_rollback.h) is not applied here: the reader never writes, so the caller
// rolls it back first (RollBackJournal) when it may write. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "database/collation/language_sort.h"
#include "database/database_defaults.h"
#include "database/db_header.h"
#include "database/index/duplicate_index.h"
#include "database/index/sorted_record_list.h"
#include "database/storage/named_object_tree.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/paged_file.h"
#include "database/storage/text_key_tree.h"
#include "foundation/text/stop_word_list.h"

namespace qx {

// The highest version the reader accepts; anything newer is not a database it can read.
inline constexpr uint16_t kHeaderReaderMaxVersion = 0x7FFF;
// The sort definition that holds the "Custom Sort" setting until a file replaces it.
inline constexpr unsigned kCustomSortDefinition = 7;

class DatabaseHeaderReader : public BTPagedFile {
public:
    // Closed; stop lists empty, collation without a language, the duplicate options of
    // `defaults`, sort definition 7 its custom sort (not maintained), starting record ID and
    // increment its numbering.
    explicit DatabaseHeaderReader(DatabaseDefaults defaults = DatabaseDefaults::FromSettings());
    // Closes without writing.
    ~DatabaseHeaderReader() override;
    DatabaseHeaderReader(const DatabaseHeaderReader&) = delete;
    DatabaseHeaderReader& operator=(const DatabaseHeaderReader&) = delete;

    // Opens for reading only, with the sharing the flags give; the file is closed again when
    // its header raises.
    bool OpenFile(unsigned flags, CFileException* error) override;
    void ReadHeader() override;
    // Loading only; storing writes nothing.
    void SerializeHeader(CArchive& ar) override;
    void WriteHeader() override {}

    NumberKeyTree& GetRecordTree() { return m_records; }
    TextKeyTree& GetGroupTree() { return m_groups; }
    NamedObjectTree& GetNamedObjects() { return m_namedObjects; }
    const StopWordList& GetAuthorStopList() const { return m_authorStops; }
    const StopWordList& GetGenericStopList() const { return m_genericStops; }
    const CLanguageSort& GetLanguageSort() const { return m_collation; }
    DuplicateIndex& GetDuplicateIndex() { return m_duplicates; }
    const DuplicateOptions& GetDuplicateOptions() const { return m_duplicates.Options(); }
    SortedRecordList& GetSortDefinition(unsigned index) { return m_sortDefinitions.at(index); }
    const SortSpec& GetSortSpec(unsigned index) const { return m_sortDefinitions.at(index).Spec(); }
    // How many sort definitions the header itself gave (0 for version 1030).
    unsigned GetHeaderSortCount() const { return m_headerSortCount; }

    uint32_t startingRecordId = 0;
    uint32_t recordIdIncrement = 0;

private:
    class HeaderFields;

    // Every member as constructed.
    void ResetMembers();
    // Damage when the title or comment would end past the header area.
    void CheckHeaderTexts(const uint8_t* head, unsigned size) const;
    void LoadSortDefinitions();

    const DatabaseDefaults m_defaults;
    NumberKeyTree m_records;
    TextKeyTree m_groups;
    NamedObjectTree m_namedObjects;
    StopWordList m_authorStops, m_genericStops;
    CLanguageSort m_collation;
    DuplicateIndex m_duplicates;
    std::array<SortedRecordList, kSortIndexCount> m_sortDefinitions;
    unsigned m_headerSortCount = 0;
};

} // namespace qx
