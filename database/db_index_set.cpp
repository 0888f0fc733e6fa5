/*
 * Keeps the indexes of a database in step with its records: eight record-set indexes, the
 * maintained sort indexes and, for updates and removals, the open sorted lists. The record-set
 * indexes defer their writes under one shared budget until WritePending, or drop them in
 * DiscardPending. Keys may be made ahead by a KeyMaker, which notes the settings it worked with;
 * AddRecord uses such keys only while those settings still hold. The tree headers are also loaded,
 * stored, saved and restored here, and pending sets are dropped before the trees are bound to
 * another file.
 */
#include "database/db_index_set.h"

#include <exception>
#include <utility>

#include "database/sort_index_definitions.h"
#include "platform/archive.h"

namespace qx {

void SortIndexSlot::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << tree.root << tree.firstLeaf << tree.lastLeaf << tree.itemCount << tree.objectCount
           << tree.height;
    } else {
        // Loaded into a local first, so a header refused for its height leaves `tree` as it was.
        BTreeHeader loaded;
        ar >> loaded.root >> loaded.firstLeaf >> loaded.lastLeaf >> loaded.itemCount >>
            loaded.objectCount >> loaded.height;
        if (loaded.height > kMaxLevels)
            ar.ThrowException(CArchiveException::badIndex);
        tree = loaded;
    }
    spec.Serialize(ar);
}

DBIndexSet::DBIndexSet(KeyFile& keyFile, const TermKeyContext& terms, SortedListDatabase& site,
                       const WorkformListBase& workforms)
    : m_keyFile(keyFile), m_site(site), m_workform(workforms),
      m_author(TermIndexKind::Author, terms), m_journal(TermIndexKind::Journal, terms),
      m_title(TermIndexKind::Title, terms), m_keyword(TermIndexKind::Keyword, terms)
{
    // Leaf-count indexes are tied to trees by number, 0 to 4 in this order. The date, word-prefix
    // and duplicate trees are given none here.
    m_workform.Tree().SetLeafCountIndex(&m_keyFile.GetLeafCountIndex(0));
    m_author.Tree().SetLeafCountIndex(&m_keyFile.GetLeafCountIndex(1));
    m_journal.Tree().SetLeafCountIndex(&m_keyFile.GetLeafCountIndex(2));
    m_title.Tree().SetLeafCountIndex(&m_keyFile.GetLeafCountIndex(3));
    m_keyword.Tree().SetLeafCountIndex(&m_keyFile.GetLeafCountIndex(4));
    for (unsigned i = 0; i < kSortIndexCount; ++i)
        m_sortIndexes.push_back(std::make_unique<SortedRecordList>());
    m_duplicate.Bind(&m_site);
    ForEachRecordSetIndex([this](auto& index) {
        index.SetDeferredWrites(true);
        index.JoinBudget(m_pendingBudget);
    });
    // Needs the lists created above, since it binds each of them to the key file.
    ResetSortIndexes();
}

template <class Op> void DBIndexSet::ForEachRecordSetIndex(Op op)
{
    // The indexes are of different types, so op must accept each of them, as a generic lambda
    // does. WriteLargestPending identifies an index by its place in this order, which therefore
    // has to be the same on every call.
    op(m_workform);
    op(m_author);
    op(m_journal);
    op(m_title);
    op(m_date);
    op(m_keyword);
    op(m_wordPrefix);
    op(m_duplicate);
}

void DBIndexSet::WritePending()
{
    // Declared ahead of the loop so that the hold on the budget lasts until the last index has
    // written.
    const PendingSetBudget::HandBackHold hold(m_pendingBudget);
    ForEachRecordSetIndex([](auto& index) { index.WritePending(); });
}

void DBIndexSet::DiscardPending()
{
    ForEachRecordSetIndex([](auto& index) { index.DiscardPending(); });
}

uint64_t DBIndexSet::PendingFileBound()
{
    uint64_t bound = 0;
    ForEachRecordSetIndex([&bound](auto& index) { bound += index.PendingFileBound(); });
    return bound;
}

bool DBIndexSet::WriteLargestPending()
{
    // With no common type to point to, the first pass remembers the place of the largest index and
    // the second counts up to it again. Bounds of 10, 40, 40 and then zeros give place 1, as the
    // strict comparison keeps the first of equals. If every bound is zero, nothing is written and
    // the answer is false.
    size_t largest = 0, at = 0, place = 0;
    ForEachRecordSetIndex([&](auto& index) {
        if (const size_t bound = index.PendingFileBound(); bound > largest) {
            largest = bound;
            place = at;
        }
        ++at;
    });
    if (largest == 0)
        return false;
    at = 0;
    ForEachRecordSetIndex([&](auto& index) {
        if (at++ == place)
            index.WritePending();
    });
    return true;
}

