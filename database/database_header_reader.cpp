/*
 * Reads a database's data-file header in two passes: raw checks of the first bytes, then the
 * archive walk that the paged file runs. Opening leads to ReadHeader, which resets the members,
 * checks the fixed words and text lengths, and lets SerializeHeader hand each field to
 * HeaderFields. That adapter stores fields in the reader or reads past them. Objects from the
 * named-object tree come last, because the header must first supply that tree, and they replace
 * what defaults or header fields gave.
 */
#include "database/database_header_reader.h"

#include "database/archived_object.h"
#include "database/storage/page_ref.h" // LoadU16, LoadU32
#include "database/storage/storage_damage.h"
#include "platform/archive.h"

namespace qx {

namespace {

constexpr uint32_t kSortDefinitionImageSize = 22 + kSortSpecArchiveSize;

// SORT 0 as the reader takes it: at most 54 definitions, each its tree header and SortSpec.
struct SortDefinitionImage {
    struct Definition {
        BTreeHeader tree;
        SortSpec spec;
    };
    std::vector<Definition> definitions;
    void Serialize(CArchive& ar)
    {
        const uint32_t count = ar.ReadCount();
        // The count comes from the file, so it is limited first and the bytes it implies are
        // required before anything is stored. The 64-bit product cannot wrap.
        if (count > kSortIndexCount)
            ar.ThrowException(CArchiveException::badIndex);
        ar.RequireBytes(uint64_t{count} * kSortDefinitionImageSize);
        for (uint32_t i = 0; i < count; ++i) {
            SortedRecordList list;
            list.Serialize(ar);
            definitions.push_back({list.Header(), list.Spec()});
        }
    }
};

// Loads into a temporary and moves it over only on success. An absent object leaves the member
// with its default or header value, and a load that throws leaves it untouched.
template <class T> void ReadNamed(NamedObjectTree& tree, T& member, uint32_t tag, uint32_t id)
{
    ArchivedValue<T> loaded;
    if (tree.ReadObject(loaded, tag, id))
        member = std::move(loaded.value);
}

} // namespace

// The reader keeps the data-file trees, the sort definitions, the starting record ID and
// increment and the duplicate index; the key-file trees and the rest are read and dropped.
class DatabaseHeaderReader::HeaderFields : public DataHeaderFields {
public:
    explicit HeaderFields(DatabaseHeaderReader& reader) : m_reader(reader) {}

    void SerializeTree(CArchive& ar, DataHeaderTree which) override
    {
        switch (which) {
        case DataHeaderTree::records:
            return Keep(ar, m_reader.m_records);
        case DataHeaderTree::groups:
            return Keep(ar, m_reader.m_groups);
        case DataHeaderTree::namedObjects:
            return Keep(ar, m_reader.m_namedObjects);
        case DataHeaderTree::duplicates:
            return m_reader.m_duplicates.Tree().Serialize(ar); // bound to no file
        default: {
            // The fields have no index of their own, so an unwanted tree must still be read to
            // bring the archive to the next field.
            TextKeyTree dropped;
            dropped.Serialize(ar);
        }
        }
    }
    void SerializeSortIndex(CArchive& ar, unsigned index) override
    {
        m_reader.m_sortDefinitions.at(index).Serialize(ar);
        // Holds the highest index seen plus one: after definitions 0, 1 and 2 it is 3. SORT 0 does
        // not change it.
        m_reader.m_headerSortCount = std::max(m_reader.m_headerSortCount, index + 1);
    }
    void SerializeSortTime(CArchive& ar, unsigned) override
    {
        uint32_t dropped = 0;
        ar >> dropped;
    }
    void SerializeNumbering(CArchive& ar, const DataHeaderLayout& layout) override
    {
        DataHeaderNumbering numbering;
        numbering.Serialize(ar, layout);
        m_reader.startingRecordId = numbering.startingRecordId;
        m_reader.recordIdIncrement = numbering.recordIdIncrement;
    }
    void SerializeDuplicateOptions(CArchive& ar) override
    {
        m_reader.m_duplicates.Options().Serialize(ar);
    }

private:
    void Keep(CArchive& ar, BTree& tree)
    {
        tree.Attach(&m_reader);
        tree.Serialize(ar);
    }

