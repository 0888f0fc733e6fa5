#include "database/db_document.h"

#include <algorithm>
#include <cstdint>

#include "database/db_open_command.h"
#include "database/db_record_template.h"
#include "foundation/file_header.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"

namespace qx {

// The sort index pass (key_file_rebuild.h), the default build.
bool RunSortIndexBuild(DBDatabase& database, const RecordSet& records, unsigned captionId);

namespace {

constexpr unsigned kFirstDroppableSortIndex = 1; // index 0 (record IDs) is always kept
constexpr size_t kKeepMaintainedAtLeast = 3;     // stale indexes go only above this many
constexpr size_t kKeepMaintainedAtMost = 8;
constexpr int64_t kStaleSeconds = 7 * 24 * 60 * 60;
constexpr int32_t kSmallSetRecords = 250;
constexpr int32_t kSmallSetShare = 10; // a set under a tenth of the database is sorted apart
constexpr unsigned kSortingDatabaseCaption = 5264; // "Sorting Database..."

SortIndexBuildFunction& SortIndexBuild()
{
    static SortIndexBuildFunction build = RunSortIndexBuild;
    return build;
}

} // namespace

void SetSortIndexBuild(SortIndexBuildFunction build)
{
    SortIndexBuild() = std::move(build);
}

QX_IMPLEMENT_SERIAL(DBDocument, CQDocument, 0xFFFF)

DBDocument::DBDocument()
    : m_recordTemplate(std::make_unique<DBURLRecordTemplate>(
          this, IDR_RECORD_WINDOW, kRecordEditFrameClass, IDR_RECORD_WINDOW, kURLFrameClass))
{
    OnUpdateCommand(ID_FILE_RENAME, [this](CCmdUI& ui) {
        ui.Enable(!m_database.IsBusy() && !IsReadOnly() && !GetPathName().empty());
    });
}

DBDocument::~DBDocument()
{
    m_recordTemplate.reset();
}

uint16_t DBDocument::GetFileKind() const
{
    return kDatabaseFileKind;
}

uint16_t DBDocument::GetFileVersion() const
{
    return kDatabaseVersion;
}

bool DBDocument::OpenStorageFile(unsigned fileFlags, CFileException* error)
{
    return OpenDatabase(m_database, fileFlags, error);
}

DBRecord* DBDocument::OpenRecord(int32_t number, bool show)
{
    return m_recordTemplate->OpenRecordWindow(number, show, nullptr, nullptr, 0);
}

void DBDocument::OnCloseDocument()
{
    if (m_database.IsBusy()) {
        MessageBoxById(IDS_DATABASE_BUSY, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_recordTemplate->CloseAllDocuments(false);
    CQDocument::OnCloseDocument();
}

bool DBDocument::SaveModified()
{
    if (m_database.IsBusy()) {
        MessageBoxById(IDS_DATABASE_BUSY, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The database itself writes as it goes: only open records can hold unsaved changes.
    return m_recordTemplate->SaveAllModified();
}

void DBDocument::OnFileRename()
{
    if (m_database.IsBusy()) {
        MessageBoxById(IDS_DATABASE_BUSY, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CQDocument::OnFileRename();
}

void DBDocument::NoteNewRecord(int32_t number)
{
    m_recordTemplate->NoteRecordOpened(number);
}

std::vector<DBRecord*> DBDocument::GetOpenRecords()
{
    return m_recordTemplate->GetOpenRecords();
}

bool DBDocument::PrepareSortIndex(unsigned n, const RecordSet& records)
{
    RecordSet& all = m_database.GetAllRecords();
    const int32_t count = records.Count();
    if (count != 0 && !records.IsEqual(all) &&
        (count < kSmallSetRecords || all.Count() / count > kSmallSetShare))
        return true;
    TouchSortIndex(n);
    SortSpec& spec = m_database.GetIndexes().GetSortSpec(n);
    if (spec.maintained)
        return true;
    spec.maintained = 1;
    const RecordSet everything(all);
    const SortIndexBuildFunction& build = SortIndexBuild();
    if (!build || !build(m_database, everything, kSortingDatabaseCaption)) {
        // A build that failed leaves the index empty; it must not pass for a maintained one.
        DropSortIndex(n);
        return false;
    }
    BroadcastUpdate(nullptr, kHintSortIndexesChanged, nullptr);
    m_recordTemplate->UpdateAllRecords(kHintSortIndexesChanged);
    return true;
}

void DBDocument::TouchSortIndex(unsigned n)
{
    DBIndexSet& indexes = m_database.GetIndexes();
    const uint32_t now = RecordNow();
    indexes.SetSortTime(n, now);
    std::vector<bool> maintained(kSortIndexCount);
    std::vector<uint32_t> times(kSortIndexCount);
    for (unsigned i = 0; i < kSortIndexCount; ++i) {
        maintained[i] = indexes.GetSortSpec(i).maintained != 0;
        times[i] = indexes.GetSortTime(i);
    }
    for (unsigned dropped : SortIndexesToDrop(maintained, times, n, now))
        DropSortIndex(dropped);
}

void DBDocument::DropSortIndex(unsigned n)
{
    DBIndexSet& indexes = m_database.GetIndexes();
    indexes.GetSortIndex(n).RemoveAll();
    indexes.GetSortSpec(n).maintained = 0;
}

std::vector<unsigned> SortIndexesToDrop(const std::vector<bool>& maintained,
                                        const std::vector<uint32_t>& times, unsigned touched,
                                        uint32_t now)
{
    std::vector<unsigned> kept;
    for (unsigned i = kFirstDroppableSortIndex; i < maintained.size() && i < times.size(); ++i)
        if (maintained[i])
            kept.push_back(i);
    // Oldest first; equal stamps by index, so the order is fixed.
    std::stable_sort(kept.begin(), kept.end(),
                     [&](unsigned a, unsigned b) { return times[a] < times[b]; });

    std::vector<unsigned> dropped;
    auto drop = [&](std::vector<unsigned>::iterator it) {
        dropped.push_back(*it);
        return kept.erase(it);
    };
    for (auto it = kept.begin(); it != kept.end() && kept.size() > kKeepMaintainedAtLeast;) {
        const bool stale =
            static_cast<int64_t>(now) - static_cast<int64_t>(times[*it]) > kStaleSeconds;
        it = (*it != touched && stale) ? drop(it) : it + 1;
    }
    while (kept.size() > kKeepMaintainedAtMost && times[kept.front()] < now)
        drop(kept.begin());
    return dropped;
}

} // namespace qx
