/*
 * Runs the bibliography, subject bibliography, settings and formatted copy commands of a record
 * list. A bibliography command is reduced to an action id, the list's records, selection and
 * sorted list are gathered into a RecordListSource, and both go to the installed action or, if
 * there is none, to RunOutputCommand. The copy commands take the highlighted records, read the
 * copy special settings from the database, open the output style these name and build the copy
 * from it. The settings commands load a layout, let a sheet edit it and store it when the sheet is
 * accepted.
 */
#include "app/database_window/record_list_output_ui.h"

#include <wx/utils.h>

#include "app/database_window/formatting_style.h"
#include "database/db_document.h"
#include "database/lists/record_list_box_ui.h"
#include "foundation/messages/messages.h"
#include "output/bibliography/bibliography_commands_ui.h"
#include "output/bibliography/bibliography_setup_pages_ui.h"
#include "output/formatted_copy/formatted_copy_ui.h"
#include "output/subject/subject_print_view_ui.h"
#include "output/subject/subject_setup_page_ui.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_formatted_copy.h"
#include "styles/db_stored_settings.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {

// The function-local static is constructed on first use, so SetBibliographyAction may be called
// before a command has run. It stays empty until an action is installed.
BibliographyAction& InstalledAction()
{
    static BibliographyAction action;
    return action;
}

// The final branch takes ID_PREVIEW_BIBLIOGRAPHY and also an id that matches no other branch, so a
// new action needs its own test above it or it will preview.
void RunOutputCommand(unsigned action, wxWindow* parent, const RecordListSource& source)
{
    if (action == ID_PREVIEW_SUBJECT_BIBLIOGRAPHY)
        PreviewSubjectBibliography(parent, source);
    else if (action == ID_PRINT_SUBJECT_BIBLIOGRAPHY)
        PrintSubjectBibliography(parent, source);
    else if (action == ID_SAVE_SUBJECT_BIBLIOGRAPHY)
        SaveSubjectBibliography(parent, source);
    else if (action == ID_PRINT_BIBLIOGRAPHY)
        PrintBibliography(parent, source);
    else if (action == ID_SAVE_BIBLIOGRAPHY)
        SaveBibliography(parent, source);
    else
        ShowBibliographyPreview(parent, source);
}

} // namespace

void SetBibliographyAction(BibliographyAction action)
{
    InstalledAction() = std::move(action);
}

unsigned RecordListOutputCommands::BibliographyActionOf(unsigned id)
{
    switch (id) {
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_PREVIEW_BIBLIOGRAPHY:
        // Print, direct print and print preview collapse into the preview action here:
        // ID_FILE_PRINT becomes ID_PREVIEW_BIBLIOGRAPHY, which RunOutputCommand turns into
        // ShowBibliographyPreview.
        return ID_PREVIEW_BIBLIOGRAPHY;
    case ID_PRINT_BIBLIOGRAPHY:
    case ID_SAVE_BIBLIOGRAPHY:
    case ID_PREVIEW_SUBJECT_BIBLIOGRAPHY:
    case ID_PRINT_SUBJECT_BIBLIOGRAPHY:
    case ID_SAVE_SUBJECT_BIBLIOGRAPHY:
        return id;
    default:
        return 0;
    }
}

