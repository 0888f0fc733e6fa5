// The program's document host: the file dialog it shows for the document layer.
#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

#include "foundation/doc_view_host_ui.h"
#include "platform/docview/doc_template.h"

namespace qx {
namespace {

// GTK's chooser does not hand back a path set while the dialog is not running, so the choice
// itself is not checked here (nor its title and start name, read back empty); its kind and
// filter are.
class CheckFileDialog : public wxExpectModalBase<wxFileDialog> {
public:
    CheckFileDialog(wxString path, int answer) : m_path(std::move(path)), m_answer(answer) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        EXPECT_TRUE(dialog->HasFlag(wxFD_SAVE) && dialog->HasFlag(wxFD_OVERWRITE_PROMPT));
        // The chooser matches by case: the upper-case extension is listed too.
        EXPECT_EQ(dialog->GetWildcard(), wxS("Lists (*.qjl)|*.qjl;*.QJL|All Files (*.*)|*"));
        dialog->SetPath(m_path);
        return m_answer;
    }

private:
    wxString m_path;
    int m_answer;
};

TEST(WxDocViewHostUi, TheFileDialogOffersTheTemplatesFilter)
{
    WxDocViewHost host;
    CDocTemplate tmpl(1, "\nList\nList\nLists (*.qjl)\n.qjl", nullptr);
    std::filesystem::path name = "/tmp/refs.qjl";
    bool ok = true;
    wxTEST_DIALOG(ok = host.PromptFileName(name, framework_msg::kSaveFileTitle, false, &tmpl),
                  CheckFileDialog(wxS("/tmp/other.qjl"), wxID_CANCEL));
    EXPECT_FALSE(ok);
    EXPECT_EQ(name, "/tmp/refs.qjl");
}

} // namespace
} // namespace qx
