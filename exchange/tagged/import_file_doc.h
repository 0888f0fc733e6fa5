// CImportFileDoc: a text file opened to be imported (the program opens ".txt" files this
// way). It keeps the file's bytes and whether they read as UTF-8 (else Windows-1252); its
// view shows them as text, and edits come back in the same encoding, so saving or importing
// the edited text never changes the characters the user did not touch. Its path never enters
// the recent-file list.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "exchange/tagged/tagged_file_transfer.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"

namespace qx {

// Settings of the Import File window.
inline constexpr const char* kImportFileSection = "Import File";

class CImportFileDoc : public CDocument {
public:
    const std::string& GetBytes() const { return m_bytes; }
    bool IsUtf8() const { return m_utf8; }
    // The text as UTF-8, for the editor.
    std::string GetDisplayText() const;
    // Takes the editor's text (UTF-8) back into the file's encoding; marks the document
    // modified when it differs.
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

// The shipped tagged format whose record start shows among the first lines of the text
// ("Pubmed.cfg" for "PMID-", "RIS.cfg" for "TY  -"); empty when none does.
std::string GuessTaggedConfiguration(std::string_view text);

// The template of import windows: it takes ".txt" files (and its own open documents), no
// other file.
class CImportFileTemplate : public CDocTemplate {
public:
    CImportFileTemplate(unsigned resourceId, ViewFactory newView);
    Confidence MatchDocType(const std::filesystem::path& path, CDocument*& match) override;
};

} // namespace qx
