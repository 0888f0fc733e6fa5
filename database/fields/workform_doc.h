// The workform document as the workform list and the journal-title upgrade see it: its id,
// field set and 45 labels, its title string (the workform's name) and its path. The body of
// the workform file, its views and its editing come with the workform editor, which completes
// this class; until then a saved workform file holds the common header only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "database/fields/workform_definition.h"
#include "foundation/field_set.h"
#include "foundation/file_based_document.h"
#include "foundation/file_header.h"
#include "platform/q_file.h"

namespace qx {

class CWorkformDoc : public CFileBasedDocument {
public:
    CQFile& GetStorageFile() override { return m_file; }
    uint16_t GetFileKind() const override { return kWorkformFileKind; }
    uint16_t GetFileVersion() const override { return kWorkformFileVersion; }
    uint16_t GetHeaderWord1() const override { return kStreamFileHeaderWord; }
    uint16_t GetHeaderWord2() const override { return kStreamFileHeaderWord; }

    // Saved under another path than the one it was opened from, the workform first takes a
    // new id, so two files never share one; after a successful save the definition in the
    // process-wide list is replaced by one with the path just saved to.
    bool OnSaveDocument(const std::filesystem::path& path) override;

    int16_t m_workformId = 0;
    FieldSet m_fieldSet;
    WorkformLabels m_labels; // field 1 first

private:
    CQFile m_file;
};

// The definition a workform document describes: name = its title string, its id, field set
// and labels (unused fields "---"), file path = `filePath`.
std::unique_ptr<WorkformDefinition> MakeWorkformDefinition(CWorkformDoc& doc,
                                                           const std::filesystem::path& filePath);

} // namespace qx
