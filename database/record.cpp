// The record's value: fields, roles, record ID and the record archive.
#include "database/record.h"

#include <ctime>
#include <utility>

#include "database/record_id.h"
#include "database/storage/page_ref.h"
#include "foundation/styled_string_archive.h"
#include "platform/archive.h"

namespace qx {

// Record windows create records by class name; a record is never archived as an object.
QX_IMPLEMENT_SERIAL(DBRecord, CDocument, 0xFFFF)

namespace {

RecordClock& Clock()
{
    static RecordClock clock;
    return clock;
}

const CStyledString& EmptyField()
{
    static const CStyledString empty;
    return empty;
}

std::string DecimalRecordId(int32_t number)
{
    return std::to_string(number);
}

// Bytes of the current form's head: marker, version, created, modified, workform, numeric ID.
constexpr size_t kHeadBytes = 2 + 2 + 4 + 4 + 2 + 4;

// What CStyledString(text) holds, in the string's own buffers.
void AssignPlain(CStyledString& string, std::string_view text)
{
    FormatRunArray& runs = string.Runs();
    string.Text().assign(text);
    if (text.empty()) {
        if (!runs.IsEmpty())
            runs.SetSize(0);
        return;
    }
    const FormatRun plain(0, 0, "", static_cast<int32_t>(text.size()));
    if (runs.GetSize() == 1)
        runs[0] = plain;
    else {
        runs.SetSize(0);
        runs.Add(plain);
    }
}

} // namespace

const std::vector<RoleFieldLists>& RecordRoleFieldLists()
{
    // The two lists differ on purpose: the term indexes read the "get" fields, while sort and
    // duplicate keys resolve a role to a fixed field (the title role includes the journal).
    static const std::vector<RoleFieldLists> lists = {
        {kRoleAuthor, {1, 7, 16, 30}, {1, 7}},
        {kRoleTitle, {4, 9, 11, 32}, {4, 9, 10, 11}},
        {kRoleDate, {12, 20, 21}, {20, 21}},
        {kRoleAuthorOrTitle, {1, 4, 7, 9, 11, 16, 30, 32}, {1, 4, 7, 9, 10, 11}},
    };
    return lists;
}

namespace {

const RoleFieldLists* FindRole(int code)
{
    for (const RoleFieldLists& lists : RecordRoleFieldLists())
        if (lists.role == code)
            return &lists;
    return nullptr;
}

} // namespace

RecordClock SetRecordClock(RecordClock clock)
{
    return std::exchange(Clock(), std::move(clock));
}

uint32_t RecordNow()
{
    if (Clock())
        return Clock()();
    return static_cast<uint32_t>(std::time(nullptr));
}

void DBRecord::SetWorkform(int16_t id)
{
    m_workform = id;
    SetModifiedFlag(true);
}

void DBRecord::SetRecordIdNumber(int32_t number)
{
    m_recordIdNumber = number;
    m_recordId = DecimalRecordId(number);
    SetModifiedFlag(true);
}

void DBRecord::SetRecordIdText(const std::string& text)
{
    m_recordId = text; // one plain run, none when empty
    m_recordIdNumber = ParseRecordIdNumber(text);
    SetModifiedFlag(true);
}

const CStyledString& DBRecord::GetField(int code) const
{
    if (code == 0)
        return m_recordId;
    if (code >= 1 && code <= kRecordFieldCount)
        return m_fields[code - 1];
    if (const RoleFieldLists* role = FindRole(code)) {
        for (int field : role->getFields)
            if (!m_fields[field - 1].IsEmpty())
                return m_fields[field - 1];
        return m_fields[role->getFields.front() - 1];
    }
    return EmptyField();
}

void DBRecord::SetField(int code, const CStyledString& value)
{
    if (code == 0) {
        m_recordId = value;
        // The numeric ID is derived from the text; keep it in step however the text is set.
        m_recordIdNumber = ParseRecordIdNumber(value.GetText());
    } else if (code >= 1 && code <= kRecordFieldCount) {
        m_fields[code - 1] = value;
    } else {
        return;
    }
    SetModifiedFlag(true);
}

int DBRecord::ResolveFieldRole(int code)
{
    const RoleFieldLists* role = FindRole(code);
    return role ? role->resolveFields.front() : code;
}

bool DBRecord::IsEmpty() const
{
    for (const CStyledString& field : m_fields)
        if (!field.IsEmpty())
            return false;
    return true;
}

int64_t DBRecord::GetTotalTextLength() const
{
    int64_t total = 0;
    for (const CStyledString& field : m_fields)
        total += field.GetLength();
    return total;
}

void DBRecord::DeleteContents()
{
    m_recordNumber = kNewRecordNumber;
    m_workform = -1;
    m_recordIdNumber = -1;
    m_created = m_modified = RecordNow();
    m_recordId.Empty();
    for (CStyledString& field : m_fields)
        field.Empty();
}

void DBRecord::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordMarker << kRecordVersion << m_created << m_modified
           << static_cast<uint16_t>(m_workform) << static_cast<uint32_t>(m_recordIdNumber);
        for (int i = 0; i < kRecordFieldCount; ++i) {
            if (m_fields[i].IsEmpty())
                continue;
            ar << static_cast<uint8_t>(i);
            StoreStyledString(ar, m_fields[i]);
        }
        ar << kRecordFieldsEnd;
        StoreStyledString(ar, m_recordId);
        return;
    }

    Load(ar, nullptr);
}

