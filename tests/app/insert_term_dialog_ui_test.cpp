// The Insert Term dialog over an open database and a journal list: the terms of the chosen
// index, insertion of terms and notes, and what the dialog remembers.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>

#include "app/insert_term/insert_term_dialog_ui.h"
#include "app/insert_term/list_file_combo_box_ui.h"
#include "app/quillex_app.h"
#include "editing/lists/list_documents.h"
#include "foundation/file_doc_template.h"
#include "tests/app/database_window_fixture.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// Runs `CInsertTermDlg` without a modal loop, by calling its handlers directly and reading its
// controls. Text the dialog inserts passes through the `TermInsertTarget` interface into
// `Collected`, whose order shows which call inserted what. A source is named by the path of a
// document, so the journal list is opened in the manager before the dialog is built on it.
// Selecting an entry from code sends no event, so the tests follow a selection with
// `OnTermsChanged` or `OnSourceChanged` themselves.
struct Collected : TermInsertTarget {
    void InsertTerm(const CStyledString& text) override { texts.push_back(text.GetText()); }
    std::vector<std::string> texts;
};

class InsertTermUi : public test::DatabaseWindowFixture {
protected:
    InsertTermUi() : DatabaseWindowFixture(6) {}

    // A journal list file beside the database, open without a window.
    CJournalListDoc* OpenJournalList()
    {
        const auto listPath = dir.File("Journals.qjl");
        {
            // Written and closed in a scope of its own, so the finished file is on disk before the
            // template opens it again below.
            CJournalListDoc list;
            list.m_bAutoDelete = false;
            EXPECT_TRUE(list.OpenFile(listPath, kOpenCreateIfMissing));
            list.GetListFile().AddListEntry(
                ListEntry("Journal of Physiology", "J Physiol", "monthly"));
            list.GetListFile().AddListEntry(ListEntry("Nature", "Nat"));
            list.OnCloseDocument();
        }
        // Opens the list through the manager's own template, so that the manager knows the
        // document. The result is null when no template has the journal list's id.
        for (const auto& tmpl : manager.GetTemplates())
            if (tmpl->GetResourceId() == kJournalListTemplateId)
                return dynamic_cast<CJournalListDoc*>(
                    dynamic_cast<CFileDocTemplate&>(*tmpl).OpenDocumentFileEx(
                        &listPath, kOpenNoWindow | kOpenReadOnly));
        return nullptr;
    }
    bool Enabled(CInsertTermDlg& dialog, int id) { return dialog.FindWindow(id)->IsEnabled(); }

    Collected target;
    test::ScopedConfigDir config;
};

TEST_F(InsertTermUi, ADatabaseSourceInsertsTermsOfTheChosenIndex)
{
    ASSERT_TRUE(doc);
    CInsertTermDlg dialog(frame, manager, target, doc->GetPathName(), "Authors", true);
    dialog.Show();
    dialog.Raise();
    EXPECT_EQ(dialog.SourceBox().GetStringSelection(), wxS("refs"));
    EXPECT_EQ(dialog.TermsBox().GetStringSelection(), wxS("Authors"));
    EXPECT_EQ(dialog.TermsBox().GetCount(), 6u);
    EXPECT_TRUE(dialog.TermsBox().IsEnabled());
    // One row for each of the fixture's 6 records, which have different authors.
    EXPECT_EQ(dialog.TermGrid().GridWindow()->GetRowCount(), 6);
    EXPECT_TRUE(Enabled(dialog, CInsertTermDlg::kInsertTermId));
    EXPECT_FALSE(Enabled(dialog, CInsertTermDlg::kInsertNoteId)); // databases keep no notes
    test::TakeScreenshot("insert_term_database");

    // Close after insert is off: three presses insert three terms and the dialog stays.
    dialog.InsertTerm();
    // Rows count from 0, so row 1 is Author02. Inserting does not move the current row, which is
    // why the third press inserts the same author again.
    dialog.TermGrid().Grid().SetCurrentRow(1);
    dialog.InsertTerm();
    dialog.InsertTerm();
    EXPECT_EQ(target.texts,
              (std::vector<std::string>{"Author01, A.", "Author02, A.", "Author02, A."}));
    EXPECT_TRUE(dialog.IsShown());

    // The records carry no keywords, so this index is empty: no rows, and nothing for Insert Term
    // to insert.
    dialog.TermsBox().SetSelection(3);
    dialog.OnTermsChanged();
    EXPECT_EQ(dialog.GetTermList(), "Keywords");
    EXPECT_EQ(dialog.TermGrid().GridWindow()->GetRowCount(), 0);
    EXPECT_FALSE(Enabled(dialog, CInsertTermDlg::kInsertTermId));
}

TEST_F(InsertTermUi, AJournalListSourceInsertsTitlesAndNotes)
{
    CJournalListDoc* list = OpenJournalList();
    ASSERT_TRUE(list);
    CInsertTermDlg dialog(frame, manager, target, list->GetPathName(), "Authors", false);
    dialog.Show();
    dialog.Raise();
    // A journal list offers 4 kinds of term where a database offers 6. The box is greyed here, so
    // the kind can't be changed.
    EXPECT_EQ(dialog.TermsBox().GetCount(), 4u);
    EXPECT_EQ(dialog.SourceBox().GetStringSelection(), wxS("Journals"));
    EXPECT_FALSE(dialog.TermsBox().IsEnabled());
    ASSERT_EQ(dialog.TermGrid().GridWindow()->GetRowCount(), 2);
    EXPECT_TRUE(Enabled(dialog, CInsertTermDlg::kInsertNoteId));
    test::TakeScreenshot("insert_term_journal_list");
    // The note goes in before the title, and `texts` below must keep that order. "monthly" is the
    // third argument given to the first list entry.
    dialog.InsertNote();
    dialog.InsertTerm();
    dialog.TermGrid().Grid().SetCurrentRow(1);
    // Called by hand so that the buttons are brought up to date with the new current row before
    // they are read.
    dialog.UpdateButtons();
    EXPECT_FALSE(Enabled(dialog, CInsertTermDlg::kInsertNoteId)); // Nature has no note
    EXPECT_EQ(target.texts, (std::vector<std::string>{"monthly", "Journal of Physiology"}));

    // Back to the database: the list is let go.
    dialog.SourceBox().SetSelection(dialog.SourceBox().Titles().FindPath(doc->GetPathName()));
    // Makes the dialog take up the source selected above, since setting the selection in code
    // raises no event.
    dialog.OnSourceChanged();
    EXPECT_TRUE(dialog.TermsBox().IsEnabled());
    EXPECT_EQ(dialog.SourceDocument(), doc);
}

} // namespace
} // namespace qx
