/*
 * Keeps the 45 labels of a workform in one packed block with a table of offsets into it, and
 * answers all questions of field use from the label text alone. The constructors that take labels
 * mark unused fields with "---", then SetLabels packs the array and IndexLabels notes where each
 * label starts. Loading from an archive swaps in a whole new block, so it must index again:
 * GetFieldLabel, and through it IsFieldUsed, GetUsedFields and GetFieldSet, reads through those
 * offsets.
 */
#include "database/fields/workform_definition.h"

#include <algorithm>
#include <cstring>

#include "platform/archive.h"

namespace qx {

// Index 0 is field 1. Texts repeat ("Author Role" is field 2, 8 and 17), so a name alone does not
// identify a field.
const std::array<std::string_view, kWorkformFieldCount> BuiltInFieldNames = {
    "Author, Analytic",
    "Author Role",
    "Author Affiliation",
    "Title, Analytic",
    "Medium Designator",
    "Connective Phrase",
    "Author, Monographic",
    "Author Role",
    "Title, Monographic",
    "Journal Title",
    "Title",
    "Reprint Status",
    "Place of Meeting",
    "Medium Designator",
    "Edition",
    "Author, Subsidiary",
    "Author Role",
    "Place of Publication",
    "Publisher Name",
    "Date of Publication",
    "Date of Copyright",
    "Volume ID",
    "Report ID",
    "Issue ID",
    "Location in Work",
    "Extent of Work",
    "Packaging Method",
    "Size",
    "Reproduction Ratio",
    "Series Editor",
    "Series Editor Role",
    "Series Title",
    "Series Volume ID",
    "Series Issue ID",
    "Document Type",
    "Connective Phrase",
    "Availability",
    "Location/URL",
    "CODEN",
    "ISSN",
    "ISBN",
    "Notes",
    "Abstract",
    "Call Number",
    "Keywords",
};

namespace {

std::string StoredName(std::string_view name)
{
    // Without a NUL, find gives npos and the whole name is kept. A loaded name arrives with its
    // terminator, which this cut removes.
    name = name.substr(0, name.find('\0'));
    return std::string(name.substr(0, kWorkformNameSize - 1));
}

} // namespace

WorkformDefinition::WorkformDefinition()
{
    // Packs 45 empty labels, so GetFieldLabel works before anything is loaded. Every field then
    // counts as used, because an empty label is not "---".
    SetLabels(WorkformLabels{});
}

WorkformDefinition::WorkformDefinition(std::string_view name, int16_t id,
                                       const WorkformLabels& labels, std::string filePath)
    : m_name(StoredName(name)), m_id(id), m_filePath(std::move(filePath))
{
    WorkformLabels stored = labels;
    for (std::string& label : stored)
        if (label.empty())
            label = kUnusedFieldLabel;
    SetLabels(stored);
}

WorkformDefinition::WorkformDefinition(std::string_view name, int16_t id, const FieldSet& fields,
                                       const WorkformLabels& labels, std::string filePath)
    : m_name(StoredName(name)), m_id(id), m_filePath(std::move(filePath))
{
    WorkformLabels stored = labels;
    // Changes only the copy; the caller's labels keep their text for fields outside the set. A
    // field in the set whose label is itself "---" still counts as unused.
    for (int n = 1; n <= kWorkformFieldCount; ++n)
        if (!fields.Contains(n))
            stored[n - 1] = kUnusedFieldLabel;
    SetLabels(stored);
}

void WorkformDefinition::SetLabels(const WorkformLabels& labels)
{
    m_labels.clear();
    for (const std::string& label : labels) {
        // A label ends at its first NUL in the packed block.
        m_labels.append(label.substr(0, label.find('\0')));
        m_labels.push_back('\0');
    }
    IndexLabels();
}

void WorkformDefinition::IndexLabels()
{
    // Each label starts one past the previous NUL: "AB", "", "C" are packed with offsets 0, 3 and
    // 4. The block must hold 45 NULs; with fewer, find gives npos, and adding 1 wraps the offset
    // to 0.
    std::size_t offset = 0;
    for (int i = 0; i < kWorkformFieldCount; ++i) {
        m_labelOffsets[i] = static_cast<uint32_t>(offset);
        offset = m_labels.find('\0', offset) + 1;
    }
}

const char* WorkformDefinition::GetFieldLabel(int n) const
{
    if (n < 1 || n > kWorkformFieldCount)
        return "";
    // Points into m_labels, so the pointer is good only until a load replaces the block or the
    // definition is destroyed.
    return m_labels.c_str() + m_labelOffsets[n - 1];
}

bool WorkformDefinition::IsFieldUsed(int n) const
{
    // The constant is a string_view, so this compares the text, not the pointers.
    return GetFieldLabel(n) != kUnusedFieldLabel;
}

uint8_t* WorkformDefinition::GetUsedFields(uint8_t* buffer) const
{
    uint8_t* out = buffer;
    for (int n = 1; n <= kWorkformFieldCount; ++n)
        if (IsFieldUsed(n))
            *out++ = static_cast<uint8_t>(n);
    *out = 0;
    return buffer;
}

FieldSet& WorkformDefinition::GetFieldSet(FieldSet& set) const
{
    set.Clear();
    for (int n = 1; n <= kWorkformFieldCount; ++n)
        if (IsFieldUsed(n))
            set |= FieldSet(n);
    return set;
}

void WorkformDefinition::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Tested before the first write, so a block that is too large leaves no partial definition
        // in the archive.
        if (m_labels.size() > 0xFFFF) // the size is stored in 16 bits
            ar.ThrowException(CArchiveException::genericException);
        ar << static_cast<uint16_t>(m_id);
        ar << static_cast<uint16_t>(m_name.size() + 1);
        ar.Write(m_name.c_str(), m_name.size() + 1);
        ar << static_cast<uint16_t>(m_labels.size());
        ar.Write(m_labels.data(), m_labels.size());
        return;
    }

    uint16_t id = 0;
    uint16_t nameSize = 0;
    ar >> id >> nameSize;
    // The size counts the NUL, so 0 is invalid; name.back() below also needs at least one byte.
    if (nameSize == 0 || nameSize > kWorkformNameSize)
        ar.ThrowException(CArchiveException::endOfFile);
    std::string name(nameSize, '\0');
    ar.ReadExact(name.data(), nameSize);
    if (name.back() != '\0')
        ar.ThrowException(CArchiveException::endOfFile);

    uint16_t labelsSize = 0;
    ar >> labelsSize;
    ar.RequireBytes(labelsSize);
    std::string labels(labelsSize, '\0');
    ar.ReadExact(labels.data(), labelsSize);
    // GetFieldLabel walks 45 terminators: they must all lie inside the block.
    if (std::count(labels.begin(), labels.end(), '\0') < kWorkformFieldCount)
        ar.ThrowException(CArchiveException::endOfFile);

    // Members change only after all checks have passed, so a refused archive leaves the definition
    // as it was. The file path is not touched.
    m_id = static_cast<int16_t>(id);
    m_name = StoredName(name);
    m_labels = std::move(labels);
    IndexLabels();
}

const WorkformDefinition& DefaultWorkformDefinition()
{
    static const WorkformDefinition definition = [] {
        WorkformLabels labels;
        for (int i = 0; i < kWorkformFieldCount; ++i)
            labels[i] = BuiltInFieldNames[i];
        return WorkformDefinition(kDefaultWorkformName, kDefaultWorkformId, labels, std::string());
    }();
    return definition;
}

} // namespace qx
