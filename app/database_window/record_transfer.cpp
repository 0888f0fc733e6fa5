/*
 * Turns record references into bytes and back, and carries out the drop or paste they describe.
 * Loading checks only the form of the block; the path is tested against the disk later, when a
 * drop is carried out. Both drop functions go through one helper that checks the source, opens it
 * or reuses the target document, and narrows the set to records that exist there. The caller's
 * DocumentRef has to outlive the copying, because it holds the source document.
 */
#include "app/database_window/record_transfer.h"

#include <fstream>
#include <random>

#include "app/database_window/group_commands.h"
#include "database/database_opener.h"
#include "database/db_document.h"
#include "foundation/file_based_document.h"
#include "foundation/file_header.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "platform/archive.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"
#include "resources/strings_groups.h"

namespace qx {

namespace {

// Each byte is widened to 32 bits before its shift, so a high top byte cannot overflow a signed
// int. The bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
uint32_t ReadU32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

void WriteU32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool HasDatabaseHeader(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    uint8_t bytes[kFileHeaderFixedSize];
    // A file shorter than the fixed header fails the read and counts as no database.
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes))
        return false;
    // The header loader reports bad bytes by throwing; here that is simply a "no".
    try {
        CMemFile file(bytes, sizeof bytes);
        CArchive ar(&file, CArchive::load);
        return LoadFileHeaderFixed(ar).kind == kDatabaseFileKind;
    } catch (const CArchiveException&) {
        return false;
    }
}

} // namespace

std::vector<uint8_t> StoreRecordTransferData(const RecordTransferData& data)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    // The path goes first and the set second, the order in which LoadRecordTransferData reads
    // them.
    ar << data.databasePath.string();
    const_cast<RecordSet&>(data.records).Serialize(ar); // storing leaves the set as it is
    ar.Close();
    return file.Detach();
}

RecordTransferData LoadRecordTransferData(std::span<const uint8_t> bytes)
{
    // The size is tested before anything is parsed; a block of exactly 16,777,216 bytes still
    // passes.
    if (bytes.size() > kMaxTransferBytes)
        CArchiveException::Throw(CArchiveException::genericException);
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    RecordTransferData data;
    std::string path;
    ar >> path; // the length is checked against the bytes present
    // An embedded NUL is refused because system calls would end the name there and could open a
    // different file from the one the string shows.
    if (path.empty() || path.size() > kMaxTransferPath || path.find('\0') != std::string::npos)
        ar.ThrowException(CArchiveException::badSchema);
    data.databasePath = path;
    data.records.Serialize(ar); // chunk lengths and expansion are checked as it loads
    // A single byte left after the set rejects the whole block, so two archives run together do
    // not load as one.
    if (data.records.GetChunkCount() > kMaxTransferChunks || ar.BytesLeft() != 0)
        ar.ThrowException(CArchiveException::badSchema);
    ar.Close();
    return data;
}

std::array<uint8_t, 8> StoreDragIdentity(const DragIdentity& identity)
{
    std::array<uint8_t, 8> bytes{};
    WriteU32(bytes.data(), identity.instance);
    WriteU32(bytes.data() + 4, identity.control);
    return bytes;
}

std::optional<DragIdentity> LoadDragIdentity(std::span<const uint8_t> bytes)
{
    if (bytes.size() != 8)
        return std::nullopt;
    return DragIdentity{ReadU32(bytes.data()), ReadU32(bytes.data() + 4)};
}

// The token is drawn on the first call and kept in a static. Zero is drawn again, so a default
// DragIdentity, whose instance is 0, never equals one that was handed out.
uint32_t ProgramInstanceToken()
{
    static const uint32_t token = [] {
        std::random_device random;
        uint32_t value = 0;
        while (value == 0)
            value = random();
        return value;
    }();
    return token;
}

