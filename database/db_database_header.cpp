// DBDatabase: the data-file header of every version, the named objects and the contents of a
// new database.
#include "database/archived_object.h"
#include "database/db_database.h"
#include "database/index/sort_order_setting.h"
#include "database/sort_index_definitions.h"
#include "database/storage/storage_damage.h"
#include "foundation/settings_table.h"
#include "platform/archive.h"

namespace qx {

namespace {

constexpr uint32_t kSortIndexImageSize = 22 + kSortSpecArchiveSize;

// SORT 0: a counted array of sort indexes.
struct SortIndexArray {
    std::vector<SortIndexSlot> slots;
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<uint32_t>(slots.size()));
            for (auto& slot : slots)
                slot.Serialize(ar);
            return;
        }
        const uint32_t count = ar.ReadCount();
        ar.RequireBytes(uint64_t{count} * kSortIndexImageSize);
        slots.assign(count, SortIndexSlot{});
        for (auto& slot : slots)
            slot.Serialize(ar);
    }
};

// SMOD 0: a counted array of time stamps.
struct SortTimeArray {
    std::vector<uint32_t> times;
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<uint32_t>(times.size()));
            for (uint32_t t : times)
                ar << t;
            return;
        }
        const uint32_t count = ar.ReadCount();
        ar.RequireBytes(uint64_t{count} * 4);
        times.assign(count, 0);
        for (uint32_t& t : times)
            ar >> t;
    }
};

template <class T> bool ReadNamed(NamedObjectTree& tree, T& member, uint32_t tag, uint32_t id)
{
    ArchivedValue<T> loaded;
    if (!tree.ReadObject(loaded, tag, id))
        return false;
    member = std::move(loaded.value);
    return true;
}

template <class T> void ReplaceNamed(NamedObjectTree& tree, T& member, uint32_t tag, uint32_t id)
{
    ArchivedRef<T> ref(member);
    tree.ReplaceObject(ref, tag, id);
}

} // namespace

void SortIndexSlot::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << tree.root << tree.firstLeaf << tree.lastLeaf << tree.itemCount << tree.objectCount
           << tree.height;
    } else {
        BTreeHeader loaded;
        ar >> loaded.root >> loaded.firstLeaf >> loaded.lastLeaf >> loaded.itemCount >>
            loaded.objectCount >> loaded.height;
        if (loaded.height > kMaxLevels)
            ar.ThrowException(CArchiveException::badIndex);
        tree = loaded;
    }
    spec.Serialize(ar);
}

void DBDatabase::ResetMembers()
{
    m_allRecords = RecordSet();
    m_marked = RecordSet();
    m_duplicates = RecordSet();
    m_authorStops = StopWordList();
    m_genericStops = StopWordList();
    for (auto& list : m_sortIndexes) {
        list->Attach(&m_keyFile, &m_listSite);
        list->Spec() = SortSpec();
    }
    m_sortTimes.assign(kSortIndexCount, 0);
    m_duplicateIndex.Options() = settings::DuplicateDetection.Get();
    m_collation = CLanguageSort(1);
    m_groups.clear();
    currentSortIndex = ascending = renumberSortIndex = 0;
    startingRecordId = recordIdIncrement = reserved = 0;
}

template <class Visit> void DBDatabase::VisitSetsAndStopLists(Visit&& visit)
{
    visit(m_allRecords, kTagRecordSet, kIdAllRecords);
    visit(m_marked, kTagRecordSet, kIdMarkedRecords);
    visit(m_duplicates, kTagRecordSet, kIdDuplicateRecords);
    visit(m_authorStops, kTagStringList, kIdAuthorStopList);
    visit(m_genericStops, kTagStringList, kIdGenericStopList);
}

std::vector<BTree*> DBDatabase::KeyFileTreeList()
{
    return {&m_workformIndex.Tree(), &m_authorIndex.Tree(),     &m_journalIndex.Tree(),
            &m_titleIndex.Tree(),    &m_dateIndex.StartTree(),  &m_dateIndex.EndTree(),
            &m_keywordIndex.Tree(),  &m_wordPrefixIndex.Tree(), &m_duplicateIndex.Tree()};
}

void DBDatabase::AttachKeyFileTrees()
{
    DiscardPendingIndexSets(); // they belong to the trees' previous file
    for (BTree* tree : KeyFileTreeList())
        tree->Attach(&m_keyFile);
    for (auto& list : m_sortIndexes) {
        const SortSpec spec = list->Spec();
        list->Attach(&m_keyFile, &m_listSite);
        list->Spec() = spec;
    }
}

SortIndexSlot DBDatabase::MakeSortIndexSlot(unsigned index) const
{
    return SortIndexSlot{m_sortIndexes[index]->Header(), m_sortIndexes[index]->Spec()};
}

void DBDatabase::ApplySortIndexSlot(unsigned index, const SortIndexSlot& slot)
{
    SortedRecordList& list = *m_sortIndexes[index];
    list.Attach(&m_keyFile, &m_listSite);
    list.SetHeader(slot.tree);
    list.Spec() = slot.spec;
}

