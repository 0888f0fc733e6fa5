// CWorkformDoc: the document of one workform file (.qwf). It holds the workform's id, field
// set and 45 labels; its title string (the first string of the common header) is the
// workform's name, the second the properties comment. Saving publishes the workform: the
// definition in the process-wide WorkformList is replaced (or added) and the program's open
// windows are told through the handler installed through database_services.h.
//
// Workform file, little-endian, read and written in one pass:
//
// | part          | width     | content                                                   |
// |---------------|-----------|-----------------------------------------------------------|
// | header        | 16 bytes  | common file header (file_header.h): words 0xFFFF, 0xFFFF, |
// |               |           | kind 0x8004, version 0x0300                               |
// | title         | string    | the workform's name (archive string form, archive.h)      |
// | comment       | string    | the properties comment                                    |
// | workform id   | u16       |                                                           |
// | field set     | 6 bytes   | FieldSet bytes: byte n/8, bit n%8 stands for field n      |
// | labels        | 45 strings| labels of fields 1..45, also those outside the field set  |
//
// Every version up to 0x0300 has this body; a newer version or another kind is refused by the
// header check. A file that ends early raises the archive's end-of-file error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "database/fields/workform_definition.h"
#include "foundation/field_set.h"
#include "foundation/file_header.h"
#include "foundation/stream_file_document.h"
#include "platform/service_slot.h"

namespace qx {

// Fields 1-9, 20, 22, 24, 25, 39, 40 and 42-45: the fields of a new workform.
inline constexpr FieldSet kNewWorkformFields =
    FieldSet::FromBytes({0xFE, 0x03, 0x50, 0x03, 0x80, 0x3D});
inline constexpr const char* kUntitledWorkformName = "Untitled Workform";

class CWorkformDoc : public CStreamFileDocument {
public:
    CWorkformDoc();
    ~CWorkformDoc() override;

    uint16_t GetFileKind() const override { return kWorkformFileKind; }
    uint16_t GetFileVersion() const override { return kWorkformFileVersion; }

    // A fresh id that no known workform and no open workform document has, the title
    // "Untitled Workform", the fields of kNewWorkformFields and the built-in field names.
    bool OnNewDocument() override;
    // The common header, then the body of the table above.
    void Serialize(CArchive& ar) override;
    // SaveWorkform(path, true).
    bool OnSaveDocument(const std::filesystem::path& path) override;
    // Saves to `path` and publishes the workform. With `renumber`, a document opened from a
    // file that is not the same file as `path` first takes a new id, so a copy becomes a
    // workform of its own (the file it came from keeps its id); converted workforms are saved
    // with renumber false to keep their ids. When the write fails the document keeps the id it
    // had, nothing is published and the answer is false.
    virtual bool SaveWorkform(const std::filesystem::path& path, bool renumber);

    int16_t m_workformId = 0;
    FieldSet m_fieldSet;
    WorkformLabels m_labels; // field 1 first
};

// The definition a workform document describes: name = its title string cut to 31
// characters, its id, field set and labels (unused fields "---"), file path = `filePath`.
std::unique_ptr<WorkformDefinition> MakeWorkformDefinition(CWorkformDoc& doc,
                                                           const std::filesystem::path& filePath);

// Called after every published save: the program refreshes its database windows and rebuilds
// the rows of its record windows; tools do nothing (database_services.h).
using WorkformSavedHandler = std::function<void(CWorkformDoc& doc)>;
ServiceSlot<WorkformSavedHandler>& WorkformSavedSlot();
// Opens a workform file as a document without a window (the program installs one that goes
// through the application's workform opening, database_services.h); answers nullptr when it
// cannot.
using WorkformOpener = std::function<CWorkformDoc*(const std::filesystem::path& path)>;
ServiceSlot<WorkformOpener>& WorkformOpenerSlot();

// Whether two paths name the same file: compared canonically, so a relative path, "." or ".."
// parts or a link to the same file do not count as another file.
bool IsSameFilePath(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace qx
