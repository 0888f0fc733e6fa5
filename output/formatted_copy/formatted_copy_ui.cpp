/*
 * Puts the blocks built by copy_formatted.h on the clipboard and turns failures into messages or a
 * false result. CopyFormattedRecords and CopyInTextCitations finish their blocks before
 * PutBlocksOnClipboard is called, so a stop or an exception during formatting never reaches the
 * clipboard. PutBlocksOnClipboard hands one data object with both formats to the installed writer,
 * or to WriteToSystemClipboard when none is installed.
 */
#include "output/formatted_copy/formatted_copy_ui.h"

#include <wx/clipbrd.h>

#include "database/record_set.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/clipboard_offers_ui.h"
#include "output/rtf_clipboard_ui.h"
#include "platform/prompt.h"
#include "resources/strings_formatted_copy.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

namespace {

// Holds an empty function until SetClipboardWriter fills it; being a local static, it is made on
// first use and does not depend on the order in which other globals start.
ClipboardWriter& InstalledWriter()
{
    static ClipboardWriter writer;
    return writer;
}

bool WriteToSystemClipboard(wxDataObject* data)
{
    // Opens the clipboard for this scope and closes it again on return.
    wxClipboardLocker locker;
    if (!locker) {
        // SetData, which would take the object over, is not reached on this path, so it is deleted
        // here.
        delete data;
        return false;
    }
    // Called only once the clipboard is open, so a failed opening leaves the earlier offers alone.
    ForgetClipboardOffers();
    return wxTheClipboard->SetData(data);
}

// The block without the zero byte that ends it.
std::string WithoutTerminator(const std::string& block)
{
    // Removes one zero byte at most; the test for empty comes first because back() needs at least
    // one byte.
    return !block.empty() && block.back() == '\0' ? block.substr(0, block.size() - 1) : block;
}

} // namespace

void SetClipboardWriter(ClipboardWriter writer)
{
    InstalledWriter() = std::move(writer);
}

bool PutBlocksOnClipboard(const ClipboardBlocks& blocks)
{
    wxDataObject* data = NewStyledOutputDataObject(WithoutTerminator(blocks.rtf),
                                                   Utf8ToWx(WithoutTerminator(blocks.text)));
    // Either writer takes `data` over, also when it fails, so it must not be used or deleted after
    // this call.
    const ClipboardWriter& writer = InstalledWriter();
    if (writer ? writer(data) : WriteToSystemClipboard(data))
        return true;
    MessageBoxById(IDS_CLIPBOARD_UNAVAILABLE, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void AddBlocks(wxDataObjectComposite& composite, const ClipboardBlocks& blocks)
{
    AddStyledOutput(composite, WithoutTerminator(blocks.rtf),
                    Utf8ToWx(WithoutTerminator(blocks.text)));
}

bool BuildFormattedCopy(DBDocument& doc, const RecordSet& records, const CitationLayout& layout,
                        COutputStyleDoc& style, ClipboardBlocks& blocks)
{
    try {
        ClipboardBlocks made;
        const std::unique_ptr<ProgressReporter> progress =
            MakeProgress(0, records.Count(), IDS_COPYING_TO_CLIPBOARD);
        // A stop and a failed sort both end as a plain false; `made` is dropped and the caller's
        // blocks stay as they are.
        if (BuildFormattedRecordBlocks(doc, records, layout.bibliography, style, *progress, made) !=
            CopyOutcome::copied)
            return false;
        blocks = std::move(made);
        return true;
    } catch (const std::exception&) {
        return false; // the copy goes without its text
    }
}

bool CopyFormattedRecords(DBDocument& doc, const RecordSet& records, const CitationLayout& layout,
                          COutputStyleDoc& style)
{
    try {
        ClipboardBlocks blocks;
        CopyOutcome outcome;
        {
            // The inner scope destroys the progress before a message box appears or the clipboard
            // is opened.
            const std::unique_ptr<ProgressReporter> progress =
                MakeProgress(0, records.Count(), IDS_COPYING_TO_CLIPBOARD);
            outcome = BuildFormattedRecordBlocks(doc, records, layout.bibliography, style,
                                                 *progress, blocks);
        }
        // Only a failed sort is reported; after a stop the user already knows.
        if (outcome == CopyOutcome::failed)
            MessageBoxById(IDS_COPY_FORMATTED_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return outcome == CopyOutcome::copied && PutBlocksOnClipboard(blocks);
    } catch (const std::exception& e) {
        ReportException(e);
        return false;
    }
}

bool CopyInTextCitations(DBDocument& doc, const RecordSet& records, const CitationLayout& layout,
                         COutputStyleDoc& style)
{
    try {
        ClipboardBlocks blocks;
        // An empty record set ends here with false and no message, and the clipboard is not
        // opened.
        return BuildInTextCitationBlocks(doc, records, layout, style, blocks) &&
               PutBlocksOnClipboard(blocks);
    } catch (const std::exception& e) {
        ReportException(e);
        return false;
    }
}

} // namespace qx
