/*
 * Orders the cited records by keeping one binary key for each in a tree on a temporary file.
 * CollectCitedRecords inserts each distinct record, BuildKey makes its key from the sort spec, and
 * the cursor later walks the keys in order and reads the database and record number back from
 * their last eight bytes. Building and comparing both use the spec, so it must not change while
 * the tree holds keys.
 */
#include "output/citations/reference_list_sort.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "database/fields/date_value.h"
#include "database/index/key_field_kinds.h"
#include "database/index/sort_key_parts.h"
#include "database/record.h"
#include "database/storage/key_file.h"
#include "database/storage/temporary_paged_file.h"
#include "foundation/text/text_spans.h"
#include "output/citations/cited_record.h"
#include "output/citations/reference_list_names.h"
#include "platform/exceptions.h"

namespace qx {

namespace {

constexpr uint8_t kAuthor = 255;
constexpr uint8_t kTitle = 254;
constexpr uint8_t kDate = 253;
constexpr uint8_t kAuthorOrTitle = 250;
// A key is a length byte, the parts each ended by a NUL, then the serial and the record number at
// four bytes each.
constexpr std::size_t kTrailerLength = 8; // serial and record number

// The bytes of the item after its length byte, bounded by the extent.
ItemBytes Body(ItemBytes key)
{
    if (key.empty())
        return {};
    // The smaller of the stated and the actual length is taken, so a damaged length byte cannot
    // lead past the item.
    return key.subspan(1, std::min<std::size_t>(key[0], key.size() - 1));
}

std::string MakeDatePart(const CStyledString& text, std::size_t room, const SortKeyContext& context)
{
    const DateValue date(text.GetText());
    // Without a year there is nothing to order by as a date, so text such as "in press" is sorted
    // as words.
    if (date.start.year == 0)
        return MakeTitleSortPart(text, room, context);
    // Hex digits keep NUL bytes, which would end the part early, out of the key. A range adds its
    // end date, so it sorts after a single date equal to its start.
    std::string part = FormatHexDword(PackCitationDate(date.start, true));
    if (date.range)
        part += FormatHexDword(PackCitationDate(date.end, true));
    // One byte of the room is left for the NUL; the test for 0 keeps the unsigned subtraction from
    // wrapping.
    part.resize(std::min(part.size(), room == 0 ? 0 : room - 1));
    return part;
}

} // namespace

ReferenceListSortSpec MakeReferenceListSortSpec(int32_t code)
{
    ReferenceListSortSpec spec;
    if (code < 1 || code > 6)
        return spec;
    static const std::array<std::array<uint8_t, 3>, 3> kKeys = {{
        {kAuthor, kTitle, kDate},
        {kAuthor, kDate, kTitle},
        {kAuthorOrTitle, kTitle, kDate},
    }};
    // Codes 1 to 3 choose a row and 4 to 6 repeat them with the first author alone: code 5 gives
    // (5 - 1) % 3 = 1, so author, date, title.
    const auto& keys = kKeys[static_cast<std::size_t>((code - 1) % 3)];
    spec.keyCount = 3;
    for (std::size_t i = 0; i < keys.size(); ++i)
        spec.keys[i] = {keys[i], 1};
    spec.firstAuthorOnly = code >= 4 ? 1 : 0;
    return spec;
}

ReferenceListSortTree::ReferenceListSortTree(CitationSortSettings settings)
    : m_file(kKeyFileKind, kKeyFileVersion), m_settings(std::move(settings))
{
    // The language must be set before any key is built, because the parts are made with this sort
    // order.
    m_sort.SetLanguage(m_settings.languageSortId);
    CreateTemporaryPagedFile(m_file);
    Attach(&m_file);
}

ReferenceListSortTree::~ReferenceListSortTree()
{
    // The tree lets go of its pages first; nothing of a file about to be deleted is written.
    Attach(nullptr);
    RemoveTemporaryPagedFile(m_file);
}

// The serial is the database's position in m_databases, added on first use. It stands in the key
// for the pointer, so entries must never be removed or reordered while keys exist.
uint32_t ReferenceListSortTree::SerialOf(DBRecordStore* database)
{
    const auto found = std::find(m_databases.begin(), m_databases.end(), database);
    if (found != m_databases.end())
        return static_cast<uint32_t>(found - m_databases.begin());
    m_databases.push_back(database);
    return static_cast<uint32_t>(m_databases.size() - 1);
}

DBRecordStore* ReferenceListSortTree::DatabaseOfSerial(uint32_t serial) const
{
    return serial < m_databases.size() ? m_databases[serial] : nullptr;
}

std::vector<uint8_t> ReferenceListSortTree::BuildKey(DBRecordStore* database,
                                                     const DBRecord& record)
{
    const SortKeyContext context{m_sort, m_settings.authorStops, m_settings.genericStops,
                                 m_spec.firstAuthorOnly != 0};
    const int count = std::clamp(m_spec.keyCount, 0, ReferenceListSortSpec::kMaxKeys);
    // Byte 0 is kept for the length, which is known only at the end.
    std::size_t used = 1;
    for (int i = 0; i < count; ++i) {
        // Every later part keeps at least its NUL.
        const std::size_t room = kPartsRoom + 1 - used - static_cast<std::size_t>(count - i - 1);
        const int field = ResolveRecordField(record, m_spec.keys[static_cast<std::size_t>(i)].role);
        std::string part;
        if (field >= 1 && field <= kRecordFieldCount) {
            const CStyledString& text = record.GetField(field);
            if (IsAuthorKeyField(field))
                part = AuthorPart(record, field, room, context);
            else if (IsDateKeyField(field))
                part = MakeDatePart(text, room, context);
            else
                part = MakeTitleSortPart(text, room, context);
        }
        // The cut is repeated here whatever the part functions return, since the copy below relies
        // on it to stay within the buffer.
        part.resize(std::min(part.size(), room - 1));
        std::memcpy(m_keyBuffer.data() + used, part.data(), part.size());
        used += part.size();
        m_keyBuffer[used++] = 0;
    }
    StoreU32(m_keyBuffer.data() + used, SerialOf(database));
    StoreU32(m_keyBuffer.data() + used + 4, static_cast<uint32_t>(record.GetRecordNumber()));
    used += kTrailerLength;
    // The length leaves out its own byte and has to fit in eight bits, so kPartsRoom plus the
    // trailer may not exceed 255.
    m_keyBuffer[0] = static_cast<uint8_t>(used - 1);
    return std::vector<uint8_t>(m_keyBuffer.begin(),
                                m_keyBuffer.begin() + static_cast<std::ptrdiff_t>(used));
}

std::string ReferenceListSortTree::AuthorPart(const DBRecord& record, int field, std::size_t room,
                                              const SortKeyContext& context)
{
    return EntryAuthorSortPart(record, field, m_forms ? &m_forms->FormOf(record, field) : nullptr,
                               room, context);
}

void ReferenceListSortTree::InsertRecord(DBRecordStore* database, const DBRecord& record)
{
    Insert(BuildKey(database, record));
}

uint32_t ReferenceListSortTree::GetItemLength(ItemBytes item) const
{
    // The length byte does not count itself, hence the 1.
    return item.empty() ? 0 : static_cast<uint32_t>(item[0]) + 1;
}

std::string_view ReferenceListSortTree::Part(ItemBytes key, int i) const
{
    const ItemBytes body = Body(key);
    // The search stops before the trailer, whose numbers may contain zero bytes that would pass
    // for the end of a part.
    const std::size_t partsEnd = body.size() > kTrailerLength ? body.size() - kTrailerLength : 0;
    const char* bytes = reinterpret_cast<const char*>(body.data());
    std::size_t start = 0;
    for (int n = 0; start < partsEnd; ++n) {
        const void* nul = std::memchr(bytes + start, 0, partsEnd - start);
        const std::size_t end = nul ? static_cast<const char*>(nul) - bytes : partsEnd;
        if (n == i)
            return std::string_view(bytes + start, end - start);
        start = end + 1;
    }
    // A part the key does not have reads as empty, just like one stored empty.
    return {};
}

int ReferenceListSortTree::CompareParts(ItemBytes a, ItemBytes b, int count) const
{
    for (int i = 0; i < count; ++i) {
        const std::string_view pa = Part(a, i);
        const std::string_view pb = Part(b, i);
        // Two empty parts are equal and leave the decision to the next key.
        if (pa.empty() || pb.empty()) {
            if (pa.empty() != pb.empty())
                return pa.empty() ? -1 : 1; // empty parts first, whatever the direction
            continue;
        }
        int order = pa.compare(pb);
        order = order < 0 ? -1 : order > 0 ? 1 : 0;
        if (order != 0)
            return m_spec.keys[static_cast<std::size_t>(i)].ascending ? order : -order;
    }
    return 0;
}

int ReferenceListSortTree::CompareKeys(ItemBytes a, ItemBytes b) const
{
    const int count = std::clamp(m_spec.keyCount, 0, ReferenceListSortSpec::kMaxKeys);
    // Records with equal parts are ordered by serial, then by record number: record 7 of database
    // 0 comes before record 2 of database 1. Two different records therefore never compare equal,
    // and the list order is repeatable.
    if (const int order = CompareParts(a, b, count))
        return order;
    const ItemBytes ba = Body(a), bb = Body(b);
    // Keys too short to hold a trailer are ordered by length alone.
    if (ba.size() < kTrailerLength || bb.size() < kTrailerLength)
        return ba.size() < bb.size() ? -1 : ba.size() > bb.size() ? 1 : 0;
    const uint8_t* ta = ba.data() + ba.size() - kTrailerLength;
    const uint8_t* tb = bb.data() + bb.size() - kTrailerLength;
    const uint32_t sa = LoadU32(ta), sb = LoadU32(tb);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    // Compared as signed values, matching the type the record number had before it was stored.
    const int32_t ra = static_cast<int32_t>(LoadU32(ta + 4));
    const int32_t rb = static_cast<int32_t>(LoadU32(tb + 4));
    return ra < rb ? -1 : ra > rb ? 1 : 0;
}

int ReferenceListSortTree::ComparePrimaryKeys(ItemBytes a, ItemBytes b) const
{
    // Every record is an object of its own: the primary key is the whole key.
    return CompareKeys(a, b);
}

bool ReferenceListSortCursor::Next(DBRecordStore*& database, int32_t& recordNumber)
{
    // The first call moves to the smallest key and later calls step on from it. At the end the two
    // output arguments keep their old values.
    const bool on = m_started ? m_tree.Advance(m_cursor) : m_cursor.MoveFirst();
    m_started = true;
    if (!on)
        return false;
    const std::vector<uint8_t> key = m_cursor.GetKey();
    if (key.size() < 1 + kTrailerLength)
        return false;
    const uint8_t* trailer = key.data() + key.size() - kTrailerLength;
    database = m_tree.DatabaseOfSerial(LoadU32(trailer));
    recordNumber = static_cast<int32_t>(LoadU32(trailer + 4));
    return true;
}

void CollectCitedRecords(const CitationList& list, ReferenceListSortTree& tree,
                         CitedRecordCache& records)
{
    std::set<std::pair<const DBRecordStore*, int32_t>> collected;
    for (const CitationEntry& entry : list) {
        // A record cited several times is inserted once, at its first citation, which also settles
        // the order of the database serials. A record that cannot be loaded throws out of the
        // loop, leaving the tree partly filled.
        if (collected.insert({entry.database, entry.recordNumber}).second)
            tree.InsertRecord(entry.database, records.Get(entry));
    }
}

} // namespace qx
