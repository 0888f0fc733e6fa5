// DBDatabase: the data-file header of every version, the named objects and the contents of a
// new database.
#include "database/archived_object.h"
#include "database/db_database.h"
#include "database/storage/storage_damage.h"
#include "platform/archive.h"

namespace qx {

namespace {

// Reads, writes and initialises the header of a database's data file, together with the objects
// kept by tag and id in the m_namedObjects tree. SerializeDataHeader moves the header fields in
// either direction, and HeaderFields connects the versioned field layout to the members here.
// Reading resets the members first and then overlays what the file holds, so an absent object
// leaves its default standing. Writing runs pending index changes, then named objects and groups,
// and the header last, because it records trees that those steps may change.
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
        // The count comes from the file, so it is checked against the archive's bytes before it
        // decides how much memory slots takes.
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
        // The product is widened to 64 bits because a count of 0x40000000 times 4 would wrap to 0
        // in 32 bits and pass the check.
        ar.RequireBytes(uint64_t{count} * 4);
        times.assign(count, 0);
        for (uint32_t& t : times)
            ar >> t;
    }
};

// Loads into a temporary and moves it over the member only when the object was found. On false the
// member keeps its earlier value, which is how the defaults set by ResetMembers survive for
// objects the file does not hold.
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
    tree.ReplaceObjectIfChanged(ref, tag, id); // unchanged objects leave their pages clean
}

} // namespace

// Both InitDataHeader and ReadDataHeader start here, so nothing from a previously opened file
// remains in these members. The values set are also the fallbacks for named objects that a file
// lacks.
void DBDatabase::ResetMembers()
{
    m_allRecords = RecordSet();
    m_marked = RecordSet();
    m_duplicates = RecordSet();
    m_authorStops = StopWordList();
    m_genericStops = StopWordList();
    m_indexes.ResetSortIndexes();
    m_indexes.GetDuplicateOptions() = m_defaults.duplicateDetection;
    m_collation = CLanguageSort(1);
    m_groups.clear();
    m_numbering = DataHeaderNumbering();
}

// Single list of the record sets and stop lists with their keys, shared by creating, loading and
// storing. The three sets have one tag and differ only by id, as do the two stop lists, so a new
// entry needs an unused pair of tag and id.
template <class Visit> void DBDatabase::VisitSetsAndStopLists(Visit&& visit)
{
    visit(m_allRecords, kTagRecordSet, kIdAllRecords);
    visit(m_marked, kTagRecordSet, kIdMarkedRecords);
    visit(m_duplicates, kTagRecordSet, kIdDuplicateRecords);
    visit(m_authorStops, kTagStringList, kIdAuthorStopList);
    visit(m_genericStops, kTagStringList, kIdGenericStopList);
}

// The database keeps every field of its header: the key-file trees bound to the key file,
// the sort indexes and numbering in its members.
class DBDatabase::HeaderFields : public DataHeaderFields {
public:
    explicit HeaderFields(DBDatabase& db) : m_db(db) {}

    void SerializeTree(CArchive& ar, DataHeaderTree which) override
    {
        // Relies on the order of DataHeaderTree: workform and the values after it belong to the
        // index set, which handles its own attaching.
        if (which >= DataHeaderTree::workform) {
            m_db.m_indexes.SerializeTree(ar, which);
            return;
        }
        // The pair holds a reference, so tree is the database's own member and not a copy. On
        // loading it is bound to its page store before its header is read.
        auto [tree, file] = Tree(which);
        if (ar.IsLoading())
            tree.Attach(file);
        tree.Serialize(ar);
    }
    // Called for a tree the header does not carry. It still gets its page store, so that it can be
    // used like the others.
    void AbsentTree(DataHeaderTree which) override
    {
        auto [tree, file] = Tree(which);
        tree.Attach(file);
    }
    void SerializeSortIndex(CArchive& ar, unsigned index) override
    {
        DBIndexSet& indexes = m_db.m_indexes;
        if (ar.IsStoring()) {
            // A slot joins two things the index set holds separately, the tree header and the sort
            // definition. Loading splits them again through ApplySortIndexSlot.
            SortIndexSlot{indexes.GetSortIndex(index).Header(), indexes.GetSortSpec(index)}
                .Serialize(ar);
            return;
        }
        SortIndexSlot slot;
        slot.Serialize(ar);
        indexes.ApplySortIndexSlot(index, slot);
    }
    void SerializeSortTime(CArchive& ar, unsigned index) override
    {
        DBIndexSet& indexes = m_db.m_indexes;
        if (ar.IsStoring()) {
            ar << indexes.GetSortTime(index);
        } else {
            uint32_t time = 0;
            ar >> time;
            indexes.SetSortTime(index, time);
        }
    }
    void SerializeNumbering(CArchive& ar, const DataHeaderLayout& layout) override
    {
        m_db.m_numbering.Serialize(ar, layout);
    }
    void SerializeDuplicateOptions(CArchive& ar) override
    {
        m_db.m_indexes.GetDuplicateOptions().Serialize(ar);
    }

private:
    // Pairs a tree with the file its pages live in. The three named cases are in the data file;
    // anything else is looked up in the index set and bound to the key file.
    std::pair<BTree&, PageStore*> Tree(DataHeaderTree which)
    {
        switch (which) {
        case DataHeaderTree::records:
            return {m_db.m_records, &m_db.m_data};
        case DataHeaderTree::groups:
            return {m_db.m_groupTree, &m_db.m_data};
        case DataHeaderTree::namedObjects:
            return {m_db.m_namedObjects, &m_db.m_data};
        default:
            return {m_db.m_indexes.Tree(which), &m_db.m_keyFile};
        }
    }

