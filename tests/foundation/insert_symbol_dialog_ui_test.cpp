// The Insert Symbol dialog driven as a user would: face, subset, a cell, Insert.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/cshelp.h>
#include <wx/frame.h>

#include "foundation/styled_text/insert_symbol_dialog_ui.h"
#include "foundation/styled_text/paige_edit_ui.h"

namespace qx {
namespace {

// The character set is filled in afterwards because MakeLogFont is not given one.
LogFont FontOf(const std::string& face, uint8_t charSet)
{
    LogFont font = MakeLogFont(face, 10, false, false, false);
    font.lfCharSet = charSet;
    return font;
}

struct Inserted {
    std::string character;
    std::string face;
    uint8_t charSet;
};

TEST(InsertSymbolDialogUi, PresetsTheSelectionFontAndInsertsWithoutClosing)
{
    std::vector<Inserted> inserted;
    // The face name carries a suffix for its character set; the dialog is expected to show the
    // plain face "Arial" and keep 238 as the chosen subset.
    CInsertSymbolDlg dialog(FontOf("Arial CE", 238),
                            [&](const std::string& c, const std::string& face, uint8_t set) {
                                inserted.push_back({c, face, set});
                            });
    EXPECT_EQ(dialog.GetSelectedFace(), "Arial");
    EXPECT_EQ(dialog.GetSelectedCharset(), 238);
    EXPECT_TRUE(dialog.IsSubsetShown());

    dialog.InsertSelected(); // no cell selected
    EXPECT_TRUE(inserted.empty());
    dialog.SelectCode(0xB3);
    // Sent through the dialog's event handling under the button's id, so the link from button to
    // insertion is tested too, not just InsertSelected.
    wxCommandEvent click(wxEVT_BUTTON, CInsertSymbolDlg::kInsertId);
    click.SetEventObject(dialog.FindWindow(CInsertSymbolDlg::kInsertId));
    dialog.ProcessWindowEvent(click);
    ASSERT_EQ(inserted.size(), 1u);
    // The symbol arrives as a single byte, which has a meaning only together with the character
    // set passed beside it.
    EXPECT_EQ(inserted[0].character, "\xB3");
    EXPECT_EQ(inserted[0].face, "Arial");
    EXPECT_EQ(inserted[0].charSet, 238);
    // Enter now closes.
    EXPECT_EQ(dialog.GetDefaultItem(), dialog.FindWindow(wxID_CANCEL));
    // A second click adds a second entry, which shows that the dialog still works after the first
    // insertion.
    dialog.ProcessWindowEvent(click);
    EXPECT_EQ(inserted.size(), 2u);

    // A code the set leaves undefined is refused.
    dialog.SelectSubset(0);
    dialog.SelectCode(0x81);
    dialog.InsertSelected();
    EXPECT_EQ(inserted.size(), 2u);
}

TEST(InsertSymbolDialogUi, SymbolFacesHideTheSubsetsAndANewFaceTakesItsFirstSubset)
{
    // The callback can stay empty because nothing is inserted in this test.
    CInsertSymbolDlg dialog(FontOf("Symbol", 2), {});
    EXPECT_EQ(dialog.GetSelectedFace(), "Symbol");
    EXPECT_FALSE(dialog.IsSubsetShown());
    EXPECT_EQ(dialog.GetSelectedCharset(), 2);

    dialog.SelectFace("DejaVu Sans");
    auto* face = dynamic_cast<wxChoice*>(dialog.FindWindow(CInsertSymbolDlg::kFaceId));
    ASSERT_NE(face, nullptr);
    // wxChoice sends no event when its selection is set from code, so the test sends the one a
    // user's choice would cause.
    wxCommandEvent chosen(wxEVT_CHOICE, CInsertSymbolDlg::kFaceId);
    chosen.SetEventObject(face);
    face->ProcessWindowEvent(chosen);
    EXPECT_TRUE(dialog.IsSubsetShown());
    EXPECT_EQ(dialog.GetSelectedCharset(), 0);
}

TEST(InsertSymbolDialogUi, TheCallbackPutsTheSymbolIntoTheControl)
{
    wxFrame frame(nullptr, wxID_ANY, wxS("target"));
    // The frame, as parent, deletes this control, so it must not be deleted here. The dialog is
    // declared later and destroyed first, so the pointer its callback captures stays valid for as
    // long as the dialog lives.
    auto* edit = new CPaigeEdit(&frame, wxID_ANY);
    edit->LoadStyled(CStyledString("x"));
    // Puts the caret behind the "x", so the symbol is added after it.
    edit->SetSel(1, 1);
    LogFont font;
    edit->GetSelectionFont(font);
    CInsertSymbolDlg dialog(FontOf("Symbol", 2),
                            [edit](const std::string& c, const std::string& face, uint8_t set) {
                                InsertSymbolCallback(c, face, set, edit);
                            });
    dialog.SelectCode(0x70);
    dialog.InsertSelected();
    const CStyledString text = edit->ReadStyled();
    EXPECT_EQ(text.GetText(), "x\x70");
    // The symbol needs a run of its own: byte 0x70 in the font of the "x" would read as a plain
    // "p". The count is asserted first because the next lines index the second run.
    ASSERT_EQ(text.GetRuns().GetSize(), 2);
    EXPECT_EQ(text.GetRuns()[1].charSet, 2);
    EXPECT_EQ(text.GetRuns()[1].GetFaceName(), "Symbol");
}

// The program's help provider stands in: it records the page each window asks for.
class PageRecorder : public wxSimpleHelpProvider {
public:
    // Notes the help text attached to the window instead of opening anything; returning true tells
    // wxWidgets that help was shown.
    bool ShowHelp(wxWindowBase* window) override
    {
        pages.push_back(GetHelp(window).utf8_string());
        return true;
    }
    std::vector<std::string> pages;
};

TEST(InsertSymbolDialogUi, HelpShowsTheDialogsPageWhenTheProgramHasItsBook)
{
    const auto help = [](CInsertSymbolDlg& dialog) {
        return dynamic_cast<wxButton*>(dialog.FindWindow(wxID_HELP));
    };
    {
        // Built while no help provider is set, which is why its button is disabled. The block ends
        // this dialog before the provider changes, and the next one is built after that.
        CInsertSymbolDlg dialog(FontOf("Arial", 0), [](auto&&...) {});
        ASSERT_TRUE(help(dialog));
        EXPECT_FALSE(help(dialog)->IsEnabled()); // no help book to show
    }
    auto* recorder = new PageRecorder;
    // Set returns the previous provider and leaves it to the caller, hence the delete, which does
    // nothing for null.
    delete wxHelpProvider::Set(recorder);
    {
        CInsertSymbolDlg dialog(FontOf("Arial", 0), [](auto&&...) {});
        ASSERT_TRUE(help(dialog)->IsEnabled());
        wxCommandEvent click(wxEVT_BUTTON, wxID_HELP);
        click.SetEventObject(help(dialog));
        help(dialog)->ProcessWindowEvent(click);
        EXPECT_EQ(recorder->pages, std::vector<std::string>{"recordwindow.html#symbol"});
    }
    // Takes the recorder out and deletes it, so later tests start without a provider; its pages
    // must be read before this.
    delete wxHelpProvider::Set(nullptr);
}

} // namespace
} // namespace qx
