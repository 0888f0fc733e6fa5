/*
 * Imports text files into list documents and exports them, with a progress window around the work
 * and errors turned into messages. Import writes straight into the open list file, so its cleanup
 * steps follow a failure too. The term and journal documents supply the line parser and column
 * headings; the journal one also passes its path to the recent-list slot.
 */
#include "editing/lists/list_documents.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "platform/docview/doc_host.h"
#include "platform/prompt.h"
#include "resources/strings_lists.h"

namespace qx {

QX_IMPLEMENT_DYNAMIC(CGenericListDoc, CQDocument)
QX_IMPLEMENT_SERIAL(CTermListDoc, CGenericListDoc, 0xFFFF)
QX_IMPLEMENT_SERIAL(CJournalListDoc, CGenericListDoc, 0xFFFF)

namespace {

int32_t FileLength(const std::filesystem::path& path)
{
    // The error-code overload does not throw for a file it cannot size: that gives 0. A size above
    // INT32_MAX is clamped, since the result is 32-bit.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<int32_t>(std::min<uintmax_t>(size, INT32_MAX));
}

} // namespace

CGenericListDoc::CGenericListDoc(uint16_t kind) : m_file(kind) {}

CGenericListDoc::~CGenericListDoc()
{
    if (m_file.IsOpen())
        m_file.Abort();
}

bool CGenericListDoc::ImportTextFile(const std::filesystem::path& path)
{
    const int translate =
        MessageBoxById(IDS_TRANSLATE_DOS_CHARACTERS, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (translate == IDCANCEL)
        return false;
    const auto parse = [this](ListEntry& entry, std::string_view line) {
        ParseImportLine(entry, line);
    };
    // An exception is held back rather than reported at once, so that the header is written and
    // the views refreshed first. The progress object ends with its try block, before any error
    // message appears.
    std::exception_ptr failure;
    bool stopped = false;
    try {
        auto progress = MakeProgress(0, FileLength(path), IDS_IMPORTING_TERM_LIST);
        stopped = ImportListText(m_file, path, parse, translate == IDYES, progress.get()).stopped;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        m_file.FlushHeader();
    } catch (...) {
        // The import's own error wins; a header failure is kept if nothing failed earlier.
        if (!failure)
            failure = std::current_exception();
    }
    BroadcastUpdate(nullptr, 0, nullptr);
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            ReportException(e);
        }
        return false;
    }
    return !stopped;
}

bool CGenericListDoc::ExportList(const std::filesystem::path& path)
{
    try {
        auto progress =
            MakeProgress(0, static_cast<int32_t>(m_file.EntryCount()), IDS_EXPORTING_LIST);
        ExportListText(m_file, path, progress.get());
        return true;
    } catch (CFileException& e) {
        GetDocViewHost().ReportSaveLoadException(path, &e, true, framework_msg::kFailedToSaveDoc);
    } catch (const std::exception& e) {
        ReportException(e);
    }
    return false;
}

void CTermListDoc::GetColumnHeadings(std::vector<std::string>& headings) const
{
    LoadStringArray(headings, IDS_TERM_LIST_HEADINGS);
}

void CJournalListDoc::GetColumnHeadings(std::vector<std::string>& headings) const
{
    LoadStringArray(headings, IDS_JOURNAL_LIST_HEADINGS);
}

void CJournalListDoc::SetPathName(const std::filesystem::path& path, bool addToMRU)
{
    // False keeps the path out of the base class's recent files.
    CGenericListDoc::SetPathName(path, false);
    if (addToMRU)
        RecentJournalListSlot().Get()(GetPathName());
}

ServiceSlot<RecentJournalListHandler>& RecentJournalListSlot()
{
    // Created on the first call, so it does not depend on the initialization order of other units'
    // statics.
    static ServiceSlot<RecentJournalListHandler> slot("addRecentJournalList");
    return slot;
}

} // namespace qx