// The database keeps every field of its header: the key-file trees bound to the key file,
// the sort indexes and numbering in its members.
class DBDatabase::HeaderFields : public DataHeaderFields {
public:
    explicit HeaderFields(DBDatabase& db) : m_db(db) {}

    void SerializeTree(CArchive& ar, DataHeaderTree which) override
    {
        auto [tree, file] = Tree(which);
        if (ar.IsLoading())
            tree.Attach(file);
        tree.Serialize(ar);
    }
    void AbsentTree(DataHeaderTree which) override
    {
        auto [tree, file] = Tree(which);
        tree.Attach(file);
    }
    void SerializeSortIndex(CArchive& ar, unsigned index) override
    {
        if (ar.IsStoring()) {
            m_db.MakeSortIndexSlot(index).Serialize(ar);
            return;
        }
        SortIndexSlot slot;
        slot.Serialize(ar);
        m_db.ApplySortIndexSlot(index, slot);
    }
    void SerializeSortTime(CArchive& ar, unsigned index) override
    {
        ar.IsStoring() ? ar << m_db.m_sortTimes[index] : ar >> m_db.m_sortTimes[index];
    }
    void SerializeNumbering(CArchive& ar, const DataHeaderLayout& layout) override
    {
        DataHeaderNumbering numbering{m_db.currentSortIndex,  m_db.ascending,
                                      m_db.startingRecordId,  m_db.recordIdIncrement,
                                      m_db.renumberSortIndex, m_db.reserved};
        numbering.Serialize(ar, layout);
        m_db.currentSortIndex = numbering.currentSortIndex;
        m_db.ascending = numbering.ascending;
        m_db.startingRecordId = numbering.startingRecordId;
        m_db.recordIdIncrement = numbering.recordIdIncrement;
        m_db.renumberSortIndex = numbering.renumberSortIndex;
        m_db.reserved = numbering.reserved;
    }
    void SerializeDuplicateOptions(CArchive& ar) override
    {
        m_db.m_duplicateIndex.Options().Serialize(ar);
    }

private:
    std::pair<BTree&, PageStore*> Tree(DataHeaderTree which)
    {
        DBDatabase& d = m_db;
        PageStore* key = &d.m_keyFile;
        switch (which) {
        case DataHeaderTree::records:
            return {d.m_records, &d};
        case DataHeaderTree::groups:
            return {d.m_groupTree, &d};
        case DataHeaderTree::namedObjects:
            return {d.m_namedObjects, &d};
        case DataHeaderTree::workform:
            return {d.m_workformIndex.Tree(), key};
        case DataHeaderTree::author:
            return {d.m_authorIndex.Tree(), key};
        case DataHeaderTree::journal:
            return {d.m_journalIndex.Tree(), key};
        case DataHeaderTree::title:
            return {d.m_titleIndex.Tree(), key};
        case DataHeaderTree::dateStart:
            return {d.m_dateIndex.StartTree(), key};
        case DataHeaderTree::dateEnd:
            return {d.m_dateIndex.EndTree(), key};
        case DataHeaderTree::keyword:
            return {d.m_keywordIndex.Tree(), key};
        case DataHeaderTree::wordPrefix:
            return {d.m_wordPrefixIndex.Tree(), key};
        case DataHeaderTree::duplicates:
            break;
        }
        return {d.m_duplicateIndex.Tree(), key};
    }

    DBDatabase& m_db;
};

void DBDatabase::SerializeHeader(CArchive& ar)
{
    BTPagedFile::SerializeHeader(ar);
    HeaderFields fields(*this);
    SerializeDataHeaderFields(ar, GetVersion(), fields);
}

void DBDatabase::InitHeader()
{
    BTPagedFile::InitHeader();
    ResetMembers();
    m_records.Attach(this);
    m_groupTree.Attach(this);
    m_namedObjects.Attach(this);
    AttachKeyFileTrees();

    const auto add = [this](auto& member, uint32_t tag, uint32_t id) {
        ArchivedRef<std::remove_reference_t<decltype(member)>> ref(member);
        m_namedObjects.AddObject(ref, tag, id);
    };
    m_authorStops = settings::AuthorStopList.Get();
    m_genericStops = settings::GenericStopList.Get();
    VisitSetsAndStopLists(add);

    const SortSpec customSort = settings::CustomSort.Get();
    const uint32_t now = RecordNow();
    for (unsigned i = 0; i < kSortIndexCount; ++i) {
        m_sortIndexes[i]->Spec() = DefaultSortIndexSpec(i, customSort);
        m_sortTimes[i] = now;
    }
    SortIndexArray sorts{SortIndexImages()};
    add(sorts, kTagSortIndexes, 0);
    SortTimeArray times{m_sortTimes};
    add(times, kTagSortTimes, 0);

    m_duplicateIndex.Options() = settings::DuplicateDetection.Get();
    add(m_duplicateIndex.Options(), kTagDuplicateOptions, 0);
    currentSortIndex = 1;
    ascending = 1;
    m_collation.SetLanguage(settings::LanguageSortId.Get());
    m_collation.SetStoredVersion(m_collation.GetSortVersion());
    add(m_collation, kTagLanguageSort, 0);
    startingRecordId = static_cast<uint32_t>(settings::StartingRecordId.Get());
    recordIdIncrement = static_cast<uint32_t>(settings::RecordIdIncrement.Get());
    renumberSortIndex = 0;
    reserved = 0;
}

