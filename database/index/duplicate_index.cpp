#include "database/index/duplicate_index.h"

#include "database/index/sort_key_parts.h"
#include "database/index/sorted_list_database.h"
#include "database/record.h"
#include "database/record_set.h"
#include "database/storage/key_file.h"
#include "foundation/tasks/progress.h"
#include "resources/strings_database.h"

namespace qx {
namespace {

// Keys are cut at their first NUL, as the cache and the tree cut them.
uint64_t FilterHash(const std::string& key)
{
    return KeyFilter::Hash(std::string_view(key).substr(0, key.find('\0')));
}

} // namespace

int RecordDuplicateKeySource::ResolveFieldRole(int code) const
{
    const int field = ResolveRecordField(m_record, code);
    return field >= 1 && field <= kRecordFieldCount ? field : 0;
}

std::string_view RecordDuplicateKeySource::FieldText(int field) const
{
    if (field < 1 || field > kRecordFieldCount)
        return {};
    return m_record.GetField(field).GetText();
}

void DuplicateIndex::Bind(SortedListDatabase* database)
{
    m_database = database;
    AttachEmpty(database ? &database->GetKeyFile() : nullptr);
}

void DuplicateIndex::AttachEmpty(PageStore* file)
{
    DiscardPending(); // they belong to the previous file
    m_tree.Attach(file);
    m_known.Reset();
}

void DuplicateIndex::RemoveAll()
{
    DiscardPending();
    // A removal that fails halfway leaves keys nobody knows.
    m_known.Distrust();
    m_tree.RemoveAll();
    m_known.Reset();
}

TextKeyTree& DuplicateIndex::Tree()
{
    m_known.Distrust();
    return CachedSetTree::Tree();
}

void DuplicateIndex::SerializeHeader(CArchive& ar, PageStore* file)
{
    if (ar.IsStoring()) {
        WritePending();
        m_tree.Serialize(ar);
        return;
    }
    Tree().Attach(file);
    m_tree.Serialize(ar);
}

bool DuplicateIndex::MayHold(const std::string& key) const
{
    return m_known.MayHold(FilterHash(key));
}

std::string DuplicateIndex::MakeKey(const DBRecord& record) const
{
    return MakeKey(record, m_options, m_database->GetAuthorStopList(),
                   m_database->GetGenericStopList());
}

std::string DuplicateIndex::MakeKey(const DBRecord& record, const DuplicateOptions& options,
                                    const StopWordList& authorStops,
                                    const StopWordList& genericStops)
{
    const DuplicateStopLists stops{authorStops, genericStops};
    return MakeDuplicateKey(options, RecordDuplicateKeySource(record), stops);
}

bool DuplicateIndex::HasDuplicate(const DBRecord& record)
{
    if (m_options.fieldCount <= 0)
        return false;
    return HasKey(MakeKey(record));
}

bool DuplicateIndex::HasKey(const std::string& key)
{
    if (m_options.fieldCount <= 0)
        return false;
    return MayHold(key) && m_sets.HasKey(key);
}

// The set read is the one the duplicates set needs.
void DuplicateIndex::AddUnderKey(const std::string& key, int32_t number, RecordSet& duplicates)
{
    // An empty tree with nothing pending (one being filled) holds no key.
    if (!m_known.IsTrusted() && m_tree.Header().root == 0 && m_tree.Header().itemCount == 0 &&
        !HasPending())
        m_known.Reset();
    const bool absent = !MayHold(key);
    // Known before the add, so that a failed one leaves the filter holding more, never less.
    if (m_known.IsTrusted())
        m_known.Add(FilterHash(key));
    const RecordSet set = m_sets.AddAndRead(key, number, absent);
    if (set.Count() >= 2)
        duplicates.UnionWith(set);
}

void DuplicateIndex::RemoveUnderKey(const std::string& key, int32_t number, RecordSet& duplicates)
{
    if (!duplicates.Contains(number)) {
        // Alone under its key: nothing to read, no other record changes (deleting many records
        // read one set per record here).
        if (MayHold(key))
            m_sets.Remove(key, number);
        return;
    }
    RecordSet set = MayHold(key) ? m_sets.Read(key) : RecordSet();
    duplicates.Remove(number);
    if (!set.Contains(number))
        return;
    m_sets.Remove(key, number);
    set.Remove(number);
    // A record left alone under its key is no longer a duplicate.
    if (set.Count() == 1)
        duplicates.Remove(set.NextMember(-1));
}

void DuplicateIndex::AddRecord(const DBRecord& record, RecordSet& duplicates)
{
    if (m_options.fieldCount <= 0)
        return;
    AddUnderKey(MakeKey(record), record.GetRecordNumber(), duplicates);
}

void DuplicateIndex::AddRecordKey(const std::string& key, int32_t number, RecordSet& duplicates)
{
    if (m_options.fieldCount <= 0)
        return;
    AddUnderKey(key, number, duplicates);
}

void DuplicateIndex::RemoveRecord(const DBRecord& record, RecordSet& duplicates)
{
    if (m_options.fieldCount <= 0)
        return;
    RemoveUnderKey(MakeKey(record), record.GetRecordNumber(), duplicates);
}

void DuplicateIndex::UpdateRecord(const DBRecord& oldRecord, const DBRecord& newRecord,
                                  RecordSet& duplicates)
{
    if (m_options.fieldCount <= 0)
        return;
    const std::string oldKey = MakeKey(oldRecord);
    const std::string newKey = MakeKey(newRecord);
    if (oldKey == newKey && oldRecord.GetRecordNumber() == newRecord.GetRecordNumber())
        return;
    RemoveUnderKey(oldKey, oldRecord.GetRecordNumber(), duplicates);
    AddUnderKey(newKey, newRecord.GetRecordNumber(), duplicates);
}

bool DuplicateIndex::MarkBySize(RecordSet& output)
{
    return Mark(output, KeepRule::largest);
}

bool DuplicateIndex::MarkByDate(RecordSet& output)
{
    return Mark(output, KeepRule::oldest);
}

bool DuplicateIndex::Mark(RecordSet& output, KeepRule rule)
{
    // The walk below reads the tree itself.
    WritePending();
    const RecordSet& duplicates = m_database->GetDuplicatesSet();
    const int32_t steps = static_cast<int32_t>(m_tree.Header().itemCount) + duplicates.Count();
    const std::unique_ptr<ProgressReporter> progress =
        MakeProgress(0, steps, IDS_MARKING_DUPLICATES);
    int32_t position = 0;
    const auto step = [&] { return progress->UpdateProgress(++position); };

    output.AssignMembers(duplicates);
    BTreeCursor cursor(&m_tree);
    DBRecord record;
    for (bool more = cursor.MoveFirst(); more; more = cursor.MoveNext()) {
        if (!step())
            return false;
        RecordSet group;
        if (!cursor.ReadObject(group))
            return false;
        if (group.Count() < 2)
            continue;
        int32_t kept = -1;
        // Sizes start below any record's, so a group of empty records keeps its first one.
        int64_t bestSize = -1;
        uint32_t bestTime = 0;
        for (int32_t n = group.NextMember(-1); n >= 0; n = group.NextMember(n)) {
            if (!step())
                return false;
            if (!m_database->ReadRecord(record, n))
                return false;
            if (rule == KeepRule::largest) {
                const int64_t size = record.GetTotalTextLength();
                if (size > bestSize) {
                    bestSize = size;
                    kept = n;
                }
            } else if (kept < 0 || record.GetCreated() < bestTime) {
                bestTime = record.GetCreated();
                kept = n;
            }
        }
        if (kept >= 0)
            output.Remove(kept);
    }
    return true;
}

bool DuplicateIndexRebuild(DuplicateIndex& index, unsigned captionId)
{
    SortedListDatabase& database = *index.Database();
    RecordSet& duplicates = database.GetDuplicatesSet();
    const RecordSet records = database.GetAllRecords();
    index.RemoveAll();
    duplicates.Clear();

    const std::unique_ptr<ProgressReporter> progress = MakeProgress(0, records.Count(), captionId);
    int32_t position = 0;
    DBRecord record;
    for (int32_t n = records.NextMember(-1); n >= 0; n = records.NextMember(n)) {
        if (!progress->UpdateProgress(++position)) {
            // A half-built index would answer wrongly: detection goes off until rebuilt.
            index.RemoveAll();
            index.Options().fieldCount = 0;
            duplicates.Clear();
            database.FlushDatabase();
            return false;
        }
        // A number of the set that holds no record is skipped: the record is simply not there.
        if (database.ReadRecord(record, n))
            index.AddRecord(record, duplicates);
    }
    index.WritePending();
    database.FlushDatabase();
    return true;
}

} // namespace qx