void DBRecord::LoadSelectedFields(CArchive& ar, const FieldSet& fields)
{
    Load(ar, &fields);
}

bool DBRecord::LoadPlainSelectedFields(std::span<const uint8_t> image, const FieldSet& fields)
{
    if (image.size() < kHeadBytes || LoadU16(image.data()) != kRecordMarker ||
        LoadU16(image.data() + 2) < 2)
        return false;
    const uint8_t* head = image.data();
    std::span<const uint8_t> rest = image.subspan(kHeadBytes);
    // As Load: a later copy of a field replaces an earlier one.
    std::array<std::string_view, kRecordFieldCount> texts;
    while (true) {
        if (rest.empty())
            return false;
        const uint8_t index = rest[0];
        rest = rest.subspan(1);
        if (index == kRecordFieldsEnd)
            break;
        if (index >= kRecordFieldCount)
            return false;
        const bool kept = fields.Contains(index + 1);
        if (!ScanStyledString(rest, kept ? &texts[index] : nullptr))
            return false;
    }
    std::string_view recordId;
    if (!ScanStyledString(rest, &recordId))
        return false;

    m_created = LoadU32(head + 4);
    m_modified = LoadU32(head + 8);
    m_workform = static_cast<int16_t>(LoadU16(head + 12));
    m_recordIdNumber = static_cast<int32_t>(LoadU32(head + 14));
    // Most of a record's fields are empty before and after: no call for them.
    for (int i = 0; i < kRecordFieldCount; ++i)
        if (!texts[i].empty() || !m_fields[i].IsEmpty() || !m_fields[i].GetRuns().IsEmpty())
            AssignPlain(m_fields[i], texts[i]);
    AssignPlain(m_recordId, recordId);
    return true;
}

void DBRecord::Load(CArchive& ar, const FieldSet* keep)
{
    // Everything is read before anything of the record changes, so a damaged archive leaves
    // the record as it was.
    uint16_t first = 0;
    ar >> first;
    uint16_t version = 0;
    uint32_t created = m_created;
    uint32_t modified = m_modified;
    uint16_t workform = first;
    if (first == kRecordMarker) {
        ar >> version;
        if (version == 0)
            ar.ThrowException(CArchiveException::badSchema);
        ar >> created >> modified >> workform;
    }
    uint32_t idNumber = 0;
    ar >> idNumber;

    // Fields left out of `keep` are read past and left empty.
    std::array<CStyledString, kRecordFieldCount> fields;
    if (!keep)
        fields = m_fields;
    while (true) {
        uint8_t index = 0;
        ar >> index;
        if (index == kRecordFieldsEnd)
            break;
        if (index >= kRecordFieldCount)
            ar.ThrowException(CArchiveException::badIndex);
        if (keep && !keep->Contains(index + 1))
            SkipStyledString(ar);
        else
            LoadStyledString(ar, fields[index]);
    }
    CStyledString recordId;
    if (version >= 2)
        LoadStyledString(ar, recordId);
    else
        recordId = DecimalRecordId(static_cast<int32_t>(idNumber));

    m_created = created;
    m_modified = modified;
    m_workform = static_cast<int16_t>(workform);
    m_recordIdNumber = static_cast<int32_t>(idNumber);
    m_fields = std::move(fields);
    m_recordId = std::move(recordId);
}

} // namespace qx
