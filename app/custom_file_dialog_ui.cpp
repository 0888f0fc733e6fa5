/*
 * Extends the wx file dialog with a check box, through wx's customize hook, and with a button
 * label, through GTK functions looked up at run time. The box's state travels by reference: the
 * hook reads the dialog's flag when the controls are made and writes it back when wx transfers the
 * data.
 */
#include "app/custom_file_dialog_ui.h"

#include <dlfcn.h>

#include <string>

#include "foundation/text/text_edge_ui.h"

namespace qx {

namespace {

// The toolkit marks a mnemonic with '_'; the program's texts mark it with '&' ("&&" is an '&').
std::string GtkMnemonics(const wxString& text)
{
    const std::string in = WxToUtf8(text);
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        // "&Open" becomes "_Open" and "A && B" becomes "A & B". The increment consumes the
        // character after the mark; a '&' at the very end has none and is copied as it stands.
        if (in[i] == '&' && i + 1 < in.size())
            out += in[++i] == '&' ? "&" : std::string("_") + in[i];
        else if (in[i] == '_')
            out += "__";
        else
            out += in[i];
    }
    return out;
}

// wx has no call for the accept button's label; GTK has, and it is loaded already.
void RelabelAcceptButton(void* dialogWidget, const wxString& text)
{
    using GetWidget = void* (*)(void*, int);
    using SetLabel = void (*)(void*, const char*);
    // Looked up among the symbols already in the process; if either is absent, the button keeps
    // its standard label.
    auto getWidget =
        reinterpret_cast<GetWidget>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_widget_for_response"));
    auto setLabel = reinterpret_cast<SetLabel>(dlsym(RTLD_DEFAULT, "gtk_button_set_label"));
    constexpr int kResponseAccept = -3;
    if (!dialogWidget || !getWidget || !setLabel)
        return;
    if (void* button = getWidget(dialogWidget, kResponseAccept))
        setLabel(button, GtkMnemonics(text).c_str());
}

} // namespace

class CCustomFileDialog::Hook : public wxFileDialogCustomizeHook {
public:
    explicit Hook(bool& readOnly) : m_readOnly(readOnly) {}
    void AddCustomControls(wxFileDialogCustomize& customizer) override
    {
        m_box = customizer.AddCheckBox(wxS("&Read only"));
        m_box->SetValue(m_readOnly);
    }
    void TransferDataFromCustomControls() override { m_readOnly = m_box->GetValue(); }

private:
    // Refers to the dialog's m_readOnly, so the hook must not outlive the dialog.
    bool& m_readOnly;
    wxFileDialogCheckBox* m_box = nullptr;
};

CCustomFileDialog::CCustomFileDialog(wxWindow* parent, const wxString& title,
                                     const wxString& defaultDir, const wxString& defaultFile,
                                     const wxString& wildcard, long style, bool showReadOnly,
                                     bool readOnly, const wxString& okText)
    : wxFileDialog(parent, title, defaultDir, defaultFile, wildcard, style), m_okText(okText),
      m_readOnly(readOnly)
{
    if (showReadOnly) {
        m_hook = std::make_unique<Hook>(m_readOnly);
        // wx keeps a pointer to the hook and calls it when the dialog is shown, hence a member and
        // not a local.
        SetCustomizeHook(*m_hook);
    }
    if (!m_okText.empty())
        RelabelAcceptButton(GetHandle(), m_okText);
}

// Defined here, where Hook is complete, because unique_ptr needs the full type to delete it.
CCustomFileDialog::~CCustomFileDialog() = default;

} // namespace qx