DragIdentity NewDragIdentity()
{
    static uint32_t next = 0;
    // The counter is raised before use, so the first list gets control number 1.
    return {ProgramInstanceToken(), ++next};
}

DropAnswer DecideDragOver(const DragOverFacts& facts)
{
    // `source` is tested for presence before it is dereferenced. Two lists of one program share
    // the token but differ in control number, so dragging between them is allowed; only the very
    // same list is refused.
    if (!facts.targetWritable || !facts.source || *facts.source == facts.target ||
        !facts.hasRecordList)
        return DropAnswer::none;
    return facts.sourceAllowsMove ? DropAnswer::move : DropAnswer::copy;
}

bool IsSameDatabaseFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    // The file system decides whether both paths lead to one file, so different spellings can
    // match. An empty path, or one that cannot be examined, matches nothing.
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error) && !error;
}

unsigned CheckTransferSource(const std::filesystem::path& path)
{
    std::error_code error;
    // A relative path is turned away before the disk is consulted, as it would depend on the
    // current directory.
    if (!path.is_absolute() || !std::filesystem::is_regular_file(path, error))
        return framework_msg::kFailedInvalidPath;
    return HasDatabaseHeader(path) ? 0 : framework_msg::kFailedInvalidFormat;
}

namespace {

// The records of `data` that its source database holds; null (after a message) when the
// source is refused or cannot be opened. The source document is held by `hold`.
std::optional<RecordSet> HeldSourceRecords(DBDocument& doc, const RecordTransferData& data,
                                           DocumentRef& hold)
{
    if (const unsigned refusal = CheckTransferSource(data.databasePath)) {
        MessageBoxById(refusal, {FileNameArg(data.databasePath)}, MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    // A reference to the target's own file reuses `doc` instead of opening it again.
    // DropRecordsIntoGroup relies on this: it compares `hold` with `doc` to tell a drop within one
    // database from a transfer.
    DBDocument* source =
        IsSameDatabaseFile(data.databasePath, doc.GetPathName())
            ? &doc
            : OpenDatabaseDocument(data.databasePath, kOpenNoWindow | kOpenReadOnly);
    if (!source)
        return std::nullopt;
    hold = DocumentRef(source);
    // Numbers the source does not hold drop out silently: {3, 7, 9} against a source with only 3
    // and 9 leaves {3, 9}.
    return data.records.Intersection(source->GetAllRecords());
}

} // namespace

bool DropRecordsInto(DBDocument& doc, const RecordTransferData& data)
{
    DocumentRef hold;
    const std::optional<RecordSet> records = HeldSourceRecords(doc, data, hold);
    if (!records)
        return false;
    // Records from the same database take this path too, with `doc` as its own source.
    return doc.Records().CopyRecordsIntoMarked(data.databasePath, *records, IDS_COPYING_RECORDS);
}

bool DropRecordsIntoGroup(DBDocument& doc, const GroupHandle& group, const RecordTransferData& data,
                          CView* sender)
{
    // A group that is already gone ends the drop before any source is opened or record copied.
    if (!group.Get(doc))
        return false;
    DocumentRef hold;
    const std::optional<RecordSet> records = HeldSourceRecords(doc, data, hold);
    if (!records)
        return false;
    const RecordSet& marked = doc.GetMarkedRecords();
    // Within one database nothing is copied and the marks stay untouched, so the hint is sent only
    // for a transfer from elsewhere.
    if (hold.Get() != &doc) {
        // What was copied before a failure or Stop joins the group too.
        doc.Records().CopyRecordsIntoMarked(data.databasePath, *records, IDS_COPYING_RECORDS);
        doc.BroadcastUpdate(kHintMarkedSetChanged);
    }
    RecordSet* target = group.Get(doc);
    if (!target)
        return false;
    // Within one database the dropped records themselves join the group; otherwise the marked set
    // stands for the copies.
    AddToGroup(doc, *target, hold.Get() == &doc ? *records : marked, sender);
    return true;
}

} // namespace qx
