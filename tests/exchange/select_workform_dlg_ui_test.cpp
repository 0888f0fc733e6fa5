// The Select Workform dialog, as an earlier-version style conversion shows it for a workform
// name its file gives but the program does not know.
#include <gtest/gtest.h>
#include <wx/combobox.h>

#include "database/fields/workform_list.h"
#include "exchange/convert/earlier_style_reader.h"
#include "exchange/convert/select_workform_dlg_ui.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "styles/output_style_doc.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using test::Drive;

TEST(SelectWorkformDlg, ChoosesTheWorkformForAnUnknownName)
{
    WorkformList& workforms = TheWorkformList();
    WorkformLabels labels;
    // The number 4711 is the key under which the finished style stores its entry format; the
    // lookups further down use the same number.
    workforms.Add(std::make_unique<WorkformDefinition>("Conference Paper", 4711, labels, ""));
    ScriptedPrompt prompt;

    // "$IF @Proceedings" names a workform absent from the list, which is what makes the reader
    // ask. "(@4@)" is the template that must end up under whichever workform the user picks.
    const std::string text = "$IF @Proceedings\r\n(@4@)\r\n";
    CMemFile file(text.data(), text.size());
    COutputStyleDoc style;
    EarlierStyleReader reader(file, style, workforms, SelectWorkformWindow(nullptr));
    reader.Begin();

    // Filled inside the callback, while the dialog exists, and checked after the parse loop, so it
    // has to outlive the dialog.
    wxArrayString listed;
    Drive<CSelectWorkformDlg> choose([&](CSelectWorkformDlg* dialog) {
        listed = dialog->GetComboBox()->GetStrings();
        // The first entry is already selected when the dialog opens, so the test has to choose its
        // own workform explicitly.
        EXPECT_EQ(dialog->GetComboBox()->GetSelection(), 0);
        dialog->GetComboBox()->SetStringSelection(wxS("Conference Paper"));
        // The dialog is shown for the screenshot only and hidden again. The value returned here
        // stands in for the user's button press.
        dialog->Show();
        test::TakeScreenshot("select-workform");
        dialog->Hide();
        return wxID_OK;
    });
    // The whole loop is the macro's first argument: one of the ParseLine calls opens the dialog,
    // and the macro answers it through the callback.
    wxTEST_DIALOG(while (!reader.IsDone()) reader.ParseLine(), choose);

    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "The workform \"Proceedings\" couldn't be found, please select the correct "
              "workform.");
    EXPECT_NE(listed.Index(wxS("Conference Paper")), wxNOT_FOUND);
    ASSERT_TRUE(reader.GetTarget());
    BibliographyEntryFormat format;
    ASSERT_TRUE(style.HasEntryFormat(4711));
    style.LoadEntryFormat(4711, format);
    // The field reference "@4@" has become a field code that carries the number as a byte, \x04,
    // while the brackets round it stay plain text.
    EXPECT_EQ(format.templateText.GetText(), "|(<\x01\x04>)");

    // Cancel ends the conversion without a style.
    CMemFile again(text.data(), text.size());
    // The second run gets its own file and style, because the first file has been read to its end
    // and the first style already holds entry format 4711.
    COutputStyleDoc cancelled;
    EarlierStyleReader second(again, cancelled, workforms, SelectWorkformWindow(nullptr));
    second.Begin();
    Drive<CSelectWorkformDlg> cancel([](CSelectWorkformDlg*) { return wxID_CANCEL; });
    wxTEST_DIALOG(while (!second.IsDone()) second.ParseLine(), cancel);
    EXPECT_FALSE(second.GetTarget());
}

} // namespace
} // namespace qx
