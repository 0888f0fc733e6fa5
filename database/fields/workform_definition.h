// A workform: which of the 45 record fields a kind of reference uses and what each field is
// called in it. Definitions are built from workform documents at start-up and kept in the
// WorkformList; converter libraries see them through WorkformDefinitionBase.
//
// Archive form (little-endian; the file path is not stored):
//
// | field       | width      | meaning                                               |
// |-------------|------------|-------------------------------------------------------|
// | id          | u16        | the workform id                                       |
// | name size   | u16        | length of the name + 1, at most kWorkformNameSize     |
// | name        | name size  | the name and its terminating NUL                      |
// | labels size | u16        | bytes of the 45 labels with their NULs                |
// | labels      | labels size| field 1's label first, each NUL-terminated, packed    |
//
// A stored name or labels block that is too long, lacks its terminators or runs past the end
// of the archive raises CArchiveException(endOfFile).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/field_set.h"
#include "platform/object.h"

namespace qx {

constexpr int kWorkformFieldCount = 45;
constexpr std::size_t kWorkformNameSize = 32; // the name and its NUL
// The label of a field that the workform does not use.
constexpr std::string_view kUnusedFieldLabel = "---";
constexpr int16_t kDefaultWorkformId = -1;
constexpr std::string_view kDefaultWorkformName = "<Default>";

using WorkformLabels = std::array<std::string, kWorkformFieldCount>;

// The interface converter libraries call; the order of the operations is fixed.
class WorkformDefinitionBase : public CObject {
public:
    // Label of field n (1..45); an empty text for any other n.
    virtual const char* GetFieldLabel(int n) const = 0;
    virtual const char* GetName() const = 0;
    virtual int16_t GetId() const = 0;
    // TRUE unless the label of field n is exactly "---".
    virtual bool IsFieldUsed(int n) const = 0;
    // Writes the used field numbers in ascending order, one byte each, then a 0 byte, into a
    // buffer of at least 46 bytes; answers the buffer.
    virtual uint8_t* GetUsedFields(uint8_t* buffer) const = 0;
    // Fills `set` with the used fields; answers it.
    virtual FieldSet& GetFieldSet(FieldSet& set) const = 0;
    virtual const std::string& GetFilePath() const = 0;
};

class WorkformDefinition : public WorkformDefinitionBase {
public:
    // An empty definition, to be loaded from an archive.
    WorkformDefinition();
    // Each empty label is stored as "---" (the built-in "<Default>" is made so).
    WorkformDefinition(std::string_view name, int16_t id, const WorkformLabels& labels,
                       std::string filePath);
    // The label of field n is kept when n is in `fields`, else "---"; an empty label of a
    // field in the set stays empty and counts as used. Definitions of workform documents.
    WorkformDefinition(std::string_view name, int16_t id, const FieldSet& fields,
                       const WorkformLabels& labels, std::string filePath);
    // A name of more than 31 characters keeps its first 31 (the stored form holds no more).

    const char* GetFieldLabel(int n) const override;
    const char* GetName() const override { return m_name.c_str(); }
    int16_t GetId() const override { return m_id; }
    bool IsFieldUsed(int n) const override;
    uint8_t* GetUsedFields(uint8_t* buffer) const override;
    FieldSet& GetFieldSet(FieldSet& set) const override;
    const std::string& GetFilePath() const override { return m_filePath; }

    void Serialize(CArchive& ar) override;

private:
    void SetLabels(const WorkformLabels& labels);
    void IndexLabels();

    std::string m_name;
    int16_t m_id = 0;
    std::string m_labels; // the packed block, 45 NUL-terminated labels
    std::array<uint32_t, kWorkformFieldCount> m_labelOffsets{};
    std::string m_filePath;
};

// The built-in names of fields 1 to 45 (the labels of "<Default>").
extern const std::array<std::string_view, kWorkformFieldCount> BuiltInFieldNames;

// The "<Default>" definition: id -1, every field used under its built-in name, no path.
// Exists for the whole process and is never in a list.
const WorkformDefinition& DefaultWorkformDefinition();

} // namespace qx