// --- Record changes.

void DBIndexSet::AddRecord(DBRecord& record, RecordSet& duplicates)
{
    // The exchange clears m_nextKeys, so prepared keys serve one record at most and cannot be
    // applied to the next. If CurrentKeys refuses them, keys is null and each index works from the
    // record itself.
    const RecordKeys* keys = CurrentKeys(std::exchange(m_nextKeys, nullptr));
    const int32_t number = record.GetRecordNumber();
    m_workform.AddRecord(record);
    if (keys) {
        // The positions in terms are those KeyMaker::Make fills: 0 author, 1 journal, 2 title, 3
        // keyword.
        m_author.AddRecordTerms(record, keys->terms[0]);
        m_journal.AddRecordTerms(record, keys->terms[1]);
        m_title.AddRecordTerms(record, keys->terms[2]);
    } else {
        m_author.AddRecord(record);
        m_journal.AddRecord(record);
        m_title.AddRecord(record);
    }
    m_date.AddRecord(record);
    if (keys) {
        m_keyword.AddRecordTerms(record, keys->terms[3]);
        m_wordPrefix.AddRecordPrefixes(number, keys->prefixes);
    } else {
        m_keyword.AddRecord(record);
        m_wordPrefix.AddRecord(record);
    }
    for (size_t i = 0; i < m_sortIndexes.size(); ++i) {
        SortedRecordList& list = *m_sortIndexes[i];
        if (!list.Spec().maintained)
            continue;
        // Falls back list by list: a sort index without prepared parts still gets its key from the
        // record.
        if (keys && keys->sortParts[i])
            list.AddRecordParts(*keys->sortParts[i], number);
        else
            list.AddRecord(record);
    }
    if (keys)
        m_duplicate.AddRecordKey(keys->duplicateKey, number, duplicates);
    else
        m_duplicate.AddRecord(record, duplicates);
}

bool DBIndexSet::HasDuplicate(DBRecord& record, const RecordKeys* keys)
{
    // Unlike AddRecord this leaves m_nextKeys alone, so a check for duplicates does not use up
    // keys meant for the add that follows.
    keys = CurrentKeys(keys);
    return keys ? m_duplicate.HasKey(keys->duplicateKey) : m_duplicate.HasDuplicate(record);
}

// --- Keys made apart.

template <class Stamp> void DBIndexSet::KeyMaker::VisitStamps(const DBIndexSet& set, Stamp stamp)
{
    // The constructor pushes the stamps in this order and CurrentKeys compares them by position,
    // so both must go through this one function. The workform and date indexes are left out
    // because RecordKeys holds nothing for them.
    for (const CachedSetTree* index : {static_cast<const CachedSetTree*>(&set.m_author),
                                       static_cast<const CachedSetTree*>(&set.m_journal),
                                       static_cast<const CachedSetTree*>(&set.m_title),
                                       static_cast<const CachedSetTree*>(&set.m_keyword),
                                       static_cast<const CachedSetTree*>(&set.m_wordPrefix),
                                       static_cast<const CachedSetTree*>(&set.m_duplicate)})
        stamp(index->TreeReplacements());
    for (const auto& list : set.m_sortIndexes)
        stamp(list->HeaderReplacements());
}

DBIndexSet::KeyMaker::KeyMaker(const DBIndexSet& set)
    : m_set(set), m_collation(set.m_site.GetLanguageSort().GetLanguage()),
      m_authorStops(set.m_site.GetAuthorStopList()), m_genericStops(set.m_site.GetGenericStopList())
{
    // The stamps, sort specs and duplicate options are the reference against which CurrentKeys
    // later judges the keys. m_set refers to the index set itself, which must therefore outlive
    // the maker.
    VisitStamps(set, [this](uint64_t stamp) { m_stamps.push_back(stamp); });
    m_collation.SetStoredVersion(set.m_site.GetLanguageSort().GetStoredVersion());
    for (const auto& list : set.m_sortIndexes)
        m_sorts.push_back(list->Spec());
    m_duplicate.Assign(set.m_duplicate.Options());
}