    DatabaseHeaderReader& m_reader;
};

DatabaseHeaderReader::DatabaseHeaderReader(DatabaseDefaults defaults)
    : BTPagedFile(kDatabaseFileKind, kHeaderReaderMaxVersion), m_defaults(std::move(defaults))
{
    SetPageLimit(kDatabasePageLimit);
    ResetMembers();
}

DatabaseHeaderReader::~DatabaseHeaderReader()
{
    if (IsOpen())
        Abort();
}

// Runs in the constructor and again at each header read, so a reader opened on a second file keeps
// nothing of the first. Objects that the second file lacks then show the defaults.
void DatabaseHeaderReader::ResetMembers()
{
    m_records.Attach(nullptr);
    m_groups.Attach(nullptr);
    m_namedObjects.Attach(nullptr);
    m_authorStops = StopWordList();
    m_genericStops = StopWordList();
    m_collation = CLanguageSort();
    m_duplicates.Tree().Attach(nullptr);
    m_duplicates.Options() = m_defaults.duplicateDetection;
    for (SortedRecordList& list : m_sortDefinitions) {
        list.Attach(nullptr, nullptr);
        list.Spec() = SortSpec();
    }
    // Must follow the loop, which clears every definition, this one included. The maintained flag
    // is cleared because the setting describes a sort order, with no tree in this file behind it
    // yet.
    m_sortDefinitions[kCustomSortDefinition].Spec() = m_defaults.customSort;
    m_sortDefinitions[kCustomSortDefinition].Spec().maintained = 0;
    m_headerSortCount = 0;
    startingRecordId = m_defaults.startingRecordId;
    recordIdIncrement = m_defaults.recordIdIncrement;
}

bool DatabaseHeaderReader::OpenFile(unsigned flags, CFileException* error)
{
    // Refused before the base class touches the file, so a create flag cannot truncate an existing
    // database. The error object is optional.
    if (flags & (CFile::modeCreate | CFile::modeWrite | CFile::modeReadWrite)) {
        if (error)
            *error = CFileException(CFileException::accessDenied, 0, GetPath());
        return false;
    }
    try {
        return BTPagedFile::OpenFile(flags, error);
    } catch (...) {
        Abort(); // a header that does not read leaves nothing open
        throw;
    }
}

// Walks the two length prefixes without copying any text. A length takes one byte; 0xFF there
// means 16 bits follow, and 0xFFFF in those means 32 bits follow. A text of 300 bytes at offset 16
// has a 3-byte prefix, so the next starts at 16 + 3 + 300 = 319. Ending exactly at the area's
// limit is accepted.
void DatabaseHeaderReader::CheckHeaderTexts(const uint8_t* head, unsigned size) const
{
    // The title and comment must end inside the header area: their lengths are read before
    // anything is kept for them.
    size_t at = 16;
    for (int text = 0; text < 2; ++text) {
        if (at + 7 > size)
            break; // too near the end to hold a long prefix: the archive's own checks hold
        uint64_t length = head[at];
        size_t prefix = 1;
        if (length == 0xFF) {
            length = LoadU16(head + at + 1);
            prefix = 3;
            if (length == 0xFFFF) {
                length = LoadU32(head + at + 3);
                prefix = 7;
            }
        }
        at += prefix + length;
        if (at > kHeaderAreaSize)
            ThrowDamage(GetPath(), "the header's texts run past its area");
    }
}

void DatabaseHeaderReader::ReadHeader()
{
    ResetMembers();
    // The reader's own checks of the fixed header words, before the paged file reads them:
    // a file of another kind or of an unknown version is not a database this reader knows.
    uint8_t head[kHeaderAreaSize] = {};
    SeekToBegin();
    const unsigned got = Read(head, sizeof head);
    // The fixed words fill the first 16 bytes; with fewer read, the comparisons below would test
    // the zeros of the buffer instead of the file.
    if (got < 16)
        CArchiveException::Throw(CArchiveException::endOfFile, GetPath());
    if (LoadU32(head) != kPagedFileMagic1 || LoadU32(head + 4) != kPagedFileMagic2 ||
        LoadU16(head + 8) != 0 || LoadU16(head + 10) != 0)
        CArchiveException::Throw(CArchiveException::badSchema, GetPath());
    if (LoadU16(head + 12) != kDatabaseFileKind || LoadU16(head + 14) > kHeaderReaderMaxVersion)
        CArchiveException::Throw(CArchiveException::endOfFile, GetPath());
    CheckHeaderTexts(head, got);
    // Restores the constructor's limit before the base class reads the header; SerializeHeader
    // afterwards chooses the field layout by GetVersion().
    SetVersion(kHeaderReaderMaxVersion);

    BTPagedFile::ReadHeader();
    ReadNamed(m_namedObjects, m_authorStops, kTagStringList, kIdAuthorStopList);
    ReadNamed(m_namedObjects, m_genericStops, kTagStringList, kIdGenericStopList);
    ReadNamed(m_namedObjects, m_collation, kTagLanguageSort, 0);
    LoadSortDefinitions();
    ReadNamed(m_namedObjects, m_duplicates.Options(), kTagDuplicateOptions, 0);
}

void DatabaseHeaderReader::LoadSortDefinitions()
{
    ArchivedValue<SortDefinitionImage> image;
    if (!m_namedObjects.ReadObject(image, kTagSortIndexes, 0))
        return;
    // The image was limited to kSortIndexCount entries, so the index stays inside the array. An
    // image of 5 definitions replaces 0 to 4 and leaves the custom sort at 7; one of 10 replaces
    // that too.
    for (size_t i = 0; i < image.value.definitions.size(); ++i) {
        m_sortDefinitions[i].SetHeader(image.value.definitions[i].tree);
        m_sortDefinitions[i].Spec() = image.value.definitions[i].spec;
    }
}

void DatabaseHeaderReader::SerializeHeader(CArchive& ar)
{
    if (ar.IsStoring())
        return;
    BTPagedFile::SerializeHeader(ar);
    HeaderFields fields(*this);
    SerializeDataHeaderFields(ar, GetVersion(), fields);
    // Length minus bytes left is what the archive has consumed. In a file of 8192 bytes with 7000
    // left, 1192 were read, which is past the 1024-byte area and counts as damage.
    if (GetLength() - ar.BytesLeft() > kHeaderAreaSize)
        ThrowDamage(GetPath(), "the header runs past its area");
}

} // namespace qx
