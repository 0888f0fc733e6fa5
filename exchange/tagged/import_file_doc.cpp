/*
 * Holds an opened text file as raw bytes plus a flag for their encoding, and converts only where
 * text passes to or from the editor. Opening sets both, an edit replaces the bytes and marks the
 * document modified, and saving writes the bytes unconverted. The window's template narrows which
 * files it accepts, and a separate function guesses the import format from the first lines.
 */
#include "exchange/tagged/import_file_doc.h"

#include <fstream>
#include <iterator>

#include "foundation/messages/error_reports.h"
#include "foundation/text/text_edge.h"
#include "platform/exceptions.h"
#include "resources/string_table.h"

namespace qx {

std::string CImportFileDoc::GetDisplayText() const
{
    return m_utf8 ? m_bytes : StoredToUtf8(m_bytes);
}

void CImportFileDoc::SetDisplayText(std::string_view utf8)
{
    // Compared after conversion, in the file's own encoding, so text handed back unchanged does
    // not mark the document modified.
    std::string bytes = m_utf8 ? ValidUtf8(utf8) : Utf8ToStored(utf8);
    if (bytes == m_bytes)
        return;
    m_bytes = std::move(bytes);
    SetModifiedFlag(true);
}

TaggedTransferRequest
CImportFileDoc::MakeTransferRequest(const std::filesystem::path& configuration,
                                    const std::filesystem::path& database) const
{
    TaggedTransferRequest request{GetPathName(), std::nullopt, configuration, database};
    // In both cases no file on disk holds this text, so the request carries the bytes themselves.
    if (IsModified() || GetPathName().empty())
        request.editedText = m_bytes;
    return request;
}

void CImportFileDoc::SetPathName(const std::filesystem::path& path, bool)
{
    CDocument::SetPathName(path, false);
}

void CImportFileDoc::DeleteContents()
{
    m_bytes.clear();
    m_utf8 = true;
}

bool CImportFileDoc::OnOpenDocument(const std::filesystem::path& path)
{
    DeleteContents();
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit and is caught here, leaving the document empty. An
    // empty file passes as empty text.
    if (!in && !in.eof()) {
        CFileException error(CFileException::genericException, 0, path);
        ReportFileException(path, &error, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    m_bytes = std::move(bytes);
    m_utf8 = IsValidUtf8(m_bytes);
    SetModifiedFlag(false);
    return true;
}

bool CImportFileDoc::OnSaveDocument(const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()));
    // Closing writes out what is still buffered, so a full disk may show only now; the stream is
    // tested after it. On failure the modified flag stays set.
    out.close();
    if (!out) {
        CFileException error(CFileException::genericException, 0, path);
        ReportFileException(path, &error, true, AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

CImportFileTemplate::CImportFileTemplate(unsigned resourceId, ViewFactory newView)
    : CDocTemplate(
          resourceId, "\nText\n\nText Files (*.txt)\n.txt\n\n", [] { return new CImportFileDoc; },
          std::string(), std::move(newView))
{
}

CDocTemplate::Confidence CImportFileTemplate::MatchDocType(const std::filesystem::path& path,
                                                           CDocument*& match)
{
    const Confidence confidence = CDocTemplate::MatchDocType(path, match);
    // The base class offers to open files of other extensions as a foreign match; that answer is
    // turned into a refusal.
    return confidence == yesAttemptForeign ? noAttempt : confidence;
}

std::string GuessTaggedConfiguration(std::string_view text)
{
    constexpr int kLinesLooked = 40;
    std::size_t start = 0;
    for (int line = 0; line < kLinesLooked && start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a line feed; start then passes the end of the text and the loop
        // stops. In "TI  - x\nPMID- 1" the first line ends at 7, and the second, from 8, gives
        // "Pubmed.cfg".
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view row = text.substr(start, end - start);
        if (row.starts_with("PMID-"))
            return "Pubmed.cfg";
        if (row.starts_with("TY  -"))
            return "RIS.cfg";
        start = end + 1;
    }
    return {};
}

} // namespace qx
