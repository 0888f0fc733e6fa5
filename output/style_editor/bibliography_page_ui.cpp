/*
 * Edits the bibliography template of the current reference type and opens the sheets for its field
 * formats and for the reference list settings. LoadData() fills the editor from the style,
 * SaveData() writes it back, and RebuildPreview() prints the style's result into the preview pane.
 * RunFieldFormat() saves the editor before its sheet opens, and reloads it if the type thereby
 * gains a format set of its own. The style document holds the shared state, so accepted sheets
 * mark it as modified.
 */
#include "output/style_editor/bibliography_page_ui.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "foundation/messages/messages.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/text/text_edge.h"
#include "output/paige_output_sink_ui.h"
#include "output/style_editor/field_format_sheets_ui.h"
#include "output/style_editor/reference_type_list_ui.h"
#include "output/style_editor/style_preview.h"
#include "output/style_editor/style_settings_sheets_ui.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"
#include "styles/output_style_doc.h"

namespace qx {

COutputStyleView_Workform::COutputStyleView_Workform(wxWindow* parent, COutputStyleDoc& style,
                                                     TemplatePageHost& host)
    : StyleTemplatePage(parent, style, host, false), m_definition(MakeEditor())
{
    auto* editors = new wxBoxSizer(wxVERTICAL);
    editors->Add(new wxStaticText(this, wxID_ANY, wxS("Defi&nition:")), 0, wxBOTTOM, 4);
    editors->Add(m_definition, 1, wxEXPAND);

    auto* line = new wxStaticLine(this, wxID_ANY);
    auto* bottom = new wxBoxSizer(wxVERTICAL);
    bottom->Add(line, 0, wxEXPAND | wxBOTTOM, 8);
    auto* settings = new wxButton(this, wxID_ANY, wxS("Bibliography &Settings"));
    // The handler may capture the page because the button is its child window and is destroyed
    // with it.
    settings->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        HandleCommand(StyleEditorCommand::kBibliographySettings);
    });
    bottom->Add(settings, 0, wxALIGN_RIGHT);
    FinishInit(editors, bottom,
               {{m_definition, kAnchorStretchRight | kAnchorStretchDown},
                {line, kAnchorStretchRight | kAnchorMoveDown},
                {settings, kAnchorMoveRight | kAnchorMoveDown}});
}

bool COutputStyleView_Workform::HasOwnTemplate(ReferenceType type) const
{
    if (m_style.HasEntryFormat(type))
        return true;
    // Text in the editor counts for the type on show even before it is saved; other types are
    // judged by the stored formats alone.
    return type == m_type && m_definition && m_definition->GetTextLength() > 0;
}

bool COutputStyleView_Workform::SaveData()
{
    const TemplateSaveResult result = SaveBibliographyTemplate(
        m_style.Style(), m_type, ReadEditor(*m_definition), IsModified(m_definition), Labels());
    ClearModified(m_definition);
    // The style's views hear only of a stored text, but the type list is redrawn after any result
    // other than Unchanged.
    if (result == TemplateSaveResult::Stored)
        m_style.BroadcastUpdate(m_host.HostView(), kHintDefinitionStored, nullptr);
    if (result != TemplateSaveResult::Unchanged)
        m_list->Refresh();
    return true;
}

void COutputStyleView_Workform::LoadData()
{
    const DisplayedTemplate shown = LoadBibliographyTemplate(m_style.Style(), m_type, Labels());
    if (shown.repair != TemplateRepair::None)
        tell(StringTableToUtf8(TemplateRepairMessage(shown.repair)), MB_ICONEXCLAMATION);
    LoadEditor(*m_definition, shown.text);
}

void COutputStyleView_Workform::RebuildPreview()
{
    try {
        PaigeOutputSink sink(m_preview);
        ShowBibliographyPreview(m_style, m_type, sink);
    } catch (const CException& e) {
        // A failed preview shows the error text in the preview pane itself, so no message box
        // interrupts the user.
        LoadEditor(*m_preview, CStyledString(Utf8ToStored(e.GetErrorMessage())));
    }
}

void COutputStyleView_Workform::RunFieldFormat(const FieldFormatCommand& command)
{
    // The editor's template goes in first: the formats are stored with it.
    if (!SaveData())
        return;
    // A type printed with the "<Default>" definition starts from a copy of it, template
    // included, so that its entries print as before with the formats changed.
    const bool own = m_style.HasEntryFormat(m_type);
    BibliographyEntryFormat formats;
    m_style.LoadEntryFormat(own ? m_type : kDefaultReferenceType, formats);
    // The journal list path belongs to the whole style, so it is put into the format set for the
    // sheet to show and taken out again after a Journal command.
    formats.journal.journalListPath = m_style.Style().journalListPath;
    if (!RunFieldFormatSheet(this, FieldFormatCaption(command, m_type), command, formats))
        return;
    if (command.kind == FieldFormatKind::Journal)
        m_style.Style().journalListPath = formats.journal.journalListPath;
    m_style.StoreEntryFormat(m_type, formats);
    m_style.SetModifiedFlag();
    // The type has just received its own copy of the default set, so the editor must load that
    // template and the list must be redrawn.
    if (!own) {
        LoadData();
        m_list->Refresh();
    }
}

void COutputStyleView_Workform::RunSettings()
{
    if (RunReferenceListSheet(this, m_style.Style()))
        m_style.SetModifiedFlag();
}

} // namespace qx
