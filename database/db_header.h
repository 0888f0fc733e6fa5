// The data file (.qdt) of a database: its kind and version, the named objects it holds, and
// which header fields each version it reads carries.
//
// Header after the paged-file header, version 1030 (little-endian; "tree" = 22-byte tree header):
//   #  field                        where the tree lives
//   1  record tree                  data file
//   2  group tree                   data file
//   3  named-object tree            data file
//   4  workform index tree          key file
//   5  author index tree            key file
//   6  journal index tree           key file
//   7  title index tree             key file
//   8  date index start tree        key file
//   9  date index end tree          key file
//  10  keyword index tree           key file
//  11  word-prefix tree             key file
//  12  u16 current sort index
//  13  u16 ascending flag
//  14  u32 starting record ID
//  15  u32 record ID increment
//  16  u16 renumber sort index
//  17  u32 reserved (written back unchanged)
//  18  duplicate index tree         key file
// Older versions differ as DataHeaderLayout describes.
#pragma once

#include <cstdint>

#include "database/storage/key_file.h" // kKeyFileVersion: below it the key file is rebuilt

namespace qx {

class CArchive;

// The data file's kind is kDatabaseFileKind (foundation/file_header.h).
constexpr uint16_t kDatabaseVersion = 1030;
constexpr uint16_t kDatabaseFirstUpdatableVersion = 1024; // below: convert to a new file
constexpr uint16_t kDatabaseVersion769 = 769;             // read only, never written beyond field 3
constexpr unsigned kDatabasePageLimit = 50;

constexpr unsigned kSortIndexCount = 54;
constexpr unsigned kCountedSortIndexesStored = 8; // version 1029 writes n = 8

// Named-object tags: a u32 compared as a number and written little-endian (so the file shows
// some tags spelled backward, e.g. SMOD as 44 4F 4D 53).
constexpr uint32_t kTagRecordSet = 0x54455352;        // "RSET": ids below
constexpr uint32_t kTagStringList = 0x23525453;       // "STR#": ids below
constexpr uint32_t kTagSortIndexes = 0x534F5254;      // "SORT" 0: u16 54, then 54 sorted lists
constexpr uint32_t kTagSortTimes = 0x534D4F44;        // "SMOD" 0: u16 54, then 54 u32 times
constexpr uint32_t kTagDuplicateOptions = 0x44555045; // "DUPE" 0
constexpr uint32_t kTagLanguageSort = 0x4C535254;     // "LSRT" 0
constexpr uint32_t kTagStoredObject = 0x206A624F; // "Obj ": objects the document stores by number

constexpr uint32_t kIdAllRecords = 0;
constexpr uint32_t kIdMarkedRecords = 1;
constexpr uint32_t kIdDuplicateRecords = 2;
constexpr uint32_t kIdAuthorStopList = 1000;
constexpr uint32_t kIdGenericStopList = 1001;

// Which header fields a data-file version carries (field numbers of the table above).
struct DataHeaderLayout {
    bool treesBeyondField3 = true;         // false: the header ends after the named-object tree
    bool journalIndex = true;              // field 6
    bool wordPrefixTree = true;            // field 11
    bool discardedTermTree = false;        // 769: one term-index tree header after field 7, dropped
    unsigned fixedSortIndexes = 0;         // serialised sort indexes (0..n-1) before the numbering
    bool discardedNinthSortIndex = false;  // 1025-1028: one more serialised list, dropped
    bool countedSortIndexes = false;       // 1029: u16 n, then n (list, u32 time) pairs
    bool numberingAsU32 = false;           // 769: five u32 numbering fields, no reserved word
    bool reservedWord = true;              // field 17
    bool duplicateTree = true;             // field 18
    bool duplicateOptionsInHeader = false; // after field 18 (1025-1029)
    bool writable = true;                  // false: a header of this version is never written
};

// The layout of a version; versions above kDatabaseVersion have none (callers refuse them).
DataHeaderLayout DataHeaderLayoutFor(uint16_t version);

// The trees whose 22-byte headers a data-file header holds, in file order.
enum class DataHeaderTree {
    records,
    groups,
    namedObjects, // data file
    workform,
    author,
    journal,
    title,
    dateStart,
    dateEnd,
    keyword,
    wordPrefix,
    duplicates, // key file
};

// Fields 12 to 17 (769: five u32 and no reserved word, loaded only).
struct DataHeaderNumbering {
    uint16_t currentSortIndex = 0;
    uint16_t ascending = 0;
    uint32_t startingRecordId = 0;
    uint32_t recordIdIncrement = 0;
    uint16_t renumberSortIndex = 0;
    uint32_t reserved = 0;
    void Serialize(CArchive& ar, const DataHeaderLayout& layout);
};

// What one walk of a data-file header loads into or stores from. DBDatabase keeps every
// field; DatabaseHeaderReader keeps only what lives in the data file.
class DataHeaderFields {
public:
    virtual ~DataHeaderFields() = default;
    // The tree's header; loading binds the tree to its file first.
    virtual void SerializeTree(CArchive& ar, DataHeaderTree tree) = 0;
    // Loading only: a tree this version lacks, which starts empty.
    virtual void AbsentTree(DataHeaderTree) {}
    // Sort index `index` (below kSortIndexCount) as SORT stores it: tree header, then SortSpec.
    virtual void SerializeSortIndex(CArchive& ar, unsigned index) = 0;
    // Its u32 time stamp (1029 only).
    virtual void SerializeSortTime(CArchive& ar, unsigned index) = 0;
    virtual void SerializeNumbering(CArchive& ar, const DataHeaderLayout& layout) = 0;
    virtual void SerializeDuplicateOptions(CArchive& ar) = 0;
};

// Walks the header fields that follow the paged-file part, in the layout of `version`
// (versions above 1030, which only the header reader accepts, walk as 1030). What a layout marks
// discarded (769's extra term tree, the ninth sort index of 1025-1028) is read into a scratch
// object and dropped. Loading a 1029 header that announces more than 54 sort indexes raises the
// badIndex archive exception.
void SerializeDataHeaderFields(CArchive& ar, uint16_t version, DataHeaderFields& fields);

// What opening a data file of a version asks of the user.
enum class DataVersionAction {
    Current, // open as is
    Update,  // 1024-1029: "OK to update" then rebuild the key file and store as 1030
    Convert, // below 1024: offer conversion to a new file; the open itself always ends
    TooNew,  // above 1030: refused before any prompt
};
DataVersionAction ClassifyDataVersion(uint16_t version);

// What opening the key file asks of the user, once it has opened.
enum class KeyFileAction {
    Current,          // version 1047 or later with the current collation version
    CollationChanged, // version 1047 or later, built with another collation version
    Update,           // version 1046 or earlier
};
KeyFileAction ClassifyKeyFile(uint16_t keyFileVersion, uint16_t storedCollationVersion,
                              uint16_t currentCollationVersion);

} // namespace qx
