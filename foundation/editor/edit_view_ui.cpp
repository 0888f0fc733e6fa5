/*
 * Hosts an editor control in a panel and connects it to files, commands and printing.
 * CreateEditorWindow makes the control, lays it out under an optional bar and lends it the
 * formater, which the view owns. LoadText decodes a file and remembers its encoding, line breaks
 * and any cut at a zero byte; StoreText uses these to write the text back in the same form. The
 * script views differ only in the formater they create.
 */
#include "foundation/editor/edit_view_ui.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/editor/edit_host_commands_ui.h"
#include "foundation/editor/formater.h"
#include "foundation/editor/script_edit_ctrl_ui.h"
#include "foundation/editor/script_formaters.h"
#include "foundation/text/text_edge.h"
#include "platform/prompt.h"

namespace qx {

CKxEditView::CKxEditView(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxCLIP_CHILDREN | wxBORDER_NONE)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) {
        if (m_ctrl)
            m_ctrl->SetFocus();
    });
}

CKxEditView::~CKxEditView()
{
    // The control borrows the formater: it goes first.
    if (m_ctrl) {
        // Left to the base class, the child window would be destroyed only after the members,
        // m_formater among them.
        m_ctrl->Destroy();
        m_ctrl = nullptr;
    }
}

CKxEditCtrl* CKxEditView::GetEditorControl()
{
    if (!m_ctrl) {
        // A failed creation is answered as null, and the next call tries again.
        try {
            m_ctrl = CreateEditorControl();
        } catch (const std::exception&) {
            m_ctrl = nullptr;
        }
    }
    return m_ctrl;
}

CKxEditCtrl* CKxEditView::CreateEditorControl()
{
    return new CKxScriptEditCtrl(this);
}

std::unique_ptr<CKxFormater> CKxEditView::CreateFormater()
{
    return nullptr;
}

bool CKxEditView::CreateEditorWindow()
{
    CKxEditCtrl* ctrl = GetEditorControl();
    if (!ctrl)
        return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (m_topBar)
        sizer->Add(m_topBar, 0, wxEXPAND);
    sizer->Add(ctrl, 1, wxEXPAND);
    SetSizer(sizer);
    Layout();
    m_formater = CreateFormater();
    // The formater is lent before Initialize runs; null means plain text.
    ctrl->SetFormater(m_formater.get());
    return ctrl->Initialize(true);
}

void CKxEditView::SetTopBar(wxWindow* bar)
{
    m_topBar = bar;
    // Before CreateEditorWindow there is no sizer, and that method adds the remembered bar itself;
    // afterwards the bar is inserted above the control.
    if (wxSizer* sizer = GetSizer()) {
        sizer->Insert(0, bar, 0, wxEXPAND);
        Layout();
    }
}

void CKxEditView::OnEditorFontChosen(const std::string&, int) {}

void CKxEditView::LoadText(std::string_view bytes)
{
    m_file = ReadEditorFileText(bytes);
    m_utf8 = IsValidUtf8(m_file.text);
    if (!m_utf8)
        m_file.text = StoredToUtf8(m_file.text);
    if (CKxEditCtrl* ctrl = GetEditorControl()) {
        // An earlier file cut at a zero byte may have left the control read-only, so the lock is
        // lifted before the new text goes in and set again only if this file needs it.
        ctrl->SetReadOnly(false);
        ctrl->SetText(m_file.text);
        ctrl->SetModified(false);
        ctrl->SetReadOnly(m_file.cutAtZero);
    }
    // The control now holds the text; the line break form and the cut flag stay for StoreText.
    m_file.text.clear();
}

std::optional<std::string> CKxEditView::StoreText()
{
    if (m_file.cutAtZero) {
        DoMessageBox("This file holds a zero byte; only the text before it is shown, so it "
                     "cannot be saved from here without losing the rest.",
                     MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    CKxEditCtrl* ctrl = GetEditorControl();
    const std::string text = ctrl ? ctrl->GetText() : std::string();
    return WriteEditorFileText(m_utf8 ? text : Utf8ToStored(text), m_file.lineBreaks);
}

// The first taker wins: the control, then the host's editor commands, then the base view. It uses
// m_ctrl directly, so asking about a command does not create a control.
bool CKxEditView::OnCmdMsg(unsigned id, CCmdUI* update, bool probe)
{
    if (m_ctrl && m_ctrl->OnCmdMsg(id, update, probe))
        return true;
    const auto fontChosen = [this](const std::string& face, int points) {
        OnEditorFontChosen(face, points);
    };
    if (EditorHostCommand(*this, m_ctrl, id, update, probe, fontChosen))
        return true;
    return CView::OnCmdMsg(id, update, probe);
}

void CKxEditView::Print(bool prompt)
{
    if (m_ctrl)
        PrintEditorText(*this, *m_ctrl, prompt);
}

void CKxEditView::PrintPreview()
{
    if (m_ctrl)
        PreviewEditorText(*this, *m_ctrl);
}

std::unique_ptr<CKxFormater> CKxVBScriptEditView::CreateFormater()
{
    return std::make_unique<CKxVBScriptFormater>();
}

std::unique_ptr<CKxFormater> CKxJScriptEditView::CreateFormater()
{
    return std::make_unique<CKxJScriptFormater>();
}

} // namespace qx
