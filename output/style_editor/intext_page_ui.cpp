/*
 * Moves the two citation templates of the current reference type between the style record and a
 * pair of editors. LoadData fills the editors and SaveData stores what they hold, each with its
 * modified flag. RunFieldFormat saves first, then lets m_current decide whether the first or the
 * subsequent format is loaded, edited in a sheet and stored back under the type.
 */
#include "output/style_editor/intext_page_ui.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "foundation/messages/messages.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "foundation/text/text_edge.h"
#include "output/style_editor/field_format_sheets_ui.h"
#include "output/style_editor/reference_type_list_ui.h"
#include "output/style_editor/style_preview.h"
#include "output/style_editor/style_settings_sheets_ui.h"
#include "platform/exceptions.h"
#include "resources/strings_style_editor.h"
#include "styles/output_style_doc.h"

namespace qx {

// m_current starts as the first editor, so TargetEditor has an answer before either editor has had
// the focus. It is initialized from m_first, which must therefore stay declared before it.
COutputStyleView_Intext::COutputStyleView_Intext(wxWindow* parent, COutputStyleDoc& style,
                                                 TemplatePageHost& host)
    : StyleTemplatePage(parent, style, host, true), m_first(MakeEditor()),
      m_subsequent(MakeEditor()), m_current(m_first),
      m_includeBibliography(
          new wxCheckBox(this, wxID_ANY, wxS("Include a &bibliography with each document")))
{
    auto* editors = new wxBoxSizer(wxVERTICAL);
    editors->Add(new wxStaticText(this, wxID_ANY, wxS("First &Citation:")), 0, wxBOTTOM, 4);
    editors->Add(m_first, 1, wxEXPAND);
    auto* subsequentLabel = new wxStaticText(this, wxID_ANY, wxS("S&ubsequent Citations:"));
    editors->Add(subsequentLabel, 0, wxTOP | wxBOTTOM, 4);
    editors->Add(m_subsequent, 1, wxEXPAND);

    // A click only marks the style as modified; the box's value reaches the style record in
    // SaveData.
    m_includeBibliography->Bind(wxEVT_CHECKBOX,
                                [this](wxCommandEvent&) { m_style.SetModifiedFlag(); });
    auto* settings = new wxButton(this, wxID_ANY, wxS("In-Text Citation &Settings"));
    settings->Bind(wxEVT_BUTTON,
                   [this](wxCommandEvent&) { HandleCommand(StyleEditorCommand::kInTextSettings); });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_includeBibliography, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(settings, 0);
    auto* line = new wxStaticLine(this, wxID_ANY);
    auto* bottom = new wxBoxSizer(wxVERTICAL);
    bottom->Add(line, 0, wxEXPAND | wxBOTTOM, 8);
    bottom->Add(row, 0, wxEXPAND);
    // The three stacked boxes (the preview is the third) share the growth in thirds.
    FinishInit(editors, bottom,
               {{m_first, kAnchorStretchRight | kAnchorGrowThird},
                {subsequentLabel, kAnchorMoveThird},
                {m_subsequent, kAnchorStretchRight | kAnchorMiddleThird},
                {line, kAnchorStretchRight | kAnchorMoveDown},
                {m_includeBibliography, kAnchorStretchRight | kAnchorMoveDown},
                {settings, kAnchorMoveRight | kAnchorMoveDown}});
}

bool COutputStyleView_Intext::HasOwnTemplate(ReferenceType type) const
{
    // One format of its own is enough: a type with only a subsequent format counts too.
    return m_style.HasFirstCitationFormat(type) || m_style.HasSubsequentCitationFormat(type);
}

void COutputStyleView_Intext::OnStyledFocus(CPaigeEdit* control)
{
    // A control other than the two editors, such as the preview, leaves m_current as it was, so
    // insertions still go to the last editor used.
    if (control == m_first || control == m_subsequent)
        m_current = control;
    StyleTemplatePage::OnStyledFocus(control);
}

bool COutputStyleView_Intext::SaveData()
{
    const std::int32_t include = m_includeBibliography->GetValue() ? 1 : 0;
    // The two are compared as yes or no, so a stored value such as 2 is not rewritten to 1 while
    // the box stays ticked.
    if ((m_style.Style().includeBibliography != 0) != (include != 0))
        m_style.Style().includeBibliography = include;
    bool changed = false;
    for (const auto& [editor, first] : {std::pair{m_first, true}, std::pair{m_subsequent, false}}) {
        // The |= evaluates the save even when changed is already true, so the second editor is
        // stored whatever the first one did. IsModified has to be read here, before ClearModified
        // resets it.
        changed |=
            SaveCitationTemplate(m_style.Style(), m_type, first, ReadEditor(*editor),
                                 IsModified(editor), Labels()) != TemplateSaveResult::Unchanged;
        ClearModified(editor);
    }
    if (changed)
        m_list->Refresh();
    return true;
}

void COutputStyleView_Intext::LoadData()
{
    m_includeBibliography->SetValue(m_style.Style().includeBibliography != 0);
    LoadEditor(*m_first, LoadCitationTemplate(m_style.Style(), m_type, true, Labels()).text);
    LoadEditor(*m_subsequent, LoadCitationTemplate(m_style.Style(), m_type, false, Labels()).text);
}

void COutputStyleView_Intext::RebuildPreview()
{
    CStyledString text;
    try {
        text = InTextPreviewText(m_style, m_type);
    } catch (const CException& e) {
        // A CException raised while the preview is built ends here, and its message is shown in
        // place of the preview text.
        text = CStyledString(Utf8ToStored(e.GetErrorMessage()));
    }
    LoadEditor(*m_preview, text);
}

void COutputStyleView_Intext::RunFieldFormat(const FieldFormatCommand& command)
{
    // Text still in the editors must reach the style first: the format loaded below carries the
    // template, and storing it would otherwise put the older template back.
    if (!SaveData())
        return;
    const bool first = m_current == m_first;
    // A type cited with the "<Default>" formats starts from a copy of them, template included.
    const bool own = first ? m_style.HasFirstCitationFormat(m_type)
                           : m_style.HasSubsequentCitationFormat(m_type);
    const ReferenceType from = own ? m_type : kDefaultReferenceType;
    CitationFormat formats;
    if (first)
        m_style.LoadFirstCitationFormat(from, formats);
    else
        m_style.LoadSubsequentCitationFormat(from, formats);
    // The journal list path belongs to the style and not to one citation format, so it is lent to
    // the sheet here and taken back only after a Journal command.
    formats.journal.journalListPath = m_style.Style().journalListPath;
    const std::string caption = FieldFormatCaption(command, m_type) +
                                LoadResourceString(first ? IDS_FIRST_CITATION_CAPTION_SUFFIX
                                                         : IDS_SUBSEQUENT_CITATION_CAPTION_SUFFIX);
    // The sheet edits the local copy, so a false answer leaves the style as it was.
    if (!RunFieldFormatSheet(this, caption, command, formats))
        return;
    if (command.kind == FieldFormatKind::Journal)
        m_style.Style().journalListPath = formats.journal.journalListPath;
    // Stored under m_type even when loaded from kDefaultReferenceType, which is how the type gets
    // a format of its own.
    if (first)
        m_style.StoreFirstCitationFormat(m_type, formats);
    else
        m_style.StoreSubsequentCitationFormat(m_type, formats);
    m_style.SetModifiedFlag();
    // The type has just gained its own format, so the editors are filled from that copy and the
    // list is drawn again.
    if (!own) {
        LoadData();
        m_list->Refresh();
    }
}

void COutputStyleView_Intext::RunSettings()
{
    if (RunInTextCitationsSheet(this, m_style.Style()))
        m_style.SetModifiedFlag();
}

} // namespace qx
