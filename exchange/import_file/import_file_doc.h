// CImportFileDoc: a text file opened to be imported (the program opens ".txt" files and the
// reference files of the tagged formats this way, whatever their names). It keeps the file's
// bytes and the character set they are read in: recognised as imports recognise it
// (text_file_charsets.h), or chosen by the user, who sees the text in it before the transfer,
// which reads the file the same way. Its view shows the text, and edits come back in the same
// set, so saving or importing the edited text never changes the characters the user did not
// touch. A UTF-16 file is kept (and saved) as UTF-8; a file that is no text is refused. Its path
// never enters the recent-file list.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_file/tagged_file_transfer.h"
#include "foundation/text/text_file_charsets.h"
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
    // How the text is read: the recognised set, or the chosen one.
    const CharsetUse& GetCharsetUse() const { return m_charset; }
    bool IsUtf8() const { return m_charset.set == kUtf8CharsetName; }
    // The set the user chose; empty while it is the recognised one.
    const std::string& GetChosenCharset() const { return m_chosen; }
    // Whether the user may choose: not for text a byte-order mark or UTF-16 says.
    bool MayChooseCharset() const;
    // Reads the bytes in `set` from now on (empty: the recognised set again). False when the
    // text says its set itself.
    bool ChooseCharset(const std::string& set);
    // The text as UTF-8, for the editor.
    std::string GetDisplayText() const;
    // Takes the editor's text (UTF-8) back into the text's set; marks the document modified
    // when it differs. A text given a character its set lacks becomes UTF-8 with a byte-order
    // mark (never a '?'); a UTF-8 file keeps its mark.
    void SetDisplayText(std::string_view utf8);

    // The transfer of this text: from the file itself, or from a copy when it was edited; in
    // the chosen set, if any.
    TaggedTransferRequest MakeTransferRequest(const std::filesystem::path& configuration,
                                              const std::filesystem::path& database) const;

    void SetPathName(const std::filesystem::path& path, bool addToMRU = true) override;
    void DeleteContents() override;
    // Reads the file; false after a message when it cannot be read.
    bool OnOpenDocument(const std::filesystem::path& path) override;
    bool OnSaveDocument(const std::filesystem::path& path) override;

private:
    std::string m_bytes;
    CharsetUse m_charset;
    std::string m_chosen;
    bool m_fromUtf16 = false;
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
