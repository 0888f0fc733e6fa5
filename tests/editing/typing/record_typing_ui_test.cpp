// Typing into the record window as a person does, with the real keyboard and mouse: every
// field of three workforms, first entries into empty fields, the window left for another and
// come back to by its tab, fields reached by clicks. What was typed (or pasted) is exactly what
// the fields hold and the record stores: no character on a line of its own, none in another
// field.
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/uiaction.h>

#include <map>

#include "database/fields/built_in_workforms.h"
#include "editing/record_rows.h"
#include "foundation/text/text_edge_ui.h"
#include "tests/editing/record_edit_window_fixture.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

constexpr char kFieldMarks[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS";
static_assert(sizeof kFieldMarks - 1 == kRecordFieldCount);

class RecordTypingUi : public test::RecordWindowFixture {
protected:
    RecordTypingUi() { settings::ShowEmptyFields.Set(1); }

    // Waits, pumping events, until `done` holds or about two seconds passed.
    template <class Done> static bool WaitFor(Done done)
    {
        for (int i = 0; i < 200; ++i) {
            if (done())
                return true;
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        return done();
    }
    void ClickAt(const wxPoint& screen)
    {
        mouse.MouseMove(screen);
        wxTheApp->Yield(true);
        mouse.MouseClick();
        wxTheApp->Yield(true);
    }
    // A click on the window's tab in the main window's tab strip.
    void ClickTab(RecordEditFrame* frame)
    {
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        ASSERT_TRUE(parent->GetNotebook()->FindTab(frame, &tabs, &index));
        const wxRect rect = tabs->GetPage(static_cast<size_t>(index)).rect;
        ClickAt(
            tabs->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 3, rect.height / 2)));
        EXPECT_TRUE(WaitFor([&] { return parent->GetActiveChild() == frame; }));
    }
    // A click into the field's row, a little right of its label, scrolled into view first.
    void ClickField(RecordEditView& view, int field)
    {
        wxStaticText* label = view.GetFieldLabel(field);
        const int top = label->GetPosition().y;
        if (top < 0 || top + 20 > view.GetClientSize().GetHeight()) {
            int x = 0, y = 0;
            view.GetViewStart(&x, &y);
            view.Scroll(0, std::max(0, y + top - 40));
            wxTheApp->Yield(true);
        }
        const wxPoint at(label->GetRect().GetRight() + 30, label->GetPosition().y + 6);
        ClickAt(view.ClientToScreen(at));
    }

    wxUIActionSimulator mouse;
};

TEST_F(RecordTypingUi, EveryFieldHoldsExactlyWhatWasTypedAfterTabSwitchesAndClicks)
{
    // Another window to switch to, as the database window would be.
    RecordEditFrame* away = Open(AddFilled(0, "0", {{4, "Elsewhere"}}));
    ASSERT_TRUE(away);
    const int16_t workforms[] = {0, 6, 12}; // Journal, Article; Book, Chapter; Report
    for (int round = 0; round < 50; ++round) {
        SetNewRecordWorkform(TheWorkformList(), workforms[round % 3]);
        RecordEditFrame* frame = Open(kNewRecordNumber);
        ASSERT_TRUE(frame);
        RecordEditView& view = View(frame);
        std::vector<int> fields;
        for (int f = 1; f <= kRecordFieldCount; ++f)
            if (view.HasFieldRow(f) && f != kReprintField) // its row takes three words only
                fields.push_back(f);
        // Each round starts at another field, so every field is sometimes reached first.
        std::rotate(fields.begin(), fields.begin() + round % fields.size(), fields.end());
        std::map<int, std::string> typed;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int f = fields[i];
            if (i % 4 == 0) {
                ClickTab(away);
                ClickTab(frame);
            }
            ClickField(view, f);
            ASSERT_TRUE(WaitFor([&] {
                return view.HasFieldEditorMade(f) &&
                       wxWindow::FindFocus() == view.GetFieldEditor(f);
            })) << "round "
                << round << ", field " << f << ": the click left the focus elsewhere";
            CPaigeEdit* editor = view.GetFieldEditor(f);
            // Two characters, different in every field and round: the first one typed into an
            // empty field is the one that went astray.
            const std::string text = {kFieldMarks[f - 1], static_cast<char>('0' + round % 10)};
            if ((round + f) % 7 == 0) {
                // Pasted rather than typed.
                ASSERT_TRUE(wxTheClipboard->Open());
                wxTheClipboard->SetData(new wxTextDataObject(Utf8ToWx(text)));
                wxTheClipboard->Close();
                mouse.Char('v', wxMOD_CONTROL);
            } else {
                mouse.Text(text.c_str());
            }
            WaitFor([&] { return editor->GetValue().length() >= text.size(); });
            typed[f] = text;
            EXPECT_EQ(editor->GetValue().utf8_string(), text)
                << "round " << round << ", field " << f;
        }
        ASSERT_TRUE(view.UpdateData(true));
        const DBRecord& record = Record(frame);
        for (int f = 1; f <= kRecordFieldCount; ++f) {
            const auto it = typed.find(f);
            EXPECT_EQ(record.GetField(f).GetText(), it == typed.end() ? "" : it->second)
                << "round " << round << ", field " << f;
        }
        if (round == 0)
            test::TakeScreenshot("record_typing");
        if (HasFailure())
            return;
        Record(frame).SetModifiedFlag(false);
        Record(frame).OnCloseDocument();
        Pump();
    }
}

} // namespace
} // namespace qx
