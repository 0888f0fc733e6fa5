// TempFileSortedRecordList: a sorted list of the records of a set, built on demand in a
// temporary paged file of its own for an order no sort index serves. The database caches
// these lists and gives them the delete-at-zero flag, so the last Release destroys the list;
// its file is deleted with it. It follows later changes of the records in its set (the
// database calls UpdateRecord and RemoveRecord) but not records added to the database.
#pragma once

#include "database/index/sorted_record_list.h"
#include "database/record_set.h"
#include "database/storage/paged_file.h"

namespace qx {

class TempFileSortedRecordList : public SortedRecordList {
public:
    // Copies the set; takes the order with SortSpec::Assign (so it is not maintained). No file
    // is made until the list is built.
    TempFileSortedRecordList(SortedListDatabase* database, const RecordSet& records,
                             const SortSpec& spec);
    // Closes and deletes the file, then tells the database (OnSortedListClosed).
    ~TempFileSortedRecordList() override;

    // Creates a new temporary file, opens it exclusively and attaches the tree to it; throws
    // CFileException (cause, error, file name) when it cannot be opened.
    void OpenTempFile();
    // Opens the file when needed, adds every record of the set in record-number order and
    // flushes the file's header. A missing record shows IDS_DATABASE_DAMAGED and raises
    // CUserException.
    void Build();

    const RecordSet& Records() const { return m_records; }
    const std::filesystem::path& FilePath() const { return m_file.GetPath(); }

private:
    RecordSet m_records;
    BTPagedFile m_file;
};

} // namespace qx
