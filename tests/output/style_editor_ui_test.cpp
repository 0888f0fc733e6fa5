// The output style editor on a real display: picking a reference type, inserting fields with
// the preview following, formatting a selection, the field-format and settings sheets, and
// saving the style.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <typeinfo>

#include "database/fields/workform_list.h"
#include "database/pages/database_sheets_ui.h"
#include "foundation/file_based_document.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/paige_format_ui.h"
#include "foundation/styled_text/style_bits.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/font_boxes.h"
#include "output/style_editor/bibliography_page_ui.h"
#include "output/style_editor/field_format_sheets_ui.h"
#include "output/style_editor/form_page_ui.h"
#include "output/style_editor/insert_field_dialog_ui.h"
#include "output/style_editor/intext_page_ui.h"
#include "output/style_editor/output_style_view_ui.h"
#include "output/style_editor/reference_type_list_ui.h"
#include "output/style_editor/style_settings_sheets_ui.h"
#include "platform/docview/cmd_target.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_style_editor.h"
#include "styles/editor/font_page_ui.h"
#include "styles/editor/style_settings_pages.h"
#include "styles/editor/text_attribute_rules.h"
#include "styles/output_style_doc.h"
#include "tests/styles/default_labels.h"
#include "tests/styles/stored_template.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using test::StoredTemplate;
// The id under which the workform is registered, formats are stored and the pages select a type,
// so all three must go on using this one value.
constexpr ReferenceType kJournalArticle = 0;

using test::Drive;

// Adds "Journal, Article" (id 0) to the program's workform list once.
void AddJournalArticleWorkform()
{
    // The list belongs to the process and outlives a fixture, so any later test in the same run
    // finds the workform already there and must not add it again.
    if (TheWorkformList().Exists(kJournalArticle))
        return;
    WorkformLabels labels;
    // Field numbers start at 1 and label slots at 0, so the label of field 10 goes into slot 9.
    // The tests refer to fields 01, 04, 09 and 10 by these names.
    for (int field : {1, 4, 9, 10, 20, 22, 24, 25})
        labels[static_cast<std::size_t>(field - 1)] = test::DefaultLabel(field);
    TheWorkformList().Add(
        std::make_unique<WorkformDefinition>("Journal, Article", kJournalArticle, labels, ""));
}