    DBDatabase& m_db;
};

void DBDatabase::SerializeDataHeader(CArchive& ar)
{
    // The title and comment are the database's (its document shows and edits them); the data
    // file's header carries them.
    if (ar.IsStoring()) {
        m_data.SetTitle(GetTitle());
        m_data.SetComment(GetComment());
    }
    m_data.BTPagedFile::SerializeHeader(ar);
    if (ar.IsLoading()) {
        SetTitle(m_data.GetTitle());
        SetComment(m_data.GetComment());
    }
    // The title and comment pass through m_data, so they are set before its part of the header is
    // stored and fetched after it is loaded. The database's own fields follow that part in the
    // archive, and the version selects their layout.
    HeaderFields fields(*this);
    SerializeDataHeaderFields(ar, GetVersion(), fields);
}

// Builds the contents of a new database in memory and in its named-object tree. The trees must be
// attached before the first add, since AddObject needs a page store to write to.
void DBDatabase::InitDataHeader()
{
    m_data.BTPagedFile::InitHeader();
    ResetMembers();
    m_records.Attach(&m_data);
    m_groupTree.Attach(&m_data);
    m_namedObjects.Attach(&m_data);
    m_indexes.AttachEmptyTrees();

    // The type is deduced from the member, so one lambda serves sets, stop lists, sort arrays and
    // options. Each object is stored with the value it has at the moment of the call, so a member
    // has to be filled in before it is added.
    const auto add = [this](auto& member, uint32_t tag, uint32_t id) {
        ArchivedRef<std::remove_reference_t<decltype(member)>> ref(member);
        m_namedObjects.AddObject(ref, tag, id);
    };
    m_authorStops = m_defaults.authorStops;
    m_genericStops = m_defaults.genericStops;
    VisitSetsAndStopLists(add);

    // The defaults must be in place before the slots and times are copied out, or the stored
    // arrays would describe empty definitions.
    m_indexes.SetDefaultSortIndexes(m_defaults.customSort);
    SortIndexArray sorts{m_indexes.GetSortIndexSlots()};
    add(sorts, kTagSortIndexes, 0);
    SortTimeArray times{m_indexes.GetSortTimes()};
    add(times, kTagSortTimes, 0);

    m_indexes.GetDuplicateOptions() = m_defaults.duplicateDetection;
    add(m_indexes.GetDuplicateOptions(), kTagDuplicateOptions, 0);
    m_numbering.currentSortIndex = 1;
    m_numbering.ascending = 1;
    m_collation.SetLanguage(m_defaults.languageSortId);
    // Marks the new database as sorted by the collation version in use now. OpenKeyFile compares
    // these two versions and asks for a rebuild when they differ.
    m_collation.SetStoredVersion(m_collation.GetSortVersion());
    add(m_collation, kTagLanguageSort, 0);
    // Numbering is a header field and not a named object, so it can be set after the last add.
    m_numbering.startingRecordId = m_defaults.startingRecordId;
    m_numbering.recordIdIncrement = m_defaults.recordIdIncrement;
    m_numbering.renumberSortIndex = 0;
    m_numbering.reserved = 0;
}

