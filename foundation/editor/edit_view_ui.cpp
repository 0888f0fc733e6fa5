#include "foundation/editor/edit_view_ui.h"

#include <wx/printdlg.h>
#include <wx/sizer.h>

#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/editor/edit_printout_ui.h"
#include "foundation/editor/formater.h"
#include "foundation/editor/script_edit_ctrl_ui.h"
#include "foundation/editor/script_formaters.h"
#include "foundation/text/text_edge.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"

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
        m_ctrl->Destroy();
        m_ctrl = nullptr;
    }
}

CKxEditCtrl* CKxEditView::GetEditorControl()
{
    if (!m_ctrl) {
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
    sizer->Add(ctrl, 1, wxEXPAND);
    SetSizer(sizer);
    Layout();
    m_formater = CreateFormater();
    ctrl->SetFormater(m_formater.get());
    return ctrl->Initialize(true);
}

void CKxEditView::LoadText(std::string_view bytes)
{
    m_file = ReadEditorFileText(bytes);
    m_utf8 = ValidUtf8(m_file.text) == m_file.text;
    if (!m_utf8)
        m_file.text = StoredToUtf8(m_file.text);
    if (CKxEditCtrl* ctrl = GetEditorControl()) {
        ctrl->SetReadOnly(false);
        ctrl->SetText(m_file.text);
        ctrl->SetModified(false);
        ctrl->SetReadOnly(m_file.cutAtZero);
    }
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

bool CKxEditView::OnCmdMsg(unsigned id, CCmdUI* update, bool probe)
{
    if (m_ctrl && m_ctrl->OnCmdMsg(id, update, probe))
        return true;
    if (id == ID_FILE_PRINT || id == ID_FILE_PRINT_DIRECT || id == ID_FILE_PRINT_PREVIEW) {
        if (update)
            update->Enable(m_ctrl != nullptr);
        else if (!probe && id == ID_FILE_PRINT_PREVIEW)
            PrintPreview();
        else if (!probe)
            Print(id == ID_FILE_PRINT);
        return true;
    }
    return CView::OnCmdMsg(id, update, probe);
}

void CKxEditView::Print(bool prompt)
{
    if (!m_ctrl)
        return;
    wxPrintDialogData data(EditorPrintData());
    wxPrinter printer(&data);
    CKxEditPrintout printout(*m_ctrl);
    if (printer.Print(this, &printout, prompt))
        EditorPrintData() = printer.GetPrintDialogData().GetPrintData();
}

void CKxEditView::PrintPreview()
{
    if (!m_ctrl)
        return;
    wxPrintDialogData data(EditorPrintData());
    auto* preview =
        new wxPrintPreview(new CKxEditPrintout(*m_ctrl), new CKxEditPrintout(*m_ctrl), &data);
    if (!preview->IsOk()) {
        delete preview;
        return;
    }
    auto* frame = new wxPreviewFrame(preview, wxGetTopLevelParent(this), "Print Preview");
    frame->Centre();
    frame->Initialize();
    frame->Show();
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
