// CImportFileDoc: a text file opened to be imported (the program opens ".txt" files and the
// reference files of the tagged formats this way, whatever their names). It keeps the file's
// bytes and whether they read as UTF-8 (else Windows-1252); its view shows them as text, and
// edits come back in the same encoding, so saving or importing the edited text never changes
// the characters the user did not touch. A UTF-16 file is kept (and saved) as UTF-8; a file
// that is no text is refused. Its path never enters the recent-file list.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_file/tagged_file_transfer.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"

namespace qx {

// Settings of the Import File window.
inline constexpr const char* kImportFileSection = "Import File";

class CImportFileDoc : public CDocument {
public:
    // Save applies only to a changed text.
    CImportFileDoc();

    const std::string& GetBytes() const { return m_bytes; }
    bool IsUtf8() const { return m_utf8; }
    // The text as UTF-8, for the editor.
    std::string GetDisplayText() const;
    // Takes the editor's text (UTF-8) back into the file's encoding; marks the document
    // modified when it differs. A Windows-1252 text given a character that code page lacks
    // becomes UTF-8 with a byte-order mark (never a '?'); a UTF-8 file keeps its mark.
    void SetDisplayText(std::string_view utf8);

    // The transfer of this text: from the file itself, or from a copy when it was edited.
    TaggedTransferRequest MakeTransferRequest(const std::filesystem::path& configuration,
                                              const std::filesystem::path& database) const;

    void SetPathName(const std::filesystem::path& path, bool addToMRU = true) override;
    void DeleteContents() override;
    // Reads the file; false after a message when it cannot be read.
    bool OnOpenDocument(const std::filesystem::path& path) override;
    bool OnSaveDocument(const std::filesystem::path& path) override;

private:
    std::string m_bytes;
    bool m_utf8 = true;
};

// The names reference files of the tagged formats go by.
inline constexpr std::array<std::string_view, 6> kImportTextExtensions = {".txt", ".ris", ".nbib",
                                                                          ".enw", ".ciw", ".mrk"};
// "*.txt;*.ris;..." for file dialogs.
std::string ImportTextFilePatterns();

// True for a file the import window takes: one of those names, or a text whose first lines
// show one of the tagged formats of `configurations` (tagged_format_recognition.h).
bool IsImportTextFile(const std::filesystem::path& path,
                      const std::vector<std::filesystem::path>& configurations);

// The template of import windows: it takes the files IsImportTextFile accepts with the
// configuration folders' formats (and its own open documents), no other file.
class CImportFileTemplate : public CDocTemplate {
public:
    CImportFileTemplate(unsigned resourceId, ViewFactory newView);
    Confidence MatchDocType(const std::filesystem::path& path, CDocument*& match) override;
};

} // namespace qx
