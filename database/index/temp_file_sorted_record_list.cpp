/*
 * Builds a sorted list of a given record set in a temporary file of its own. Construction only
 * ties the list to its database and sort order; Build creates the file on first need, then reads
 * each member record through the database and adds it to the tree. The destructor detaches the
 * tree, discards and deletes the file, then tells the database.
 */
#include "database/index/temp_file_sorted_record_list.h"

#include <system_error>

#include "database/index/sorted_list_database.h"
#include "database/record.h"
#include "database/storage/key_file.h"
#include "foundation/files/file_services.h"
#include "foundation/messages/messages.h"
#include "platform/exceptions.h"

namespace qx {

TempFileSortedRecordList::TempFileSortedRecordList(SortedListDatabase* database,
                                                   const RecordSet& records, const SortSpec& spec)
    : m_records(records), m_file(kKeyFileKind, kKeyFileVersion)
{
    // No file yet: OpenTempFile attaches again with one, so an unbuilt list leaves nothing on
    // disk.
    Attach(nullptr, database);
    Spec().Assign(spec);
}

TempFileSortedRecordList::~TempFileSortedRecordList()
{
    SortedListDatabase* database = Database();
    // The tree lets go of its pages first; nothing of a file about to be deleted is written.
    BTree::Attach(nullptr);
    try {
        if (m_file.IsOpen())
            m_file.Abort();
        if (!m_file.GetPath().empty()) {
            std::error_code ignored;
            std::filesystem::remove(m_file.GetPath(), ignored);
        }
    } catch (...) {
        // A destructor cannot report; the file is a temporary one.
    }
    if (database)
        database->OnSortedListClosed(this);
}

void TempFileSortedRecordList::OpenTempFile()
{
    m_file.SetPath(MakeTempFilePath());
    CFileException error;
    if (!m_file.OpenFile(CFile::modeCreateNew | CFile::modeReadWrite | CFile::shareExclusive,
                         &error))
        CFileException::Throw(error.m_cause, error.m_lOsError, m_file.GetPath());
    Attach(&m_file, Database());
}

void TempFileSortedRecordList::Build()
{
    if (!m_file.IsOpen())
        OpenTempFile();
    DBRecord record;
    // Starting from -1 lets record 0 count: members 0 and 7 give n = 0, 7, then a negative end. An
    // empty set adds nothing.
    for (int32_t n = m_records.NextMember(-1); n >= 0; n = m_records.NextMember(n)) {
        if (!Database()->ReadRecord(record, n))
            AbortWithMessage(IDS_DATABASE_DAMAGED);
        AddRecord(record);
    }
    m_file.FlushHeader();
}

} // namespace qx