void DBDatabase::ReadDataHeader()
{
    ResetMembers();
    m_data.BTPagedFile::ReadHeader();
    if (GetVersion() < kDatabaseFirstUpdatableVersion)
        return; // refused by OpenFile; nothing more is read
    LoadNamedObjects();
    LoadGroups();
    // Read apart from LoadNamedObjects, although StoreNamedObjects writes it with the rest. Its
    // stored version is needed later, when OpenKeyFile judges the key file.
    ReadNamed(m_namedObjects, m_collation, kTagLanguageSort, 0);
    if (!m_data.IsWritable()) {
        // A read-only database keeps its groups in the index-cache file while it is open.
        KeyFile& cache = GetIndexCacheFile();
        // From here on m_groupTree works on the cache, so the groups must already have been loaded
        // into m_groups.
        m_groupTree.Attach(&cache);
        for (Group& group : m_groups) {
            const std::string key = GroupKey(group.set->GetName().GetText());
            ArchivedRef<RecordSet> ref(*group.set);
            // The key is remembered only if the set was really added, so storedKey does not name
            // an entry that was refused.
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
            m_indexes.ApplySortIndexSlot(i, sorts.slots[i]);
    }
    SortTimeArray times;
    if (ReadNamed(m_namedObjects, times, kTagSortTimes, 0))
        m_indexes.SetSortTimes(std::move(times.times));
    // Runs after the stored slots and times are applied, so that it completes what the file
    // supplied instead of being overwritten by it.
    m_indexes.CompleteSortIndexes(m_defaults.customSort);
    ReadNamed(m_namedObjects, m_indexes.GetDuplicateOptions(), kTagDuplicateOptions, 0);
}

void DBDatabase::StoreNamedObjects()
{
    VisitSetsAndStopLists([this](auto& member, uint32_t tag, uint32_t id) {
        ReplaceNamed(m_namedObjects, member, tag, id);
    });
    // The arrays are temporary copies in the stored form. They are compared with the stored
    // objects, so an unchanged sort setup causes no page writes.
    SortIndexArray sorts{m_indexes.GetSortIndexSlots()};
    ReplaceNamed(m_namedObjects, sorts, kTagSortIndexes, 0);
    SortTimeArray times{m_indexes.GetSortTimes()};
    ReplaceNamed(m_namedObjects, times, kTagSortTimes, 0);
    ReplaceNamed(m_namedObjects, m_indexes.GetDuplicateOptions(), kTagDuplicateOptions, 0);
    ReplaceNamed(m_namedObjects, m_collation, kTagLanguageSort, 0);
}

void DBDatabase::WriteDataHeader()
{
    // The trees' headers below must describe the sets as changed.
    m_indexes.WritePending();
    // Files of versions below 1024 are never written: they are converted into a new file.
    if (GetVersion() < kDatabaseFirstUpdatableVersion ||
        !DataHeaderLayoutFor(GetVersion()).writable)
        return;
    // Replacing objects can change the trees whose headers are part of the data header, so
    // WriteHeader has to come after both calls.
    StoreNamedObjects();
    StoreGroups();
    m_data.BTPagedFile::WriteHeader();
}

// Pending index changes are dropped here, not written. Whatever should be kept must have gone
// through WriteDataHeader beforehand.
void DBDatabase::OnDataClosed()
{
    m_data.BTPagedFile::OnClosed();
    m_indexes.DiscardPending();
    m_allRecords.Clear();
    m_marked.Clear();
    m_duplicates.Clear();
    m_authorStops = StopWordList();
    m_genericStops = StopWordList();
    m_groups.clear();
}

void DBDatabase::OnDataAborted()
{
    m_data.BTPagedFile::OnAborted();
    m_indexes.DiscardPending();
    m_authorStops = StopWordList();
    m_genericStops = StopWordList();
}

bool DBDatabase::LoadObject(CObject& object, uint32_t id)
{
    // Stored objects share the tree with the database's own named objects and are kept apart by
    // their tag. The object is filled in place, and false means that none has this id.
    return m_namedObjects.ReadObjectInto(object, NamedObjectTree::MainKey(kTagStoredObject, id));
}

void DBDatabase::StoreObject(CObject& object, uint32_t id)
{
    // Checked first, so a read-only database is refused before the tree is touched.
    RequireWritable();
    m_namedObjects.ReplaceObject(object, kTagStoredObject, id);
}

} // namespace qx
