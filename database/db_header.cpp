/*
 * Turns a data-file version into a set of layout flags and walks the header fields in file order
 * under those flags. Loading and storing share the one walk: the archive's direction decides which
 * way the bytes go, and the DataHeaderFields object passed in supplies or receives the values. Two
 * small classifiers then tell from version numbers what opening the data file or the key file
 * calls for.
 */
#include "database/db_header.h"

#include "database/index/sorted_record_list.h"
#include "database/storage/text_key_tree.h"
#include "platform/archive.h"

namespace qx {

DataHeaderLayout DataHeaderLayoutFor(uint16_t version)
{
    // Starts as the 1030 layout, from the member defaults. The tests run from the newest version
    // down and return at once, so each range has its upper end set by the test before it.
    DataHeaderLayout layout;
    if (version >= kDatabaseVersion)
        return layout;
    if (version == 1029) {
        layout.countedSortIndexes = true;
        layout.duplicateOptionsInHeader = true;
        return layout;
    }
    // Versions 1025 to 1028, since 1029 has already returned. 1027, for example, carries eight
    // sort indexes, a ninth that is dropped, the duplicate tree and the duplicate options.
    if (version >= 1025) {
        layout.fixedSortIndexes = 8;
        layout.discardedNinthSortIndex = true;
        layout.duplicateOptionsInHeader = true;
        return layout;
    }
    if (version == 1024) {
        layout.fixedSortIndexes = 8;
        layout.duplicateTree = false;
        return layout;
    }
    if (version >= 784) {
        layout.journalIndex = false;
        layout.fixedSortIndexes = 7;
        layout.duplicateTree = false;
        return layout;
    }
    if (version == kDatabaseVersion769) {
        layout.journalIndex = false;
        layout.wordPrefixTree = false;
        layout.discardedTermTree = true;
        layout.fixedSortIndexes = 7;
        layout.numberingAsU32 = true;
        layout.reservedWord = false;
        layout.duplicateTree = false;
        layout.writable = false;
        return layout;
    }
    // What is left is any version below 784 except 769.
    DataHeaderLayout bare;
    bare.treesBeyondField3 = false;
    bare.journalIndex = bare.wordPrefixTree = bare.reservedWord = bare.duplicateTree = false;
    return bare;
}

void DataHeaderNumbering::Serialize(CArchive& ar, const DataHeaderLayout& layout)
{
    // The 16-bit members are read through u32 locals so that the archive advances by four bytes
    // for each; only the low 16 bits are kept. `reserved` is not touched on this path.
    if (layout.numberingAsU32) { // 769, never stored
        uint32_t current = 0, asc = 0, renumber = 0;
        ar >> current >> asc >> startingRecordId >> recordIdIncrement >> renumber;
        currentSortIndex = static_cast<uint16_t>(current);
        ascending = static_cast<uint16_t>(asc);
        renumberSortIndex = static_cast<uint16_t>(renumber);
        return;
    }
    if (ar.IsStoring())
        ar << currentSortIndex << ascending << startingRecordId << recordIdIncrement
           << renumberSortIndex;
    else
        ar >> currentSortIndex >> ascending >> startingRecordId >> recordIdIncrement >>
            renumberSortIndex;
    if (layout.reservedWord)
        ar.IsStoring() ? ar << reserved : ar >> reserved;
}

void SerializeDataHeaderFields(CArchive& ar, uint16_t version, DataHeaderFields& fields)
{
    const DataHeaderLayout layout = DataHeaderLayoutFor(version);
    // A tree the version lacks takes up no bytes: loading reports it through AbsentTree, storing
    // does nothing.
    const auto tree = [&](DataHeaderTree which, bool present) {
        if (present)
            fields.SerializeTree(ar, which);
        else if (ar.IsLoading())
            fields.AbsentTree(which);
    };
    tree(DataHeaderTree::records, true);
    tree(DataHeaderTree::groups, true);
    tree(DataHeaderTree::namedObjects, true);
    // Ends the walk for a bare layout; AbsentTree is not called for the trees after this point.
    if (!layout.treesBeyondField3)
        return;
    tree(DataHeaderTree::workform, true);
    tree(DataHeaderTree::author, true);
    tree(DataHeaderTree::journal, layout.journalIndex);
    tree(DataHeaderTree::title, true);
    if (layout.discardedTermTree) {
        // The header must be read although nobody keeps it, or the fields after it would be taken
        // from the wrong offset.
        TextKeyTree discarded;
        discarded.Serialize(ar);
    }
    tree(DataHeaderTree::dateStart, true);
    tree(DataHeaderTree::dateEnd, true);
    tree(DataHeaderTree::keyword, true);
    tree(DataHeaderTree::wordPrefix, layout.wordPrefixTree);

    if (layout.countedSortIndexes) {
        // The initial value matters for storing only; loading overwrites it.
        uint16_t count = kCountedSortIndexesStored;
        ar.IsStoring() ? ar << count : ar >> count;
        // Checked before the loop because i is passed on as a sort index: 54 is accepted, 55
        // raises.
        if (count > kSortIndexCount)
            ar.ThrowException(CArchiveException::badIndex);
        for (unsigned i = 0; i < count; ++i) {
            fields.SerializeSortIndex(ar, i);
            fields.SerializeSortTime(ar, i);
        }
    } else {
        for (unsigned i = 0; i < layout.fixedSortIndexes; ++i)
            fields.SerializeSortIndex(ar, i);
        if (layout.discardedNinthSortIndex) {
            SortedRecordList ninth;
            ninth.Serialize(ar); // stores an empty one: no reader keeps it
        }
    }
    fields.SerializeNumbering(ar, layout);
    tree(DataHeaderTree::duplicates, layout.duplicateTree);
    if (layout.duplicateOptionsInHeader)
        fields.SerializeDuplicateOptions(ar);
}

DataVersionAction ClassifyDataVersion(uint16_t version)
{
    // 1031 is TooNew, 1030 Current, 1024 Update and 1023 Convert.
    if (version > kDatabaseVersion)
        return DataVersionAction::TooNew;
    if (version == kDatabaseVersion)
        return DataVersionAction::Current;
    if (version >= kDatabaseFirstUpdatableVersion)
        return DataVersionAction::Update;
    return DataVersionAction::Convert;
}

KeyFileAction ClassifyKeyFile(uint16_t keyFileVersion, uint16_t storedCollationVersion,
                              uint16_t currentCollationVersion)
{
    // An old key file is rebuilt whatever its collation, so the collation versions are compared
    // only after this test.
    if (keyFileVersion < kKeyFileVersion)
        return KeyFileAction::Update;
    return storedCollationVersion == currentCollationVersion ? KeyFileAction::Current
                                                             : KeyFileAction::CollationChanged;
}

} // namespace qx
