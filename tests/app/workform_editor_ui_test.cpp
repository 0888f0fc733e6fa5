// The workform editor: a workform file opens into its window with a row per field of its set;
// typing marks it modified, Set Fields adds and removes rows, and a save stores title and names.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

#include <functional>

#include "app/doc_templates.h"
#include "database/fields/selected_fields_dlg_ui.h"
#include "database/fields/workform_doc.h"
#include "editing/workform_view_ui.h"
#include "foundation/file_doc_manager.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_ui.h"
#include "resources/command_ids.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

class AnswerFields : public wxExpectModalBase<CSelectedFieldsDlg> {
public:
    explicit AnswerFields(std::function<void(CSelectedFieldsDlg&)> choose)
        : m_choose(std::move(choose))
    {
    }

protected:
    int OnInvoked(CSelectedFieldsDlg* dialog) const override
    {
        dialog->TransferDataToWindow(); // what the dialog shows when it opens
        m_choose(*dialog);
        dialog->TransferDataFromWindow();
        return wxID_OK;
    }

private:
    std::function<void(CSelectedFieldsDlg&)> m_choose;
};

using test::Pump;

TEST(WorkformEditorUi, RowsFollowTheFieldSetAndTypedNamesAreSaved)
{
    test::TempDir dir;
    const auto path = dir.File("Thesis.qwf");
    {
        CWorkformDoc doc;
        doc.m_bAutoDelete = false;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetTitleString("Thesis");
        doc.m_labels[6] = "Advisor";
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    auto* parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, wxS("Quillex 5"), wxDefaultPosition,
                                           wxSize(900, 700));
    parent->Show();
    WxFrameFactory factory(parent);
    InstallWorkformWindows(factory);
    SetFrameFactory(&factory);
    {
        CFileDocManager manager;
        DocViewFactories views;
        views.workform = &CWorkformView::Create;
        RegisterDocTemplates(manager, views);
        auto* doc = dynamic_cast<CWorkformDoc*>(manager.OpenDocumentFile(path));
        ASSERT_TRUE(doc);
        Pump();
        auto* frame = dynamic_cast<CWorkformFrame*>(parent->GetActiveChild());
        ASSERT_TRUE(frame);
        ASSERT_EQ(doc->GetViews().size(), 1u);
        auto* view = dynamic_cast<CWorkformView*>(doc->GetViews().front());
        ASSERT_TRUE(view);

        // Opening is no edit; the rows are those of the field set.
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(frame->GetTitleEdit()->GetValue(), wxS("Thesis"));
        ASSERT_TRUE(view->GetFieldEditor(7));
        EXPECT_EQ(view->GetFieldLabel(7)->GetLabel(), wxS("(07) Author, Monographic: "));
        EXPECT_EQ(view->GetFieldEditor(7)->GetValue(), wxS("Advisor"));
        EXPECT_TRUE(view->GetFieldEditor(8));
        EXPECT_FALSE(view->GetFieldEditor(10));
        test::TakeScreenshot("workform_editor");

        // One typed character marks the workform modified.
        view->GetFieldEditor(7)->SetInsertionPointEnd();
        view->GetFieldEditor(7)->WriteText(wxS("s"));
        EXPECT_TRUE(doc->IsModified());

        // Set Fields: field 10 in, field 8 out; the typed name was taken over first.
        wxTEST_DIALOG(view->SetFields(), AnswerFields([](CSelectedFieldsDlg& dialog) {
                          dialog.GetList()->SetSelection(9);
                          dialog.GetList()->Deselect(7);
                      }));
        Pump();
        EXPECT_TRUE(view->GetFieldEditor(10));
        EXPECT_FALSE(view->GetFieldEditor(8));
        EXPECT_EQ(doc->m_labels[6], "Advisors");
        EXPECT_EQ(view->GetFieldEditor(7)->GetValue(), wxS("Advisors"));
        // The same fields again change nothing.
        doc->SetModifiedFlag(false);
        wxTEST_DIALOG(view->SetFields(), AnswerFields([](CSelectedFieldsDlg&) {}));
        EXPECT_FALSE(doc->IsModified());

        // The edit commands act on the box with the focus, and the menu offers them.
        view->GetFieldEditor(10)->ChangeValue(wxS("Journal"));
        view->GetFieldEditor(10)->SetFocus();
        Pump();
        if (wxWindow::FindFocus() == view->GetFieldEditor(10)) {
            const std::unique_ptr<wxMenu> menu = view->MakeContextMenu();
            wxMenuItem* selectAll = menu->FindItem(WxIdOfCommand(57642));
            ASSERT_TRUE(selectAll);
            EXPECT_TRUE(selectAll->IsEnabled());
            wxMenuItem* properties = menu->FindItem(WxIdOfCommand(33824));
            ASSERT_TRUE(properties);
            EXPECT_TRUE(properties->IsEnabled());
        }

        // Saving stores the title and the names, the field set with them.
        frame->GetTitleEdit()->SetValue(wxS("Thesis (Doctoral)"));
        view->GetFieldEditor(10)->SetValue(wxS("Department"));
        ASSERT_TRUE(doc->UpdateAllViewsData(true));
        ASSERT_TRUE(doc->OnSaveDocument(path));

        doc->SetModifiedFlag(false);
        frame->Close();
        Pump();
        EXPECT_EQ(manager.GetOpenDocumentCount(), 0);
        CWorkformDoc reread;
        reread.m_bAutoDelete = false;
        ASSERT_TRUE(reread.OpenFile(path, 0));
        EXPECT_EQ(reread.GetTitleString(), "Thesis (Doctoral)");
        EXPECT_EQ(reread.m_labels[6], "Advisors");
        EXPECT_EQ(reread.m_labels[9], "Department");
        EXPECT_TRUE(reread.m_fieldSet.Contains(10));
        EXPECT_FALSE(reread.m_fieldSet.Contains(8));
        reread.OnCloseDocument();
    }
    SetFrameFactory(nullptr);
    parent->Destroy();
    Pump();
}

} // namespace
} // namespace qx