void DBDatabase::ReadHeader()
{
    ResetMembers();
    BTPagedFile::ReadHeader();
    if (GetVersion() < kDatabaseFirstUpdatableVersion)
        return; // refused by OpenFile; nothing more is read
    LoadNamedObjects();
    LoadGroups();
    ReadNamed(m_namedObjects, m_collation, kTagLanguageSort, 0);
    if (!BTPagedFile::IsWritable()) {
        // A read-only database keeps its groups in the index-cache file while it is open.
        KeyFile& cache = GetIndexCacheFile();
        m_groupTree.Attach(&cache);
        for (Group& group : m_groups) {
            const std::string key = GroupKey(group.set->GetName().GetText());
            ArchivedRef<RecordSet> ref(*group.set);
            if (m_groupTree.AddObject(ref, key))
                group.storedKey = key;
        }
        cache.FlushHeader();
    }
}

void DBDatabase::LoadNamedObjects()
{
    VisitSetsAndStopLists([this](auto& member, uint32_t tag, uint32_t id) {
        ReadNamed(m_namedObjects, member, tag, id);
    });
    SortIndexArray sorts;
    if (ReadNamed(m_namedObjects, sorts, kTagSortIndexes, 0)) {
        // Entries beyond the 54 are dropped; missing ones stay empty definitions.
        for (unsigned i = 0; i < kSortIndexCount && i < sorts.slots.size(); ++i)
            ApplySortIndexSlot(i, sorts.slots[i]);
    }
    SortTimeArray times;
    if (ReadNamed(m_namedObjects, times, kTagSortTimes, 0))
        m_sortTimes = std::move(times.times);
    CompleteSortIndexes();
    ReadNamed(m_namedObjects, m_duplicateIndex.Options(), kTagDuplicateOptions, 0);
}

void DBDatabase::CompleteSortIndexes()
{
    m_sortTimes.resize(kSortIndexCount, 0);
    const SortSpec customSort = settings::CustomSort.Get();
    const uint32_t now = RecordNow();
    for (unsigned i = kFirstCompletedSortIndex; i < kSortIndexCount; ++i) {
        if (CompleteSortIndexSpec(i, m_sortIndexes[i]->Spec(), customSort))
            m_sortTimes[i] = now;
    }
}

std::vector<SortIndexSlot> DBDatabase::SortIndexImages() const
{
    std::vector<SortIndexSlot> slots;
    for (unsigned i = 0; i < kSortIndexCount; ++i)
        slots.push_back(MakeSortIndexSlot(i));
    return slots;
}

void DBDatabase::StoreNamedObjects()
{
    VisitSetsAndStopLists([this](auto& member, uint32_t tag, uint32_t id) {
        ReplaceNamed(m_namedObjects, member, tag, id);
    });
    SortIndexArray sorts{SortIndexImages()};
    ReplaceNamed(m_namedObjects, sorts, kTagSortIndexes, 0);
    SortTimeArray times{m_sortTimes};
    ReplaceNamed(m_namedObjects, times, kTagSortTimes, 0);
    ReplaceNamed(m_namedObjects, m_duplicateIndex.Options(), kTagDuplicateOptions, 0);
    ReplaceNamed(m_namedObjects, m_collation, kTagLanguageSort, 0);
}

void DBDatabase::WriteHeader()
{
    // The trees' headers below must describe the sets as changed.
    WritePendingIndexSets();
    // Files of versions below 1024 are never written: they are converted into a new file.
    if (GetVersion() < kDatabaseFirstUpdatableVersion ||
        !DataHeaderLayoutFor(GetVersion()).writable)
        return;
    StoreNamedObjects();
    StoreGroups();
    BTPagedFile::WriteHeader();
}

void DBDatabase::OnClosed()
{
    BTPagedFile::OnClosed();
    DiscardPendingIndexSets();
    m_allRecords.Clear();
    m_marked.Clear();
    m_duplicates.Clear();
    m_authorStops = StopWordList();
    m_genericStops = StopWordList();
    m_groups.clear();
}

void DBDatabase::OnAborted()
{
    BTPagedFile::OnAborted();
    DiscardPendingIndexSets();
    m_authorStops = StopWordList();
    m_genericStops = StopWordList();
}

bool DBDatabase::LoadObject(CObject& object, uint32_t id)
{
    return m_namedObjects.ReadObjectInto(object, NamedObjectTree::MainKey(kTagStoredObject, id));
}

void DBDatabase::StoreObject(CObject& object, uint32_t id)
{
    RequireWritable();
    m_namedObjects.ReplaceObject(object, kTagStoredObject, id);
}

} // namespace qx
