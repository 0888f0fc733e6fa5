// CKxEditView: a view that hosts one editor control filling its area. It creates the control
// (CreateEditorControl) and the language formater (CreateFormater) and lends the formater to
// the control; gives the control the focus; offers every command to the control first; turns a
// file's bytes into the control's text and back; prints and previews the text; and lets the
// main toolbar's font boxes set the control's font. A host may put a bar of its own controls
// above the control (SetTopBar); the control then fills the rest of the view.
//
// Files: the bytes are UTF-8 when they read as UTF-8, else Windows-1252; line breaks keep the
// file's form (editor_file_text.h). Text ends at a zero byte, as the editor has always shown
// it: such a file is shown read-only, and StoreText refuses to give back the shortened text, so
// a save never silently cuts the file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <wx/panel.h>

#include "foundation/editor/editor_file_text.h"
#include "platform/docview/view.h"

namespace qx {

class CKxEditCtrl;
class CKxFormater;

class CKxEditView : public wxPanel, public CView {
public:
    explicit CKxEditView(wxWindow* parent);
    ~CKxEditView() override;

    // The control, created on first use (null when it could not be made).
    CKxEditCtrl* GetEditorControl();
    // Creates the control window, the formater and the settings; false when any fails (the
    // view is then not usable). Called by the constructor's owner once the view exists.
    virtual bool CreateEditorWindow();

    // A file's bytes into the control.
    void LoadText(std::string_view bytes);
    // The control's text as file bytes; none when the text was cut at a zero byte.
    std::optional<std::string> StoreText();
    bool WasCutAtZero() const { return m_file.cutAtZero; }
    LineBreakForm GetLineBreakForm() const { return m_file.lineBreaks; }

    bool OnCmdMsg(unsigned id, CCmdUI* update, bool probe = false) override;

    // Print through the print dialog (or directly), or preview.
    void Print(bool prompt);
    void PrintPreview();

protected:
    // A bar of the host's own controls above the editor control; the view keeps it.
    void SetTopBar(wxWindow* bar);
    // A font box changed the control's font to `face` at `points`; nothing is kept by default.
    virtual void OnEditorFontChosen(const std::string& face, int points);
    // The control; the default is the script editor control.
    virtual CKxEditCtrl* CreateEditorControl();
    // The language; none by default (plain text).
    virtual std::unique_ptr<CKxFormater> CreateFormater();

private:
    CKxEditCtrl* m_ctrl = nullptr;
    wxWindow* m_topBar = nullptr;
    std::unique_ptr<CKxFormater> m_formater;
    EditorFileText m_file;
    bool m_utf8 = true;
};

// The views of VBScript and JScript texts: the same view with the language's formater.
class CKxVBScriptEditView : public CKxEditView {
public:
    using CKxEditView::CKxEditView;

protected:
    std::unique_ptr<CKxFormater> CreateFormater() override;
};

class CKxJScriptEditView : public CKxEditView {
public:
    using CKxEditView::CKxEditView;

protected:
    std::unique_ptr<CKxFormater> CreateFormater() override;
};

} // namespace qx