RecordListOutputCommands::RecordListOutputCommands(DBDocument& doc, CRecordListBox& list,
                                                   wxWindow* window)
    : m_doc(doc), m_list(list), m_window(window)
{
    // The rule looks at the whole database, not at this list, so the commands stay enabled for an
    // empty list as long as the database holds a record.
    const auto hasRecords = [this](CCmdUI& ui) {
        ui.Enable(m_doc.IsDatabaseOpen() && m_doc.GetAllRecords().Count() > 0);
    };
    for (const unsigned id :
         {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW, ID_PREVIEW_BIBLIOGRAPHY,
          ID_PRINT_BIBLIOGRAPHY, ID_SAVE_BIBLIOGRAPHY, ID_PREVIEW_SUBJECT_BIBLIOGRAPHY,
          ID_PRINT_SUBJECT_BIBLIOGRAPHY, ID_SAVE_SUBJECT_BIBLIOGRAPHY}) {
        // `id` is captured by value because the loop variable is gone by the time the command
        // runs.
        OnCommand(id, [this, id] { RunBibliography(id); });
        OnUpdateCommand(id, hasRecords);
    }
    // The settings sheets; always enabled. What the sheet sets is stored in the database.
    OnCommand(ID_CONFIGURE_BIBLIOGRAPHY, [this] {
        BibliographyLayout layout;
        GetBibliographySettings(m_doc, layout);
        // The sheet works on a local copy of the settings, so a false return leaves the database
        // as it was.
        if (RunConfigureBibliography(m_window, layout))
            SetBibliographySettings(m_doc, layout);
    });
    OnCommand(ID_CONFIGURE_SUBJECT_BIBLIOGRAPHY, [this] {
        SubjectBibliographyLayout layout;
        GetSubjectBibliographySettings(m_doc, layout);
        if (RunConfigureSubjectBibliography(m_window, layout))
            SetSubjectBibliographySettings(m_doc, layout);
    });
    OnCommand(ID_CONFIGURE_COPY_SPECIAL, [this] {
        CitationLayout layout;
        GetCopySpecialSettings(m_doc, layout);
        if (RunConfigureCopySpecial(m_window, layout))
            SetCopySpecialSettings(m_doc, layout);
    });
    const auto hasSelection = [this](CCmdUI& ui) { ui.Enable(m_list.GetSelectionCount() > 0); };
    OnCommand(ID_COPY_FORMATTED, [this] { CopySpecial(false); });
    OnUpdateCommand(ID_COPY_FORMATTED, hasSelection);
    OnCommand(ID_COPY_INTEXT_CITATION, [this] { CopySpecial(true); });
    OnUpdateCommand(ID_COPY_INTEXT_CITATION, hasSelection);
}

void RecordListOutputCommands::RunBibliography(unsigned id)
{
    // The same condition as the enable rule, tested again for a command that arrives without a
    // menu update.
    if (!m_doc.IsDatabaseOpen() || m_doc.GetAllRecords().Count() == 0)
        return;
    RecordListSource source;
    source.document = &m_doc;
    source.listRecords = m_list.Model().ListSet();
    source.highlighted = m_list.GetSelection();
    const unsigned order = m_list.GetOrder();
    // The index is prepared before GetSortIndex asks for it. When preparation fails or is stopped,
    // the command ends here and no output is started.
    if (!m_doc.Sorts().PrepareSortIndex(order, source.listRecords))
        return;
    // The list's own sorted list (the document answers the one the list holds).
    source.list = m_doc.Sorts().GetSortIndex(order, source.listRecords);
    // An empty installed action selects RunOutputCommand, which is how passing null to
    // SetBibliographyAction brings back the standard behaviour.
    const BibliographyAction& action = InstalledAction();
    (action ? action : RunOutputCommand)(BibliographyActionOf(id), m_window, source);
}

void RecordListOutputCommands::CopySpecial(bool citations)
{
    // A local copy of the selection, so the copy works on one fixed set even if the highlighting
    // changes meanwhile.
    const RecordSet selection = m_list.GetSelection();
    if (selection.Count() > 0)
        CopySpecialRecords(m_doc, selection, citations);
}

bool FormatRecordsForCopy(DBDocument& doc, const RecordSet& records, ClipboardBlocks& blocks)
{
    CitationLayout layout;
    if (!GetCopySpecialSettings(doc, layout))
        return false;
    wxBusyCursor wait;
    COutputStyleDoc* style = nullptr;
    // The reference is kept in a named local so that it lasts until the build below has finished
    // with `style`. Dropping it as a temporary would release it at the end of this statement.
    const DocumentRef held = OpenFormattingStyle(layout.bibliography.outputStylePath, style);
    // A null `style` short-circuits to false before the build, leaving `blocks` untouched.
    return style && BuildFormattedCopy(doc, records, layout, *style, blocks);
}

void CopySpecialRecords(DBDocument& doc, const RecordSet& selection, bool citations)
{
    CitationLayout layout;
    if (!GetCopySpecialSettings(doc, layout))
        return;
    wxBusyCursor wait;
    COutputStyleDoc* style = nullptr;
    // Held to the end of the function, since both copies below use the style through a plain
    // pointer.
    const DocumentRef held = OpenFormattingStyle(layout.bibliography.outputStylePath, style);
    if (!style) {
        // Nothing on the clipboard changes; the user hears why.
        if (!citations)
            MessageBoxById(IDS_COPY_FORMATTED_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (citations)
        CopyInTextCitations(doc, selection, layout, *style);
    else
        CopyFormattedRecords(doc, selection, layout, *style);
}

} // namespace qx