// Waits, handling events, until `done` holds or two seconds have passed.
bool WaitFor(const std::function<bool()>& done)
{
    // One hundred rounds of 20 ms make the two seconds; time spent handling events comes on top.
    // The condition is tested before each round, so one that already holds costs no wait.
    for (int i = 0; i < 100 && !done(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    // Asked once more so that a change made in the last round still counts. It also runs again
    // after a success, so the condition must be repeatable and free of side effects.
    return done();
}

void Settle()
{
    // Handling one event can queue another, such as a resize or a deferred deletion, hence several
    // passes. There is no sleep between them, so this does not wait for timers; WaitFor does. The
    // argument keeps a nested Yield from raising an assertion.
    for (int i = 0; i < 3; ++i)
        wxTheApp->Yield(true);
}

std::vector<char> FileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps the runtime from translating line ends, which would shift or hide
    // differing bytes. A file that cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The controls of a form page of the kind T, in page order.
template <class T> std::vector<T*> Controls(wxWindow* page)
{
    // Looks at direct children only, and a class derived from T counts as T. Callers pick controls
    // by position in this result, so adding or reordering controls on a page changes which one
    // they get.
    std::vector<T*> found;
    for (wxWindow* child : page->GetChildren())
        if (auto* control = dynamic_cast<T*>(child))
            found.push_back(control);
    return found;
}

// Each test starts with a new unmodified document holding one bibliography template and one
// citation template. Tests that need the window call Open. A test may replace the document or
// close the frame, provided it leaves the members valid or null for the destructor.
struct StyleEditorTest : testing::Test {
    StyleEditorTest()
    {
        AddJournalArticleWorkform();
        style = new COutputStyleDoc;
        // The fixture deletes the document itself, so it must not also go away when a test
        // detaches its last view.
        style->m_bAutoDelete = false;
        EXPECT_TRUE(style->OnNewDocument());
        style->Style().referenceListSettings.numbered = 0;
        BibliographyEntryFormat article;
        // StoredTemplate turns each {n} into the stored token of field n. The editor shows this
        // template as "<01 Author, Analytic>. <04 Title, Analytic>."
        article.templateText = CStyledString(StoredTemplate("{1}. {4}."));
        style->StoreEntryFormat(kJournalArticle, article);
        CitationFormat citation;
        citation.templateText = CStyledString(StoredTemplate("{1}, {20}"));
        // Stored under the default type only, so Journal, Article has no citation template of its
        // own until a test gives it one.
        style->StoreFirstCitationFormat(kDefaultReferenceType, citation);
        // Clears whatever the setup did to the flag, so that a later IsModified check reports only
        // what the test itself changed.
        style->SetModifiedFlag(false);
    }
    ~StyleEditorTest() override
    {
        // The window works on the document by reference and so has to go first. The pointer is
        // null when a test never opened a window or has closed it.
        if (frame)
            frame->Destroy();
        // Destroy only schedules the deletion of a top-level window; handling events here carries
        // it out while the document still exists.
        Settle();
        delete style;
    }

    void Open()
    {
        // The frame is the view's parent and the fixture never deletes the view itself. Once the
        // frame is destroyed, the view and any page or editor taken from it are invalid until Open
        // runs again.
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Style Editor"), wxDefaultPosition,
                            wxSize(900, 700));
        view = new COutputStyleView(frame, *style);
        frame->Centre();
        frame->Show();
        Settle();
    }

    std::string PreviewText(StyleTemplatePage& page)
    {
        // Only the characters are returned, so comparing two previews this way does not notice a
        // change of style alone.
        return page.GetPreview()->ReadStyled().GetText();
    }

    // Collects the messages the program shows, so tests can count and read them. As a member it is
    // in place before the constructor body runs.
    ScriptedPrompt prompt;
    // Members are destroyed after the destructor body, so the document has been deleted, and its
    // lock on a saved file released, before this directory goes.
    test::TempDir dir;
    COutputStyleDoc* style = nullptr;
    wxFrame* frame = nullptr;
    COutputStyleView* view = nullptr;
};

TEST_F(StyleEditorTest, InsertingAFieldChangesThePreviewAfterTypingStops)
{
    Open();
    view->SelectPage(1);
    Settle();
    COutputStyleView_Workform& page = *view->GetBibliographyPage();
    // The formats were stored under this type, so it has to be selected before the editor shows
    // the article template.
    ASSERT_TRUE(page.SelectReferenceType(kJournalArticle));
    EXPECT_EQ(page.GetDefinitionEditor()->ReadStyled().GetText(),
              "<01 Author, Analytic>. <04 Title, Analytic>.");
    const std::string before = PreviewText(page);
    // Checks that field 04 is already rendered, so that the later difference can be put down to
    // the inserted field.
    EXPECT_NE(before.find("An imaginary conversation."), std::string::npos) << before;
    test::TakeScreenshot("style_editor_bibliography");

    CPaigeEdit* editor = page.GetDefinitionEditor();
    // An empty selection at the end of the text is a caret there, which makes the two inserts
    // below append to the template.
    editor->SetSel(editor->GetTextLength(), editor->GetTextLength());
    page.InsertText(" ");
    page.InsertFieldItem("(10) Journal Title");
    EXPECT_TRUE(style->IsModified());
    EXPECT_EQ(PreviewText(page), before); // not yet: 500 ms after the last change
    // The limit of two seconds leaves ample room for the 500 ms delay, and the wait ends as soon
    // as the preview differs.
    ASSERT_TRUE(WaitFor([&] { return PreviewText(page) != before; }));
    EXPECT_NE(PreviewText(page).find("Journal of Historical Fantasy"), std::string::npos);
    // The refresh stored the template in the style, in stored form.
    BibliographyEntryFormat stored;
    style->LoadEntryFormat(kJournalArticle, stored);
    EXPECT_EQ(stored.templateText.GetText(), StoredTemplate("{1}. {4}. {10}"));

    // Save, close, reopen: the change is there.
    const auto path = dir.File("edited.qos");
    ASSERT_TRUE(style->OnSaveDocument(path));
    // The window goes before the document it refers to, and the frame is set to null so that a
    // failed assertion further on does not make the destructor destroy it twice.
    frame->Destroy();
    frame = nullptr;
    Settle();
    delete style; // the saved file stays locked while its document is open
    style = new COutputStyleDoc;
    style->m_bAutoDelete = false;
    // The reopened document is only read, so read-only access is enough. From here on the page
    // must be fetched from the new view, since the earlier references died with the frame.
    ASSERT_TRUE(style->OpenFile(path, kOpenReadOnly));
    Open();
    view->SelectPage(1);
    ASSERT_TRUE(view->GetBibliographyPage()->SelectReferenceType(kJournalArticle));
    EXPECT_EQ(view->GetBibliographyPage()->GetDefinitionEditor()->ReadStyled().GetText(),
              "<01 Author, Analytic>. <04 Title, Analytic>. <10 Journal Title>");
}

TEST_F(StyleEditorTest, AShippedStyleEditsPreviewsAndSavesLikeAnyOther)
{
    // A copy, so the shipped file stays as it is.
    const auto path = dir.File("apa.qos");
    std::filesystem::copy_file(std::filesystem::path(QX_SHIPPED_STYLES_DIR) / "APA-7.qos", path);
    delete style;
    style = new COutputStyleDoc;
    style->m_bAutoDelete = false;
    // Opened without the read-only flag because the test saves back to the same path; the second
    // opening below only reads.
    ASSERT_TRUE(style->OpenFile(path, 0));
    Open();
    view->SelectPage(1);
    Settle();
    COutputStyleView_Workform& page = *view->GetBibliographyPage();
    ASSERT_TRUE(page.SelectReferenceType(kJournalArticle));
    const std::string before = PreviewText(page);
    EXPECT_NE(before.find("Whitcombe, H., de la Vargas, T."), std::string::npos) << before;
    // The monographic title must be absent at first, or finding it after the insert would prove
    // nothing.
    EXPECT_EQ(before.find("Collected Imaginary Conversations"), std::string::npos);

    CPaigeEdit* editor = page.GetDefinitionEditor();
    // The shipped template is not spelled out here. Its text before the edit is kept, and the
    // reopened one must equal it plus a space and the new field.
    const std::string shown = editor->ReadStyled().GetText();
    editor->SetSel(editor->GetTextLength(), editor->GetTextLength());
    page.InsertText(" ");
    page.InsertFieldItem("(09) Title, Monographic");
    ASSERT_TRUE(WaitFor([&] { return PreviewText(page) != before; }));
    EXPECT_NE(PreviewText(page).find("Collected Imaginary Conversations"), std::string::npos);
    ASSERT_TRUE(style->OnSaveDocument(path));
    frame->Destroy();
    frame = nullptr;
    Settle();
    delete style;
    style = new COutputStyleDoc;
    style->m_bAutoDelete = false;
    ASSERT_TRUE(style->OpenFile(path, kOpenReadOnly));
    Open();
    view->SelectPage(1);
    ASSERT_TRUE(view->GetBibliographyPage()->SelectReferenceType(kJournalArticle));
    EXPECT_EQ(view->GetBibliographyPage()->GetDefinitionEditor()->ReadStyled().GetText(),
              shown + " <09 Title, Monographic>");
}

TEST_F(StyleEditorTest, BothTabsShowTheSameTypeAndInTextOffersTheCitationNumber)
{
    Open();
    COutputStyleView_Intext& inText = *view->GetInTextPage();
    // The page opens on the default type, whose template is "{1}, {20}". Field 20 gives the 76,
    // and the parentheses are added around the template, since it holds none.
    EXPECT_EQ(
        PreviewText(inText),
        "(Whitcombe, Harriet, de la Vargas, Tomas, Okonkwo, Adaeze R, and Lindqvist, Per, 76)")
        << PreviewText(inText);
    test::TakeScreenshot("style_editor_intext");
    view->SelectPage(1);
    Settle();
    // The type is picked on the bibliography tab only. Going back to the in-text tab has to carry
    // it over, both as the page's current type and as the highlighted list entry.
    ASSERT_TRUE(view->GetBibliographyPage()->SelectReferenceType(kJournalArticle));
    view->SelectPage(0);
    Settle();
    EXPECT_EQ(inText.GetReferenceType(), kJournalArticle);
    const int index = inText.GetList()->GetSelection();
    ASSERT_NE(index, wxNOT_FOUND);
    EXPECT_EQ(inText.GetList()->NameAt(static_cast<std::size_t>(index)), "Journal, Article");

    // The in-text Insert Field list holds the citation number; its token is stored as 0xFB.
    wxTEST_DIALOG(inText.HandleCommand(ID_STYLE_INSERT_FIELD),
                  Drive<CInsertFieldDlg>([](CInsertFieldDlg* dialog) {
                      // The dialog is driven from inside its modal call. The entry is looked up by
                      // its text, and its position is checked as well, which pins the order of the
                      // list.
                      const int item = dialog->GetList()->FindString(wxS("Citation Number"));
                      EXPECT_EQ(item, 3);
                      dialog->GetList()->SetSelection(item);
                      // No button is clicked, so the choice has to be made by a direct call before
                      // the returned id ends the dialog.
                      EXPECT_TRUE(dialog->Choose());
                      return wxID_OK;
                  }));
    // The token stands alone because Journal, Article had no citation template before this insert.
    EXPECT_EQ(inText.GetFirstEditor()->ReadStyled().GetText(), "<Citation Number>");
    // Stores the template at once instead of waiting for the delayed refresh, so the load below
    // sees it.
    inText.SaveData();
    CitationFormat first;
    style->LoadFirstCitationFormat(kJournalArticle, first);
    // The stored token is four bytes: "<", 0x01, 0xFB and ">".
    EXPECT_EQ(first.templateText.GetText(), std::string("<\x01\xFB>"));
}

TEST_F(StyleEditorTest, BoldOnAPartlyBoldSelectionMakesItAllBold)
{
    Open();
    view->SelectPage(1);
    Settle();
    CPaigeEdit* editor = view->GetBibliographyPage()->GetDefinitionEditor();
    editor->SetFocus();
    Settle();
    // Names the editor that the view's commands act on, so the test does not depend on the display
    // having delivered a focus event.
    view->SetCurrentStyledControl(editor);
    editor->SetSel(0, 4); // "<01 "
    PaigeSetStyleBits(editor, EngineStyle::kBold, EngineStyle::kBold, nullptr, true);
    editor->SetSel(0, 8);
    // A bit in uniform says that the whole selection agrees on that style, and the same bit in
    // bits says which way. With four bold characters out of eight the uniform bit is clear, and
    // the bold bit in bits then decides nothing.
    std::uint32_t bits = 0;
    std::uint32_t uniform = 0;
    PaigeGetStyleBits(editor, bits, uniform);
    ASSERT_FALSE(uniform & EngineStyle::kBold);

    // Making the first characters bold may itself have marked the style, so the flag is cleared to
    // test the command alone.
    style->SetModifiedFlag(false);
    view->RunCommand(ID_FONT_BOLD);
    editor->SetSel(0, 8);
    PaigeGetStyleBits(editor, bits, uniform);
    EXPECT_TRUE((uniform & EngineStyle::kBold) && (bits & EngineStyle::kBold));
    EXPECT_TRUE(style->IsModified());
    // The selection is now bold throughout, so the same command takes bold off everywhere: mixed
    // goes to on, and on goes to off.
    view->RunCommand(ID_FONT_BOLD);
    editor->SetSel(0, 8);
    PaigeGetStyleBits(editor, bits, uniform);
    EXPECT_TRUE((uniform & EngineStyle::kBold) && !(bits & EngineStyle::kBold));
}

TEST_F(StyleEditorTest, FontBoxesShowAndSetTheTemplateSelectionsFaceAndSize)
{
    Open();
    view->SelectPage(1);
    Settle();
    CPaigeEdit* editor = view->GetBibliographyPage()->GetDefinitionEditor();
    view->SetCurrentStyledControl(editor);
    editor->SetSel(0, 4);
    style->SetModifiedFlag(false);
    // A box command that no box sent (a key) changes nothing.
    view->RunCommand(ID_FONT_SIZE);
    EXPECT_FALSE(style->IsModified());
    {
        // The scope supplies the value picked in a box for as long as it lives. Each command gets
        // its own block so that the size is no longer in force when the face is set.
        FontBoxChoiceScope chosen("18");
        view->RunCommand(ID_FONT_SIZE);
    }
    {
        FontBoxChoiceScope chosen("Courier New");
        view->RunCommand(ID_FONT_NAME);
    }
    EXPECT_TRUE(style->IsModified());
    // Asks the view through the command update, the way a box learns what to display, and also
    // requires the box to be enabled.
    const auto shown = [this](unsigned box) {
        CCmdUI ui(box);
        ui.DoUpdate(*view);
        EXPECT_TRUE(ui.m_bEnabled);
        return ui.m_strText;
    };
    EXPECT_EQ(shown(ID_FONT_SIZE), "18");
    EXPECT_EQ(shown(ID_FONT_NAME), "Courier New");
    // Only the first four of these eight characters were changed, so neither face nor size is
    // common to the selection and both boxes are blank.
    editor->SetSel(0, 8); // partly 18 points
    EXPECT_EQ(shown(ID_FONT_SIZE), "");
    EXPECT_EQ(shown(ID_FONT_NAME), "");
}

// The page's child of kind T whose label starts with `label`, or the first of that kind.
template <class T> wxWindow* ChildLabelled(wxWindow* page, const std::string& label = {})
{
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; an empty label fits every child. Labels are compared with their mnemonic "&" in place,
    // as in "S&ubsequent".
    for (wxWindow* child : page->GetChildren())
        if (dynamic_cast<T*>(child) && WxToUtf8(child->GetLabel()).rfind(label, 0) == 0)
            return child;
    return nullptr;
}

TEST_F(StyleEditorTest, ResizingTheWindowMovesEachControlOfBothPagesByItsAnchors)
{
    Open();
    COutputStyleView_Intext& inText = *view->GetInTextPage();
    COutputStyleView_Workform& bibliography = *view->GetBibliographyPage();
    // Says how far each edge moves, in thirds of the page's growth. Equal values for opposite
    // edges move a control without resizing it; 0 and 3 stretch it. If the page grows by 120, the
    // first editor's bottom moves 40, the subsequent editor's edges 40 and 80, and the preview's
    // 80 and 120.
    struct Watched {
        wxWindow* control;
        int dLeft, dTop, dRight, dBottom; // per full step: 0, 1 (a third), 2 (two thirds), 3
    };
    // The order must match the notebook's tabs, in-text 0 and bibliography 1, because the resize
    // loop uses one index for both.
    const std::vector<std::pair<StyleTemplatePage*, std::vector<Watched>>> pages = {
        {&inText,
         {{inText.GetList(), 0, 0, 0, 3},
          {inText.GetFirstEditor(), 0, 0, 3, 1},
          {ChildLabelled<wxStaticText>(&inText, "S&ubsequent"), 0, 1, 0, 1},
          {inText.GetSubsequentEditor(), 0, 1, 3, 2},
          {ChildLabelled<wxStaticText>(&inText, "Preview"), 0, 2, 0, 2},
          {inText.GetPreview(), 0, 2, 3, 3},
          {inText.GetIncludeBibliography(), 0, 3, 3, 3},
          {ChildLabelled<wxButton>(&inText), 3, 3, 3, 3}}},
        {&bibliography,
         {{bibliography.GetList(), 0, 0, 0, 3},
          {bibliography.GetDefinitionEditor(), 0, 0, 3, 3},
          {ChildLabelled<wxStaticText>(&bibliography, "Preview"), 0, 3, 0, 3},
          {bibliography.GetPreview(), 0, 3, 3, 3},
          {ChildLabelled<wxButton>(&bibliography), 3, 3, 3, 3}}},
    };
    // Each page has been shown, so both have their size in the window.
    view->SelectPage(1);
    Settle();
    view->SelectPage(0);
    Settle();
    std::map<wxWindow*, wxRect> before;
    std::map<StyleTemplatePage*, wxSize> pageBefore;
    for (const auto& [page, watched] : pages) {
        pageBefore[page] = page->GetClientSize();
        for (const Watched& w : watched) {
            // ChildLabelled returns null when no label fits, so a renamed control stops the test
            // here.
            ASSERT_TRUE(w.control);
            before[w.control] = w.control->GetRect();
        }
    }
    test::TakeScreenshot("style_editor_before_resize");
    frame->SetSize(frame->GetSize() + wxSize(150, 120));
    // The toolkit sizes a page once it is shown.
    for (int index : {1, 0}) {
        view->SelectPage(index);
        StyleTemplatePage* page = pages[static_cast<std::size_t>(index)].first;
        // The new size may arrive some events after the page is shown, so the test waits for the
        // height to grow before measuring.
        EXPECT_TRUE(WaitFor([&] { return page->GetClientSize().y > pageBefore[page].y; }));
    }
    Settle();
    test::TakeScreenshot("style_editor_after_resize");

    for (const auto& [page, watched] : pages) {
        const wxSize grown = page->GetClientSize() - pageBefore[page];
        // Guards against a window that hardly grew, where the shares would differ too little for
        // the two-pixel tolerance to tell them apart.
        ASSERT_GT(grown.y, 60);
        ASSERT_GT(grown.x, 60);
        // A share of the growth: none, a third, two thirds or all of it (thirds within the
        // two pixels their truncation may add up to).
        const auto share = [](int whole, int thirds) { return whole * thirds / 3; };
        for (const Watched& w : watched) {
            const wxRect& was = before[w.control];
            const wxRect now = w.control->GetRect();
            // Editors may have no label, so the class name is added to show which control failed.
            SCOPED_TRACE(WxToUtf8(w.control->GetLabel()) + " " + typeid(*w.control).name());
            // With a growth of 100 the expected shifts are 0, 33, 66 and 100, since the division
            // drops the remainder.
            EXPECT_NEAR(now.GetLeft() - was.GetLeft(), share(grown.x, w.dLeft), 2);
            EXPECT_NEAR(now.GetRight() - was.GetRight(), share(grown.x, w.dRight), 2);
            EXPECT_NEAR(now.GetTop() - was.GetTop(), share(grown.y, w.dTop), 2);
            EXPECT_NEAR(now.GetBottom() - was.GetBottom(), share(grown.y, w.dBottom), 2);
        }
    }
}

TEST_F(StyleEditorTest, RightClickShowsTheWindowsMenuWithItsCommandsEnabledAsTheyApply)
{
    Open();
    view->SelectPage(1);
    Settle();
    CPaigeEdit* editor = view->GetBibliographyPage()->GetDefinitionEditor();
    view->SetCurrentStyledControl(editor);
    const auto state = [this] {
        std::vector<std::pair<std::string, bool>> items;
        // A new menu is built for each call, so the enabled states follow the selection at that
        // moment.
        const std::unique_ptr<wxMenu> menu = view->MakeContextMenu();
        for (wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator())
                items.emplace_back(item->GetItemLabelText().utf8_string(), item->IsEnabled());
        return items;
    };
    editor->SetSel(0, 0);
    using Items = std::vector<std::pair<std::string, bool>>;
    Items items = state();
    // Properties is the document's (this view is not attached to one).
    ASSERT_EQ(items.back().first, "Properties...");
    items.pop_back();
    // With only a caret there is nothing to cut, copy or clear. Paste depends on what the system
    // clipboard holds, so the expected value is asked of the editor.
    EXPECT_EQ(items, (Items{{"Cut", false},
                            {"Copy", false},
                            {"Paste", editor->CanPaste()},
                            {"Clear", false},
                            {"Select All", true},
                            {"Font...", true},
                            {"Insert Field...", true},
                            {"Insert Symbol...", true}}));
    editor->SetSel(0, 4);
    EXPECT_EQ(state()[0], (std::pair<std::string, bool>{"Cut", true}));

    // The text control passes its right-click to the window: no menu of its own.
    bool shown = false;
    // A handler bound at run time is tried before the view's own, and as it does not skip the
    // event, no real menu opens and blocks the test.
    view->Bind(wxEVT_CONTEXT_MENU, [&shown](wxContextMenuEvent&) { shown = true; });
    wxContextMenuEvent click(wxEVT_CONTEXT_MENU, editor->GetId(), wxDefaultPosition);
    click.SetEventObject(editor);
    // A context menu event climbs from a control to its parents until one handles it, so the view
    // sees this one only if the editor lets it pass.
    editor->ProcessWindowEvent(click);
    EXPECT_TRUE(shown);
}

TEST_F(StyleEditorTest, AStoredDefinitionReloadsTheOtherWindowsOfTheStyle)
{
    Open();
    auto* otherFrame = new wxFrame(nullptr, wxID_ANY, wxS("Second Window"));
    auto* other = new COutputStyleView(otherFrame, *style);
    // Open does not attach its view to the document. Both views are attached here so that storing
    // through one can reach the other.
    style->AddView(view);
    style->AddView(other);
    COutputStyleView_Workform& page = *view->GetBibliographyPage();
    CPaigeEdit* editor = page.GetDefinitionEditor();
    editor->SetSel(0, 0);
    page.InsertText("[");
    // Stores straight away; the second window must then show the same text without having been
    // touched.
    ASSERT_TRUE(page.SaveData());
    EXPECT_EQ(other->GetBibliographyPage()->GetDefinitionEditor()->ReadStyled().GetText(),
              editor->ReadStyled().GetText());
    // Leaving a window stores its page's templates.
    COutputStyleView_Intext& inText = *other->GetInTextPage();
    inText.GetFirstEditor()->SetSel(0, 0);
    inText.InsertText("(");
    // Tells the second view that it is losing activation to the first, with no explicit save of
    // the text just inserted.
    other->OnActivateView(false, view, other);
    CitationFormat first;
    style->LoadFirstCitationFormat(kDefaultReferenceType, first);
    EXPECT_EQ(first.templateText.GetText(), "(" + StoredTemplate("{1}, {20}"));
    // Both views are detached while they still exist, so the document keeps no pointer to a window
    // about to be destroyed.
    style->RemoveView(other);
    style->RemoveView(view);
    otherFrame->Destroy();
}

TEST_F(StyleEditorTest, TabMovesTheFocusAndNeverTypesIntoATemplate)
{
    Open();
    CPaigeEdit* first = view->GetInTextPage()->GetFirstEditor();
    first->SetFocus();
    Settle();
    const std::string before = first->ReadStyled().GetText();
    // The character hook is offered a key before ordinary key handling. Sending it by hand tests
    // the Tab handling without a real keyboard.
    wxKeyEvent tab(wxEVT_CHAR_HOOK);
    tab.m_keyCode = WXK_TAB;
    tab.SetEventObject(first);
    first->ProcessWindowEvent(tab);
    Settle();
    EXPECT_EQ(first->ReadStyled().GetText(), before);
    EXPECT_NE(wxWindow::FindFocus(), first);
    // The Tab item of Insert Special does type one, into the editor last used.
    first->SetFocus();
    Settle();
    // With the caret at the start, the typed tab must come before the otherwise unchanged text.
    first->SetSel(0, 0);
    view->RunCommand(StyleEditorCommand::kTab);
    EXPECT_EQ(first->ReadStyled().GetText(), "\t" + before);
}

TEST_F(StyleEditorTest, FontSheetPresetsMixedBoldAndCheckedBoldSetsTheWholeSelection)
{
    Open();
    view->SelectPage(1);
    CPaigeEdit* editor = view->GetBibliographyPage()->GetDefinitionEditor();
    view->SetCurrentStyledControl(editor);
    editor->SetSel(0, 4);
    PaigeSetStyleBits(editor, EngineStyle::kBold, EngineStyle::kBold, nullptr, true);
    editor->SetSel(0, 8);
    // Selects the same eight characters again before reading, so the answer does not depend on
    // what the previous step left selected.
    const auto boldState = [&] {
        editor->SetSel(0, 8);
        std::uint32_t bits = 0;
        std::uint32_t uniform = 0;
        PaigeGetStyleBits(editor, bits, uniform);
        return StyleBitState(EngineStyle::kBold, bits, uniform);
    };

    FontSheetData data = view->ReadFontSheetData();
    EXPECT_EQ(data.choices.bold, TriState::Mixed);
    EXPECT_EQ(data.choices.italic, TriState::Off);
    {
        // The sheet is shown for the picture only and is not accepted; the block ends its life
        // before the data is applied.
        CDatabaseSettingsSheet sheet(frame, IDS_FONT_PROPERTIES);
        sheet.AddSettingsPage<CFontDlg>(data);
        sheet.FinishSheet();
        sheet.Show();
        test::TakeScreenshot("style_editor_font_sheet");
    }
    view->ApplyFontSheet(data); // left mixed: the mix stays
    EXPECT_EQ(boldState(), TriState::Mixed);
    // Unlike the toolbar command, the sheet sets a state rather than toggling it, so applying On
    // twice must leave the text bold.
    data.choices.bold = TriState::On;
    view->ApplyFontSheet(data);
    EXPECT_EQ(boldState(), TriState::On);
    view->ApplyFontSheet(data); // checked again: stays bold
    EXPECT_EQ(boldState(), TriState::On);
    data.choices.bold = TriState::Off;
    view->ApplyFontSheet(data);
    EXPECT_EQ(boldState(), TriState::Off);
}

TEST_F(StyleEditorTest, ABrokenDefinitionOpensWithOneWarningAndARepairedCopy)
{
    BibliographyEntryFormat broken;
    // The first part closes a group that was never opened and the second opens one that is never
    // closed, so the repair has to add a mark at the front and another at the end.
    broken.templateText = CStyledString(StoredTemplate("\xBB{1}. \xAB{4}"));
    // Stored under the default type, the one the pages show on opening, and before Open, since
    // loading the template triggers the warning.
    style->StoreEntryFormat(kDefaultReferenceType, broken);
    Open();
    ASSERT_EQ(prompt.Shown().size(), 1u);
    // The template holds each mark as a single byte, 0xAB or 0xBB, while the message is UTF-8 and
    // so has 0xC2 before each.
    EXPECT_NE(prompt.Shown()[0].text.find("\xC2\xAB and a missing \xC2\xBB"), std::string::npos)
        << prompt.Shown()[0].text;
    EXPECT_EQ(view->GetBibliographyPage()->GetDefinitionEditor()->ReadStyled().GetText(),
              "\xAB\xBB<01 Author, Analytic>. \xAB<04 Title, Analytic>\xBB");
}

TEST_F(StyleEditorTest, FieldFormatSheetChangesExactlyItsByteOfTheFile)
{
    const auto before = dir.File("before.qos");
    const auto after = dir.File("after.qos");
    ASSERT_TRUE(style->OnSaveDocument(before));

    BibliographyEntryFormat formats;
    style->LoadEntryFormat(kJournalArticle, formats);
    const FieldFormatCommand& titles09 = *FindFieldFormatCommand(33981);
    // Entry 1 of the titles is the one behind field 09. It must start at 0 for the change to 3 to
    // show up in the file.
    ASSERT_EQ(formats.titles[1].titleCase, 0);
    wxTEST_DIALOG(RunFieldFormatSheet(nullptr, "Title (09) Formatting", titles09, formats),
                  Drive<FormSheetDialog>([](FormSheetDialog* sheet) {
                      // The position in the choice is also the stored value, so the fourth entry
                      // gives 3.
                      Controls<wxChoice>(sheet->Page(0)).at(0)->SetSelection(3); // "Headline"
                      return sheet->Accept() ? wxID_OK : wxID_CANCEL;
                  }));
    EXPECT_EQ(formats.titles[1].titleCase, 3);
    style->StoreEntryFormat(kJournalArticle, formats);
    ASSERT_TRUE(style->OnSaveDocument(after));

    const std::vector<char> a = FileBytes(before);
    const std::vector<char> b = FileBytes(after);
    // Equal lengths are needed before comparing by position. Exactly one difference then also
    // shows that saving twice writes nothing else that varies.
    ASSERT_EQ(a.size(), b.size());
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            differing.push_back(i);
    ASSERT_EQ(differing.size(), 1u);
    EXPECT_EQ(a[differing[0]], 0);
    EXPECT_EQ(b[differing[0]], 3);
}

void SetStyledText(wxWindow* control, const std::string& text)
{
    // The cast is unchecked, so the caller must pass a control that really is a CPaigeEdit.
    SetControlStyledText(*static_cast<CPaigeEdit*>(control), CStyledString(text));
}

TEST_F(StyleEditorTest, FieldFormatPagesRefuseValuesOutsideTheirLimits)
{
    const FieldFormatCommand& authors = *FindFieldFormatCommand(33963);
    // The threshold: 32,768 on the bibliography page, at most 32,000 in-text.
    BibliographyEntryFormat bibliography;
    CitationFormat citation;
    // Takes either kind of format, as the limit depends on which one the sheet is made for. Every
    // call makes a new sheet, so a refused value does not linger in the next try.
    const auto threshold = [&](auto& formats, const char* value) {
        const auto sheet =
            MakeFieldFormatSheet(nullptr, "Author (01) Formatting", authors, formats);
        Controls<wxTextCtrl>(sheet->Page(0))[0]->SetValue(Utf8ToWx(value));
        return sheet->Accept();
    };
    EXPECT_TRUE(threshold(bibliography, "32768"));
    // Accept writes through to the formats passed in, so the result is read from there and not
    // from the sheet.
    EXPECT_EQ(bibliography.authors[0].authorList.abbreviation.threshold, 32768);
    EXPECT_FALSE(threshold(citation, "32768"));
    EXPECT_TRUE(threshold(citation, "32000"));
    ASSERT_FALSE(prompt.Shown().empty());

    // A separator of 64 characters is refused, 63 accepted.
    const auto separator = [&](std::size_t length) {
        const auto sheet =
            MakeFieldFormatSheet(nullptr, "Author (01) Formatting", authors, bibliography);
        SetStyledText(Controls<CPaigeEdit>(sheet->Page(1))[0], std::string(length, '-'));
        return sheet->Accept();
    };
    EXPECT_FALSE(separator(64));
    EXPECT_TRUE(separator(63));
    {
        const auto sheet =
            MakeFieldFormatSheet(nullptr, "Author (01) Formatting", authors, bibliography);
        sheet->Show();
        test::TakeScreenshot("style_editor_author_list");
        sheet->GetBookCtrl()->SetSelection(2);
        test::TakeScreenshot("style_editor_author_names");
    }

    // Page numbers: the MLA button stores 3, Start Page Only 4.
    const FieldFormatCommand& pages = *FindFieldFormatCommand(33977);
    // Each pair holds the position among the page's radio buttons and the value expected in the
    // format. The second pass starts from the value the first one stored.
    for (const auto& [button, value] : {std::pair{3, 3}, std::pair{4, 4}}) {
        const auto sheet =
            MakeFieldFormatSheet(nullptr, "Page Number Formatting", pages, bibliography);
        Controls<wxRadioButton>(sheet->Page(0))[static_cast<std::size_t>(button)]->SetValue(true);
        ASSERT_TRUE(sheet->Accept());
        EXPECT_EQ(bibliography.pageNumbers.rangeFormat, value);
    }
}

TEST_F(StyleEditorTest, JournalsPageShowsAnyListPathAndRefusesAMissingFile)
{
    const auto list = dir.File("elsewhere.qjl");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // sheet looks for it.
    std::ofstream(list) << "list";
    BibliographyEntryFormat formats;
    formats.journal.journalListPath = list.string();
    const FieldFormatCommand& journals = *FindFieldFormatCommand(33975);
    const auto sheet = MakeFieldFormatSheet(nullptr, "Journal Formatting", journals, formats);
    auto* combo = Controls<wxComboBox>(sheet->Page(0)).at(0);
    // A stored path must appear among the entries as well as in the edit field, and accepting
    // without a change must leave it as it was.
    EXPECT_NE(combo->FindString(FileNameToWx(list)), wxNOT_FOUND);
    EXPECT_EQ(combo->GetValue(), FileNameToWx(list));
    ASSERT_TRUE(sheet->Accept());
    EXPECT_EQ(formats.journal.journalListPath, list.string());

    combo->SetValue(FileNameToWx(dir.File("missing.qjl")));
    // Drops earlier messages so that the count below belongs to this refusal alone.
    prompt.Clear();
    EXPECT_FALSE(sheet->Accept());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    // A refused sheet leaves the previous path in the formats.
    EXPECT_EQ(formats.journal.journalListPath, list.string());
    combo->SetValue(wxS(""));
    EXPECT_TRUE(sheet->Accept()); // no journal list at all
    EXPECT_EQ(formats.journal.journalListPath, "");
}

TEST_F(StyleEditorTest, ReferenceListSheetMapsOrderIndentsAndNumbers)
{
    ReferenceListPage data;
    ReferenceListSettings settings;
    settings.order = 0;
    // The sheet edits this page data and not the settings themselves; CopyIn fills it from them
    // first.
    data.CopyIn(settings);
    const auto sheet = MakeReferenceListSheet(nullptr, data);
    sheet->Show();
    test::TakeScreenshot("style_editor_reference_list");
    FormPage* page = sheet->Page(0);
    auto* order = dynamic_cast<wxChoice*>(page->FindWindow(2231));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->GetStringSelection(), wxS("Record Number"));
    // Choice positions and order values are not the same: order 0 shows as "Record Number", while
    // position 0 is stored as 1.
    order->SetSelection(0);
    const std::vector<wxTextCtrl*> lengths = Controls<wxTextCtrl>(page); // first line, hanging
    ASSERT_EQ(lengths.size(), 2u);
    lengths[1]->SetValue(wxS("-0.5 in"));
    ASSERT_TRUE(sheet->Accept());
    EXPECT_EQ(data.order, 1);
    // Lengths are kept in twentieths of a point, 1,440 to the inch, so -0.5 in becomes -720.
    EXPECT_EQ(data.hangingIndent, -720);

    lengths[0]->SetValue(wxS("-0.1 in"));
    EXPECT_FALSE(sheet->Accept());
    // Puts back a valid first-line indent after the negative one was refused, so that the refusals
    // below can only come from the number.
    lengths[0]->SetValue(wxS("0"));
    // The first number must lie between 1 and 32,767, the largest signed 16-bit value; both
    // neighbours of the range are refused.
    for (const auto& [text, accepted] :
         {std::pair{"0", false}, std::pair{"32768", false}, std::pair{"32767", true}}) {
        SetStyledText(page->FindWindow(2238), text);
        EXPECT_EQ(sheet->Accept(), accepted) << text;
    }
    EXPECT_EQ(data.firstNumber, 32767);
}

TEST_F(StyleEditorTest, CancelledSettingsSheetLeavesTheStyleAlone)
{
    Open();
    const std::string before = style->Style().inTextSettings.leftDelimiter.GetText();
    wxTEST_DIALOG(view->GetInTextPage()->HandleCommand(StyleEditorCommand::kInTextSettings),
                  Drive<FormSheetDialog>([](FormSheetDialog* sheet) {
                      // Changes the delimiter in the sheet only. Without Accept nothing may reach
                      // the style, and the modified flag must stay clear.
                      SetStyledText(Controls<CPaigeEdit>(sheet->Page(0))[0], "<<");
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(style->Style().inTextSettings.leftDelimiter.GetText(), before);
    EXPECT_FALSE(style->IsModified());
}

} // namespace
} // namespace qx