void DBIndexSet::KeyMaker::Make(const DBRecord& record, RecordKeys& keys) const
{
    // Built from the maker's own members rather than asked of the site again, so the keys agree
    // with the state CurrentKeys compares. Make does not set keys.maker; the caller has to, as
    // keys without a maker are refused.
    const TermKeyContext context{m_collation, m_authorStops, m_genericStops};
    const TermIndex* terms[] = {&m_set.m_author, &m_set.m_journal, &m_set.m_title,
                                &m_set.m_keyword};
    for (size_t i = 0; i < keys.terms.size(); ++i)
        terms[i]->MakeTermKeys(record, context, keys.terms[i]);
    m_set.m_wordPrefix.MakePrefixes(record, keys.prefixes);
    // Clears parts left from an earlier record when keys is reused, and gives every sort index a
    // slot. Those not maintained keep nullopt.
    keys.sortParts.assign(m_sorts.size(), std::nullopt);
    for (size_t i = 0; i < m_sorts.size(); ++i)
        if (m_sorts[i].maintained)
            keys.sortParts[i] = SortedRecordList::MakeRecordParts(record, m_sorts[i], context);
    keys.duplicateKey =
        m_duplicate.fieldCount > 0
            ? DuplicateIndex::MakeKey(record, m_duplicate, m_authorStops, m_genericStops)
            : std::string();
}

std::shared_ptr<const DBIndexSet::KeyMaker> DBIndexSet::MakeKeyMaker() const
{
    return std::make_shared<const KeyMaker>(*this);
}

const DBIndexSet::RecordKeys* DBIndexSet::CurrentKeys(const RecordKeys* keys) const
{
    // Keys made for another index set are refused even if its settings are equal.
    if (!keys || !keys->maker || &keys->maker->m_set != this)
        return nullptr;
    const KeyMaker& maker = *keys->maker;
    const CLanguageSort& collation = m_site.GetLanguageSort();
    if (maker.m_collation.GetLanguage() != collation.GetLanguage() ||
        maker.m_collation.GetStoredVersion() != collation.GetStoredVersion() ||
        maker.m_duplicate.IsDifferent(m_duplicate.Options()))
        return nullptr;
    // There are 60 stamps, six from trees and 54 from sort lists, and a single difference rejects
    // the keys. The visitor cannot stop early, so the result is gathered in a flag.
    size_t at = 0;
    bool replaced = false;
    KeyMaker::VisitStamps(*this,
                          [&](uint64_t stamp) { replaced |= maker.m_stamps[at++] != stamp; });
    if (replaced)
        return nullptr;
    for (size_t i = 0; i < m_sortIndexes.size(); ++i) {
        const SortSpec& spec = m_sortIndexes[i]->Spec();
        // The maintained flag is compared on its own as well as through IsEqual, because it
        // decides whether Make produced parts for this index.
        if (spec.maintained != maker.m_sorts[i].maintained || !spec.IsEqual(maker.m_sorts[i]))
            return nullptr;
    }
    return keys;
}

void DBIndexSet::UpdateRecord(DBRecord& before, DBRecord& after, RecordSet& duplicates)
{
    m_workform.UpdateRecord(before, after);
    m_author.UpdateRecord(before, after);
    m_journal.UpdateRecord(before, after);
    m_title.UpdateRecord(before, after);
    m_date.UpdateRecord(before, after);
    m_keyword.UpdateRecord(before, after);
    m_wordPrefix.UpdateRecord(before, after);
    for (auto& list : m_sortIndexes)
        if (list->Spec().maintained)
            list->UpdateRecord(before, after);
    // Open lists are chosen by the number of `after`, and those whose record set lacks it are left
    // alone.
    ForOpenListsHolding(after.GetRecordNumber(),
                        [&](SortedRecordList& list) { list.UpdateRecord(before, after); });
    m_duplicate.UpdateRecord(before, after, duplicates);
}

void DBIndexSet::RemoveRecord(DBRecord& record, RecordSet& duplicates)
{
    RemoveFromIndexes(record, duplicates,
                      [&](SortedRecordList& list, size_t) { list.RemoveRecord(record); });
}

void DBIndexSet::GatherRemoval(DBRecord& record, RecordSet& duplicates)
{
    // The sort keys are made now, while the record is at hand, but their removal waits for
    // RemoveGathered; the other indexes and the open lists change at once. The resize is needed
    // because RemoveGathered leaves m_gathered empty, and it keeps batches already begun.
    m_gathered.resize(m_sortIndexes.size());
    RemoveFromIndexes(record, duplicates, [&](SortedRecordList& list, size_t index) {
        SortItem& item = m_gathered[index].emplace_back(list.MakeRecordKey(record));
        // Counts the item and its reserved capacity, not just the used length, so the total
        // follows the memory held.
        m_gatheredBytes += sizeof(SortItem) + item.capacity();
    });
}

