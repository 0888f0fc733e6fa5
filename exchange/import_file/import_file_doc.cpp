/*
 * Holds a text file's bytes together with the character set they are read in, and turns them into
 * UTF-8 for the editor and back. Opening detects the encoding, refuses binary data and recognises
 * the set; every later display decodes the same bytes. Edits return through SetDisplayText, which
 * re-encodes them, and saving or making a transfer request then uses the bytes. The template half
 * decides by name, then by content, which files open this way.
 */
#include "exchange/import_file/import_file_doc.h"

#include <fstream>
#include <iterator>

#include "exchange/tagged/tagged_format_recognition.h"
#include "exchange/tagged/tagged_text_source.h"
#include "foundation/messages/error_reports.h"
#include "foundation/text/text_edge.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/view.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/string_table.h"

namespace qx {

CImportFileDoc::CImportFileDoc()
{
    OnUpdateCommand(ID_FILE_SAVE, [this](CCmdUI& ui) { ui.Enable(IsModified()); });
}

bool CImportFileDoc::MayChooseCharset() const
{
    // UTF-16 needs its own flag because its bytes were converted on opening.
    return !m_fromUtf16 && ByteOrderMarkLength(m_bytes) == 0;
}

bool CImportFileDoc::ChooseCharset(const std::string& set)
{
    if (!MayChooseCharset())
        return false;
    // An empty result here means recognition again, and m_chosen is emptied with it so that a
    // transfer request names no set.
    const std::string known = KnownCharsetName(set);
    m_chosen = known;
    m_charset = known.empty() ? RecogniseTextFileCharset(m_bytes)
                              : CharsetUse{known, CharsetBasis::kChosen, 0, 0};
    return true;
}

std::string CImportFileDoc::GetDisplayText() const
{
    return DecodeTextFile(m_bytes, m_charset);
}

void CImportFileDoc::SetDisplayText(std::string_view utf8)
{
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    // The editor's text is compared with what the bytes decode to, so an unedited text returns
    // before any encoding and its bytes stay exactly as they were read.
    const std::string text = ValidUtf8(utf8);
    if (text == GetDisplayText())
        return;
    const bool marked = m_bytes.starts_with(kUtf8Bom);
    const bool utf8Only = m_charset.set == kUtf8CharsetName;
    std::string bytes;
    if (marked || utf8Only) {
        // The mark is added only when the editor's text came back without it; otherwise the file
        // would start with two.
        bytes = (marked && !text.starts_with(kUtf8Bom) ? std::string(kUtf8Bom) : "") + text;
    } else if (!EncodeTextInCharset(text, m_charset.set, bytes)) {
        // A character the set lacks (Czech in Windows-1252, Chinese anywhere): the file
        // becomes UTF-8, marked so that this window and every import read it as UTF-8 again.
        bytes = std::string(kUtf8Bom) + text;
        // The chosen set no longer describes the bytes; left in place, it would go into the
        // transfer request and the import would read UTF-8 in the old set.
        m_chosen.clear();
        m_charset = CharsetUse{std::string(kUtf8CharsetName), CharsetBasis::kByteOrderMark, 0, 0};
    }
    // A different text can still encode to the same bytes, and then the document is not marked
    // modified.
    if (bytes == m_bytes)
        return;
    m_bytes = std::move(bytes);
    SetModifiedFlag(true);
}

TaggedTransferRequest
CImportFileDoc::MakeTransferRequest(const std::filesystem::path& configuration,
                                    const std::filesystem::path& database) const
{
    TaggedTransferRequest request{GetPathName(), std::nullopt, configuration, database, m_chosen};
    // Without a path there is no file to read, so the bytes go along even when unmodified.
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
    // All four fields describe one text and are reset together: a leftover UTF-16 flag would stop
    // the user choosing a set for the next file.
    m_bytes.clear();
    m_charset = CharsetUse();
    m_chosen.clear();
    m_fromUtf16 = false;
}

bool CImportFileDoc::OnOpenDocument(const std::filesystem::path& path)
{
    // Clearing first means that a failed open leaves an empty document, not the previous text.
    DeleteContents();
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly and do not set its state, so this catches a
    // file that did not open; an empty file passes.
    if (!in && !in.eof()) {
        CFileException error(CFileException::genericException, 0, path);
        ReportFileException(path, &error, false, framework_msg::kFailedToOpenDoc);
        return false;
    }
    const ImportTextEncoding encoding = DetectImportTextEncoding(bytes);
    if (LooksBinary(bytes, encoding)) {
        DoMessageBox("\"" + FileNameToUtf8(path.filename()) +
                         "\" is not a text file: it cannot be imported.",
                     MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Noted before the conversion, because the UTF-8 bytes kept afterwards no longer tell that the
    // file was UTF-16.
    m_fromUtf16 =
        encoding == ImportTextEncoding::kUtf16Le || encoding == ImportTextEncoding::kUtf16Be;
    if (m_fromUtf16)
        bytes = DecodeImportText(bytes);
    m_bytes = std::move(bytes);
    m_charset = RecogniseTextFileCharset(m_bytes);
    SetModifiedFlag(false);
    return true;
}

// Views hand over their edits before the file is truncated, so a view that refuses leaves the file
// on disk untouched. After a failed write the document stays modified.
bool CImportFileDoc::OnSaveDocument(const std::filesystem::path& path)
{
    // The edited text lives in the view until it is asked for.
    for (CView* view : GetViews())
        if (!view->UpdateData(true))
            return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()));
    out.close();
    if (!out) {
        CFileException error(CFileException::genericException, 0, path);
        ReportFileException(path, &error, true, framework_msg::kFailedToSaveDoc);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

CImportFileTemplate::CImportFileTemplate(unsigned resourceId, ViewFactory newView)
    : CDocTemplate(
          resourceId,
          "\nUntitled Text File\nText File\nText Files (*.txt)\n.txt\n\n\nTEXT\nText File",
          [] { return new CImportFileDoc; }, std::string(), std::move(newView))
{
}

CDocTemplate::Confidence CImportFileTemplate::MatchDocType(const std::filesystem::path& path,
                                                           CDocument*& match)
{
    // The base class answers first for open documents and its own extension; the file is examined
    // only when it finds neither.
    const Confidence confidence = CDocTemplate::MatchDocType(path, match);
    if (confidence == yesAlreadyOpen || confidence == yesAttemptNative)
        return confidence;
    return IsImportTextFile(path, TaggedConfigurationFiles()) ? yesAttemptNative : noAttempt;
}

std::string ImportTextFilePatterns()
{
    std::string patterns;
    for (const std::string_view extension : kImportTextExtensions)
        patterns += (patterns.empty() ? "*" : ";*") + std::string(extension);
    return patterns;
}

bool IsImportTextFile(const std::filesystem::path& path,
                      const std::vector<std::filesystem::path>& configurations)
{
    // A known extension, in upper or lower case, is enough: such a file is accepted without being
    // opened.
    const std::string extension = FileNameToUtf8(path.extension());
    for (const std::string_view known : kImportTextExtensions)
        if (EqualsNoCase(extension, std::string(known)))
            return true;
    constexpr std::size_t kLooked = 16 * 1024;
    std::ifstream in(path, std::ios::binary);
    std::string head(kLooked, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Only the first 16,384 bytes are examined. A 300-byte file leaves the rest of the buffer as
    // zero bytes, which must be cut off before the binary test; a file that cannot be read gives 0
    // and is turned down.
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.empty() || LooksBinary(head, DetectImportTextEncoding(head)))
        return false;
    return !RecogniseTaggedFormat(DecodeImportText(head), configurations).empty();
}

} // namespace qx
