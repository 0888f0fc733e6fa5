// Record transfer between record lists, database windows and programs, without the windows:
// what travels on the clipboard and in a drag is a reference to records (the source
// database's path and a set of record numbers), never the records themselves.
//
// Two formats, by name:
//   "Quillex5.DragDropSource": the drag identity, 8 bytes: u32 the program instance's token,
//       u32 the identity of the record list that started the drag (little-endian);
//   "Quillex5.RecordListData": a RecordTransferData archive: the path (string form of
//       platform/archive.h), then the record set's archive form (database/record_set.h).
//
// Both come from outside (any program may offer them), so loading is bounded: the whole block
// at most kMaxTransferBytes, every length within the bytes present, at most kMaxTransferChunks
// chunks, nothing left over; the path must be absolute and name an existing regular file with
// a database header; the records used are those the source database holds.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "database/record_set.h"

namespace qx {

class CView;
class DBDocument;
class GroupHandle;

inline constexpr const char* kDragDropSourceFormat = "Quillex5.DragDropSource";
inline constexpr const char* kRecordListDataFormat = "Quillex5.RecordListData";
inline constexpr size_t kMaxTransferBytes = size_t{16} << 20;
inline constexpr int kMaxTransferChunks = 16384; // record numbers below 16,777,216
inline constexpr size_t kMaxTransferPath = 4096;

struct RecordTransferData {
    std::filesystem::path databasePath;
    RecordSet records;
};

std::vector<uint8_t> StoreRecordTransferData(const RecordTransferData& data);
// Throws CArchiveException when the bytes are not one sound archive within the bounds.
RecordTransferData LoadRecordTransferData(std::span<const uint8_t> bytes);

struct DragIdentity {
    uint32_t instance = 0;
    uint32_t control = 0;
    bool operator==(const DragIdentity&) const = default;
};
std::array<uint8_t, 8> StoreDragIdentity(const DragIdentity& identity);
// Null unless exactly 8 bytes.
std::optional<DragIdentity> LoadDragIdentity(std::span<const uint8_t> bytes);
// This program instance's token: random, fixed for the life of the process, never 0.
uint32_t ProgramInstanceToken();
// A new identity for a record list (this instance's token and a number not handed out before).
DragIdentity NewDragIdentity();

enum class DropAnswer { none, copy, move };

struct DragOverFacts {
    bool targetWritable = false;
    std::optional<DragIdentity> source; // null: no identity block, or one that cannot be read
    DragIdentity target;                // the list under the mouse
    bool hasRecordList = false;
    bool sourceAllowsMove = false; // the source database is writable
};
// No drop on a read-only target, without a readable identity, onto the list the drag came
// from, or without record list data. A drag that allows copy only (from a read-only database)
// is answered copy, else move: either way the records are copied.
DropAnswer DecideDragOver(const DragOverFacts& facts);

// Whether two paths name the same database file (canonical paths; never by name alone, so
// two files whose names differ only in case stay two databases).
bool IsSameDatabaseFile(const std::filesystem::path& a, const std::filesystem::path& b);
// 0 when `path` may be a transfer source; else the framework message that refuses it
// (framework_msg::kFailedInvalidPath missing, kFailedInvalidFormat not a database).
unsigned CheckTransferSource(const std::filesystem::path& path);

// Paste or a drop on a record list: the records the data names that its database holds are
// copied into `doc` (DocumentRecords::CopyRecordsIntoMarked, caption IDS_COPYING_RECORDS): its
// marked set becomes exactly the copies. False after a message when the source is refused or the
// copy failed.
bool DropRecordsInto(DBDocument& doc, const RecordTransferData& data);
// A drop on the group list of the Groups tab. From the same database the records join the
// group; from another they are copied (marked as above) and the copies join it. The group is
// looked up again after the copy, which lets other commands run. False when nothing changed.
bool DropRecordsIntoGroup(DBDocument& doc, const GroupHandle& group, const RecordTransferData& data,
                          CView* sender);

} // namespace qx