template <class SortStep>
void DBIndexSet::RemoveFromIndexes(DBRecord& record, RecordSet& duplicates, SortStep sortStep)
{
    // Shared by RemoveRecord and GatherRemoval, which differ only in sortStep: the one removes
    // from the list directly, the other files the key under the list's index.
    m_workform.RemoveRecord(record);
    m_author.RemoveRecord(record);
    m_journal.RemoveRecord(record);
    m_title.RemoveRecord(record);
    m_date.RemoveRecord(record);
    m_keyword.RemoveRecord(record);
    m_wordPrefix.RemoveRecordPrefixes(record);
    for (size_t i = 0; i < m_sortIndexes.size(); ++i)
        if (m_sortIndexes[i]->Spec().maintained)
            sortStep(*m_sortIndexes[i], i);
    ForOpenListsHolding(record.GetRecordNumber(),
                        [&](SortedRecordList& list) { list.RemoveRecord(record); });
    m_duplicate.RemoveRecord(record, duplicates);
}

void DBIndexSet::RemoveGathered()
{
    // Taken out of the batch first, so that nothing is removed twice; an index that fails does
    // not keep the others from their removals, and the first failure goes on.
    std::vector<std::vector<SortItem>> gathered;
    gathered.swap(m_gathered);
    m_gatheredBytes = 0;
    std::exception_ptr failure;
    for (size_t i = 0; i < gathered.size(); ++i) {
        // An index with no gathered keys is not touched at all.
        if (gathered[i].empty())
            continue;
        try {
            m_sortIndexes.at(i)->RemoveItems(std::move(gathered[i]));
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

template <class Op> void DBIndexSet::ForOpenListsHolding(int32_t number, Op op)
{
    // A copy: a list may go away while another one changes.
    const std::vector<TempFileSortedRecordList*> lists = m_openLists;
    for (TempFileSortedRecordList* list : lists)
        if (list->Records().Contains(number))
            op(*list);
}

// --- Trees.

std::vector<BTree*> DBIndexSet::GetKeyFileTrees()
{
    // Nine trees for eight indexes, as the date index has two. SaveTrees and RestoreTrees pair
    // headers with trees by position, so the order here must not differ between the two calls.
    return {&m_workform.Tree(), &m_author.Tree(),     &m_journal.Tree(),
            &m_title.Tree(),    &m_date.StartTree(),  &m_date.EndTree(),
            &m_keyword.Tree(),  &m_wordPrefix.Tree(), &m_duplicate.Tree()};
}

BTree& DBIndexSet::Tree(DataHeaderTree which)
{
    switch (which) {
    case DataHeaderTree::workform:
        return m_workform.Tree();
    case DataHeaderTree::author:
        return m_author.Tree();
    case DataHeaderTree::journal:
        return m_journal.Tree();
    case DataHeaderTree::title:
        return m_title.Tree();
    case DataHeaderTree::dateStart:
        return m_date.StartTree();
    case DataHeaderTree::dateEnd:
        return m_date.EndTree();
    case DataHeaderTree::keyword:
        return m_keyword.Tree();
    case DataHeaderTree::wordPrefix:
        return m_wordPrefix.Tree();
    default:
        break;
    }
    // Reached for duplicates, but also for records, groups and namedObjects, which live in the
    // data file; callers must pass key-file trees only.
    return m_duplicate.Tree();
}

void DBIndexSet::SerializeTree(CArchive& ar, DataHeaderTree which)
{
    // Storing the header must not cost the duplicate index what it knows of its keys.
    if (which == DataHeaderTree::duplicates) {
        m_duplicate.SerializeHeader(ar, &m_keyFile);
        return;
    }
    BTree& tree = Tree(which);
    if (ar.IsLoading())
        tree.Attach(&m_keyFile);
    tree.Serialize(ar);
}

void DBIndexSet::AttachEmptyTrees()
{
    DiscardPending(); // they belong to the trees' previous file
    for (BTree* tree : GetKeyFileTrees())
        tree->Attach(&m_keyFile);
    m_duplicate.AttachEmpty(&m_keyFile); // known empty again
    for (auto& list : m_sortIndexes) {
        // A copy and not a reference, since it has to outlast Attach: the list is emptied but its
        // definition is put back.
        const SortSpec spec = list->Spec();
        list->Attach(&m_keyFile, &m_site);
        list->Spec() = spec;
    }
}

DBIndexSet::SavedTrees DBIndexSet::SaveTrees()
{
    // Takes headers, specs and times, not pages. What the headers point to must still be in the
    // key file when RestoreTrees brings them back.
    SavedTrees saved;
    for (BTree* tree : GetKeyFileTrees())
        saved.trees.push_back(tree->Header());
    saved.sortIndexes = GetSortIndexSlots();
    saved.sortTimes = m_sortTimes;
    return saved;
}

void DBIndexSet::RestoreTrees(const SavedTrees& saved)
{
    // Sets a pass left unwritten belong to the abandoned key file; reaching the trees below
    // would write them into the one that is back.
    DiscardPending();
    const std::vector<BTree*> trees = GetKeyFileTrees();
    // Bounded by the shorter of the two lists, so trees without a saved header keep their present
    // state.
    for (size_t i = 0; i < trees.size() && i < saved.trees.size(); ++i) {
        trees[i]->Attach(&m_keyFile);
        trees[i]->SetHeader(saved.trees[i]);
    }
    for (unsigned i = 0; i < saved.sortIndexes.size() && i < kSortIndexCount; ++i)
        ApplySortIndexSlot(i, saved.sortIndexes[i]);
    m_sortTimes = saved.sortTimes;
}

// --- Sort indexes.

void DBIndexSet::ResetSortIndexes()
{
    for (auto& list : m_sortIndexes) {
        list->Attach(&m_keyFile, &m_site);
        list->Spec() = SortSpec();
    }
    m_sortTimes.assign(kSortIndexCount, 0);
}

void DBIndexSet::SetDefaultSortIndexes(const SortSpec& customSort)
{
    // Read once, so all the default sort indexes carry the same time.
    const uint32_t now = RecordNow();
    for (unsigned i = 0; i < kSortIndexCount; ++i) {
        m_sortIndexes[i]->Spec() = DefaultSortIndexSpec(i, customSort);
        m_sortTimes[i] = now;
    }
}

void DBIndexSet::CompleteSortIndexes(const SortSpec& customSort)
{
    // Pads a shorter list with zeros and keeps the times already there, so the loop can index it
    // up to 53. Eight loaded times, for example, are followed by 46 zeros.
    m_sortTimes.resize(kSortIndexCount, 0);
    const uint32_t now = RecordNow();
    for (unsigned i = kFirstCompletedSortIndex; i < kSortIndexCount; ++i) {
        // Only a spec that CompleteSortIndexSpec reports on gets a new time; the others keep
        // theirs.
        if (CompleteSortIndexSpec(i, m_sortIndexes[i]->Spec(), customSort))
            m_sortTimes[i] = now;
    }
}

std::vector<SortIndexSlot> DBIndexSet::GetSortIndexSlots() const
{
    std::vector<SortIndexSlot> slots;
    for (const auto& list : m_sortIndexes)
        slots.push_back(SortIndexSlot{list->Header(), list->Spec()});
    return slots;
}

void DBIndexSet::ApplySortIndexSlot(unsigned index, const SortIndexSlot& slot)
{
    // An index of 54 or more throws std::out_of_range here, before anything is changed.
    SortedRecordList& list = *m_sortIndexes.at(index);
    list.Attach(&m_keyFile, &m_site);
    list.SetHeader(slot.tree);
    list.Spec() = slot.spec;
}

// --- Sorted lists of record sets.

SortedRecordList* DBIndexSet::GetSortedRecordList(unsigned index, const RecordSet& set)
{
    // An open list is shared only if both its spec and its record set are equal, so two callers
    // may receive the same pointer.
    const SortSpec& spec = GetSortSpec(index);
    for (TempFileSortedRecordList* list : m_openLists)
        if (list->Spec().IsEqual(spec) && list->Records().IsEqual(set))
            return list;
    return CreateSortedRecordList(index, set);
}

SortedRecordList* DBIndexSet::CreateSortedRecordList(unsigned index, const RecordSet& set)
{
    // The list enters m_openLists only after Build has succeeded; if Build throws, the unique_ptr
    // frees it and no stale pointer stays behind. On return the set gives up ownership, and
    // m_openLists keeps a plain pointer that RemoveSortedRecordList must take out when the list
    // goes.
    auto list = std::make_unique<TempFileSortedRecordList>(&m_site, set, GetSortSpec(index));
    list->Build();
    list->SetDeleteAtZero(true);
    m_openLists.push_back(list.get());
    return list.release();
}

void DBIndexSet::RemoveSortedRecordList(SortedRecordList* list)
{
    // Forgets the pointer without deleting the list; one that is not registered changes nothing.
    std::erase_if(m_openLists, [list](TempFileSortedRecordList* open) { return open == list; });
}

} // namespace qx
