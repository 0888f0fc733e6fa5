// The styled-text control on a real display: stored runs in and out, the Ctrl-key shortcuts,
// undo, clipboard, read-only and the exchange functions.
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/paige_format_ui.h"
#include "foundation/styled_text/style_bits.h"
#include "foundation/styled_text/styled_exchange.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "resources/command_ids.h"

namespace qx {
namespace {

// Lengths are counted in bytes, so a piece of two double-byte characters makes a run of length 4.
CStyledString Make(std::initializer_list<std::pair<std::string, FormatRun>> pieces)
{
    CStyledString s;
    for (const auto& [text, run] : pieces)
        s.AppendRun(text.data(), static_cast<int>(text.size()), run);
    return s;
}

// An empty face and a size of 0 stand for the default font. The constructor takes the size before
// the face, the reverse of the order here.
FormatRun Fmt(uint16_t bits, const std::string& face = "", uint16_t size = 0, uint8_t set = 0)
{
    return FormatRun(bits, size, face, 0, set);
}

// Writes each run as [text|style bits|face|size|character set], so a bold "ab" in the default font
// gives "[ab|1||0|0]". Comparing these strings makes a failure readable and shows where runs were
// split or merged.
std::string Describe(const CStyledString& s)
{
    std::string out;
    int at = 0;
    for (const FormatRun& run : s.GetRuns()) {
        out += "[" + s.GetText().substr(at, run.length) + "|" + std::to_string(run.styleBits) +
               "|" + run.GetFaceName() + "|" + std::to_string(run.pointSize) + "|" +
               std::to_string(run.charSet) + "]";
        // A run knows its length but not its offset, so the position in the text is summed up
        // along the way.
        at += run.length;
    }
    return out;
}

// Gives each test a shown frame with three controls. The exchange functions find them by the ids
// 2301 to 2303, so those numbers must match the ones in the tests. m_line differs by its explicit
// style: exchange with it goes through escapes, while m_edit receives the characters as they are.
class PaigeEditUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default font is shared by all controls and outlives a test, so it is reset here in
        // case an earlier test changed it.
        ResetStyledTextDefaultFont();
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("styled text"));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_edit = new CPaigeEdit(m_frame, 2301);
        m_other = new CPaigeEdit(m_frame, 2302);
        m_line = new CPaigeEdit(m_frame, 2303, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
        sizer->Add(m_edit, 1, wxEXPAND);
        sizer->Add(m_other, 1, wxEXPAND);
        sizer->Add(m_line, 0, wxEXPAND);
        m_frame->SetSizerAndFit(sizer);
        m_frame->SetSize(500, 400);
        m_frame->Show();
    }
    // Destroying the frame also destroys its child controls, so none of them is deleted
    // separately.
    void TearDown() override { m_frame->Destroy(); }

    // Without an argument it reads m_edit.
    CStyledString Read(const CPaigeEdit* edit = nullptr) const
    {
        CStyledString s;
        ReadControlStyledText(edit ? *edit : *m_edit, s);
        return s;
    }
    // Hands the event straight to the control, so the test does not depend on keyboard focus. Both
    // control flags are set because on macOS they stand for different keys; elsewhere they are the
    // same.
    static void Key(CPaigeEdit* edit, int key, bool shift = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetControlDown(true);
        event.SetRawControlDown(true);
        event.SetShiftDown(shift);
        event.SetEventObject(edit);
        edit->ProcessWindowEvent(event);
    }
    // The character goes in as the Unicode value as well as the key code, so letters outside
    // Latin-1 arrive intact.
    static void Type(CPaigeEdit* edit, wchar_t c)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = c;
        event.m_uniChar = c;
        event.SetEventObject(edit);
        edit->ProcessWindowEvent(event);
    }

    wxFrame* m_frame = nullptr;
    CPaigeEdit* m_edit = nullptr;
    CPaigeEdit* m_other = nullptr;
    CPaigeEdit* m_line = nullptr;
};

TEST_F(PaigeEditUi, RunsGoInAndComeBackByteForByte)
{
    // The first value mixes single-byte sets, a symbol font, double-byte text and several kinds of
    // break. The empty string comes last, so it also shows that a load replaces what the control
    // held before.
    const CStyledString cases[] = {
        Make({{"Caf\xE9 ", Fmt(FormatRun::kBold, "Times New Roman", 12)},
              {"\xB3\xF3"
               "d\xBF",
               Fmt(FormatRun::kItalic, "Arial", 0, 238)},
              {"x", Fmt(FormatRun::kSuperscript)},
              {"2", Fmt(FormatRun::kSubscript, "Courier New", 9)},
              {"p=\x70", Fmt(FormatRun::kUnderline, "Symbol", 0, 2)},
              {"\x82\xA0\x88\x9F", Fmt(0, "MS Mincho", 10, 128)},
              {" \x81\x8D tab\there\r", Fmt(FormatRun::kBold | FormatRun::kItalic)},
              {"next\nline\r\rend\f", Fmt(0, "Georgia", 14, 204)}}),
        Make({{"\r", Fmt(0)}, {"lead", Fmt(FormatRun::kBold)}}),
        CStyledString(),
    };
    for (const CStyledString& s : cases) {
        SetControlStyledText(*m_edit, s);
        // Loading is not an edit by the user and must leave the control unmodified.
        EXPECT_FALSE(m_edit->IsModified());
        EXPECT_EQ(Describe(Read()), Describe(s));
        // The length is counted in stored bytes: the run in set 128 counts 4, though it shows two
        // characters.
        EXPECT_EQ(m_edit->GetTextLength(), s.GetLength());
    }
}

TEST_F(PaigeEditUi, DefaultFaceAndSizeReadBackAsDefault)
{
    SetStyledTextDefaultFont("Arial", 10);
    // "a" matches the default in both face and size, so both read back blank. "b" matches in face
    // alone, so its size of 12 is kept.
    SetControlStyledText(*m_edit, Make({{"a", Fmt(0, "Arial", 10)}, {"b", Fmt(0, "Arial", 12)}}));
    EXPECT_EQ(Describe(Read()), "[a|0||0|0][b|0||12|0]");
    ResetStyledTextDefaultFont();
}

TEST_F(PaigeEditUi, ShortcutsToggleStyles)
{
    SetControlStyledText(*m_edit, Make({{"ab", Fmt(FormatRun::kBold)}, {"cd", Fmt(0)}}));
    // The selection is half bold. The first Ctrl+B makes all of it bold and the two runs become
    // one; the second, on a wholly bold selection, takes the style away.
    m_edit->SetSel(0, 4);
    Key(m_edit, 'B');
    EXPECT_EQ(Describe(Read()), "[abcd|1||0|0]");
    Key(m_edit, 'B');
    EXPECT_EQ(Describe(Read()), "[abcd|0||0|0]");
    Key(m_edit, 'B', true); // Ctrl+Shift+B is not a shortcut
    EXPECT_EQ(Describe(Read()), "[abcd|0||0|0]");

    SetControlStyledText(*m_edit,
                         Make({{"x2", Fmt(FormatRun::kSuperscript | FormatRun::kItalic)}}));
    m_edit->SetSel(0, 2);
    // Subscript replaces superscript instead of joining it, and italic stays: 514 is 512 + 2, and
    // after Ctrl+Shift+= it is 258, or 256 + 2.
    Key(m_edit, '=');
    EXPECT_EQ(Describe(Read()), "[x2|514||0|0]");
    Key(m_edit, '=', true);
    EXPECT_EQ(Describe(Read()), "[x2|258||0|0]");
    // Ctrl+T clears every style bit at once, italic included.
    Key(m_edit, 'T');
    EXPECT_EQ(Describe(Read()), "[x2|0||0|0]");

    // Undo restores the runs; Ctrl+Z with nothing left to undo is still consumed.
    m_edit->SetSel(0, 1);
    // Underlining one of two characters splits the run, so the undo has to join the pieces again
    // as well as remove the style.
    Key(m_edit, 'U');
    EXPECT_EQ(Describe(Read()), "[x|4||0|0][2|0||0|0]");
    Key(m_edit, 'Z');
    EXPECT_EQ(Describe(Read()), "[x2|0||0|0]");
    // A load also empties the undo history, so undo cannot bring back the text of a previous
    // value.
    SetControlStyledText(*m_edit, CStyledString("q"));
    EXPECT_FALSE(m_edit->CanUndo());
    EXPECT_TRUE(m_edit->HandleShortcutKey('Z', true, false, false));
    // The result tells whether the key was consumed; Ctrl+Q is not one of the control's shortcuts
    // and is left to others.
    EXPECT_FALSE(m_edit->HandleShortcutKey('Q', true, false, false));
}

TEST_F(PaigeEditUi, TypingTakesACharsetAndReadOnlyRefusesIt)
{
    SetControlStyledText(*m_edit, Make({{"ab", Fmt(0, "Arial")}}));
    m_edit->SetSel(2, 2);
    Type(m_edit, L'ł');
    Type(m_edit, L'c');
    // The first typed letter has no place in set 0, so it is stored as byte 0xB3 in a run of set
    // 238 with the same face. The plain "c" after it returns to set 0 instead of staying in the
    // neighbour's set.
    EXPECT_EQ(Describe(Read()), "[ab|0|Arial|0|0][\xB3|0|Arial|0|238][c|0|Arial|0|0]");
    EXPECT_TRUE(m_edit->IsModified());

    // Read-only must stop formatting as well as typing, so both a character and Ctrl+B are tried.
    m_edit->SetControlFlags(CPaigeEdit::kFlagReadOnly);
    Type(m_edit, L'z');
    m_edit->SetSel(0, 2);
    Key(m_edit, 'B');
    // The literal is split because "c" is a hex digit: written together, "\xB3c" would be read as
    // one escape.
    EXPECT_EQ(Read().GetText(), "ab\xB3"
                                "c");
    EXPECT_EQ(Read().GetRuns()[0].styleBits, 0);
    // Clears the flag first, so that SetReadOnly is tested on its own as a second way to the same
    // state.
    m_edit->SetControlFlags(0);
    m_edit->SetReadOnly(true);
    Type(m_edit, L'z');
    EXPECT_EQ(Read().GetText(), "ab\xB3"
                                "c");
    m_edit->SetReadOnly(false);
    // Offset 4 is the end of the text: a, b, the byte 0xB3 and c.
    m_edit->SetSel(4, 4);
    Type(m_edit, L'z');
    EXPECT_EQ(Read().GetText(), "ab\xB3"
                                "cz");
}

TEST_F(PaigeEditUi, StyledCopyAndPasteBetweenControls)
{
    SetControlStyledText(*m_edit, Make({{"one ", Fmt(FormatRun::kBold, "Georgia", 14)},
                                        {"\xE1\xE2", Fmt(FormatRun::kSubscript, "", 0, 161)}}));
    SetControlStyledText(*m_other, Make({{"[]", Fmt(0)}}));
    // Six bytes take in both runs: four of "one " and two in set 161.
    m_edit->SetSel(0, 6);
    Key(m_edit, 'C');
    // The caret stands between the brackets, so the paste has to split their run. The pasted runs
    // keep their own face, size and set, and the brackets stay plain on either side.
    m_other->SetSel(1, 1);
    Key(m_other, 'V');
    EXPECT_EQ(Describe(Read(m_other)),
              "[[|0||0|0][one |1|Georgia|14|0][\xE1\xE2|512||0|161][]|0||0|0]");
}

TEST_F(PaigeEditUi, EditOperationsInStoredOffsets)
{
    SetControlStyledText(
        *m_edit,
        Make({{"a", Fmt(0)}, {"\x82\xA0\x88\x9F", Fmt(0, "", 0, 128)}, {"bcdef", Fmt(0)}}));
    // The stored offsets are 0 for "a", 1 to 4 for the two double-byte characters and 5 to 9 for
    // "bcdef", ten bytes in all. The offsets below count in these bytes, not in displayed
    // characters.
    EXPECT_EQ(m_edit->GetTextLength(), 10);
    EXPECT_EQ(m_edit->GetTextRange(5, 7), "bc");
    EXPECT_EQ(m_edit->GetTextRange(5, 5), "");
    char buffer[8] = {};
    // From offset 8 two bytes are left, so the count returned is what was copied and not the room
    // in the buffer.
    EXPECT_EQ(m_edit->GetText(8, buffer, 8), 2);
    EXPECT_STREQ(buffer, "ef");
    // Runs from the start of the second double-byte character to just after "b". Replacing it
    // therefore removes three stored bytes but two displayed characters.
    m_edit->SetSel(3, 6);
    int start = 0;
    int end = 0;
    m_edit->GetSel(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 6);
    m_edit->ReplaceSel("XY");
    EXPECT_EQ(m_edit->ReadStyled().GetText(), "a\x82\xA0XYcdef");

    // Copy needs a selection even when there is text.
    m_edit->SetSel(2, 2);
    // The toolkit sends this event to ask whether a command is available; the control answers by
    // enabling or disabling it on the event.
    wxUpdateUIEvent update(ID_EDIT_COPY);
    update.SetEventObject(m_edit);
    m_edit->ProcessWindowEvent(update);
    EXPECT_FALSE(update.GetEnabled());
    m_edit->SetSel(0, 1);
    // A fresh event, because the first one already carries an answer.
    wxUpdateUIEvent again(ID_EDIT_COPY);
    again.SetEventObject(m_edit);
    m_edit->ProcessWindowEvent(again);
    EXPECT_TRUE(again.GetEnabled());
}

TEST_F(PaigeEditUi, InsertKeepsTheInsertionFormatAndSymbolsGoThroughTheirFont)
{
    SetControlStyledText(*m_edit, Make({{"bold", Fmt(FormatRun::kBold, "Arial")}}));
    m_edit->SetSel(2, 2);
    InsertControlStyledText(*m_edit, Make({{"--", Fmt(FormatRun::kItalic)}}));
    // Inserted text takes the face at the caret and adds its own style bits to those there: bold 1
    // with italic 2 gives 3.
    EXPECT_EQ(Describe(Read()), "[bo|1|Arial|0|0][--|3|Arial|0|0][ld|1|Arial|0|0]");
    int start = 0;
    int end = 0;
    m_edit->GetSel(start, end);
    // The caret moves past the two inserted bytes, from 2 to 4.
    EXPECT_EQ(start, 4);
    // Like a load, an insertion made by the program does not mark the control as modified.
    EXPECT_FALSE(m_edit->IsModified());

    // The Insert Symbol path: the symbol's face and set first, then its byte.
    m_edit->SetSel(6, 6);
    // With nothing selected, the font applies to the next text inserted, so it must be set before
    // ReplaceSel. The bold of the surrounding text is kept, as the 1 in the last run shows.
    m_edit->SetSelectionFont("Symbol", 2);
    m_edit->ReplaceSel("\x70");
    EXPECT_EQ(Describe(Read()), "[bo|1|Arial|0|0][--|3|Arial|0|0][ld|1|Arial|0|0][p|1|Symbol|0|2]");
    LogFont font;
    // Selects the symbol itself, so the font is read from its run and not from the text before it.
    m_edit->SetSel(6, 7);
    m_edit->GetSelectionFont(font);
    EXPECT_EQ(font.lfFaceName, "Symbol");
    EXPECT_EQ(font.lfCharSet, 2);
}

TEST_F(PaigeEditUi, SingleLineExchangeUsesEscapesAndNumbers)
{
    CStyledString value = Make({{"a\tb", Fmt(FormatRun::kBold)}, {"\r", Fmt(0)}});
    // The second argument gives the direction: false fills the control from the value, true reads
    // the control back into it.
    DDX_StyledString(m_frame, false, 2303, value);
    EXPECT_EQ(m_line->ReadStyled().GetText(), "a^tb^p");
    m_line->SetSel(0, 0);
    // The escape is typed as two plain characters and becomes a line feed when the value is read
    // back.
    m_line->ReplaceSel("^l");
    CStyledString saved;
    DDX_StyledString(m_frame, true, 2303, saved);
    EXPECT_EQ(saved.GetText(), "\na\tb\r");

    CStyledString multi = value;
    // The other control shows the same value with its real tab and return, without escapes.
    DDX_StyledString(m_frame, false, 2301, multi);
    EXPECT_EQ(m_edit->ReadStyled().GetText(), "a\tb\r");

    unsigned number = 12;
    FormatRun bold = Fmt(FormatRun::kBold);
    DDX_StyledNumber(m_frame, false, 2303, number, bold);
    // The number is shown in the format of the run passed along with it, here bold.
    EXPECT_EQ(Describe(m_line->ReadStyled()), "[12|1||0|0]");
    SetControlStyledText(*m_line, CStyledString("7abc"));
    FormatRun read;
    DDX_StyledNumber(m_frame, true, 2303, number, read);
    // Reading stops at the first character that is not a digit, so "7abc" gives 7. The run still
    // reports the length of the whole text, 4.
    EXPECT_EQ(number, 7u);
    EXPECT_EQ(read.length, 4);
}

TEST_F(PaigeEditUi, NotifiesChangesFocusAndSelection)
{
    int changes = 0;
    int focus = 0;
    // Command events travel up to the parent window, so one handler on the frame hears the
    // controls inside it; the id tells which of them changed.
    m_frame->Bind(wxEVT_PAIGE_CHANGED, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetId(), 2301);
        ++changes;
    });
    m_frame->Bind(wxEVT_PAIGE_FOCUS, [&](wxCommandEvent&) { ++focus; });
    SetControlStyledText(*m_edit, CStyledString("abc"));
    m_edit->SetSel(3, 3);
    Type(m_edit, L'd');
    EXPECT_GE(changes, 1);
    m_edit->SetNotifyMask(CPaigeEdit::kNotifyAll);
    // The focus event is made by hand and given to the control, so the result does not hang on the
    // window manager granting real focus.
    wxFocusEvent gained(wxEVT_SET_FOCUS, m_edit->GetId());
    gained.SetEventObject(m_edit);
    m_edit->ProcessWindowEvent(gained);
    EXPECT_EQ(focus, 1);
    EXPECT_GT(m_edit->GetContentHeight(), 0);
}

// The control lays out on its own measuring context; lines must fall exactly where the
// toolkit's client context (the one painting agrees with) puts them.
class ToolkitLayoutEdit : public CPaigeEdit {
public:
    using CPaigeEdit::CPaigeEdit;
    // Switches the measuring context within one control, so both layouts share the same text,
    // width and fonts.
    bool useToolkitContext = false;

protected:
    void DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context,
                        const wxRect& rect, const wxRect& parentRect, int flags) override
    {
        // Names the toolkit class explicitly to step over CPaigeEdit's own override.
        if (useToolkitContext)
            wxRichTextCtrl::DoLayoutBuffer(buffer, dc, context, rect, parentRect, flags);
        else
            CPaigeEdit::DoLayoutBuffer(buffer, dc, context, rect, parentRect, flags);
    }
};

// Writes each line as start-end@x,y:width x height/descent and ends each paragraph with a newline.
// Two layouts give equal strings when their breaks, positions and sizes all agree to the pixel.
std::string DescribeLayout(wxRichTextCtrl& edit)
{
    std::string out;
    for (auto node = edit.GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext()) {
        const auto* para = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        for (const wxRichTextLine* line : para->GetLines()) {
            const wxRichTextRange range = line->GetAbsoluteRange();
            const wxPoint at = line->GetAbsolutePosition();
            out += wxString::Format(wxS("%ld-%ld@%d,%d:%dx%d/%d "), range.GetStart(),
                                    range.GetEnd(), at.x, at.y, line->GetSize().x,
                                    line->GetSize().y, line->GetDescent())
                       .utf8_string();
        }
        out += "\n";
    }
    return out;
}

TEST_F(PaigeEditUi, LaysOutLinesWhereTheToolkitContextDoes)
{
    auto* edit = new ToolkitLayoutEdit(m_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    m_frame->GetSizer()->Add(edit, 1, wxEXPAND);
    m_frame->Layout();
    std::string words;
    // Every ninth word is followed by a tab (after words 8, 17, 26 and 35), so tab stops also take
    // part in placing the words.
    for (int i = 0; i < 40; ++i)
        words += "word" + std::to_string(i) + (i % 9 == 8 ? "\t" : " ");
    const CStyledString cases[] = {
        Make({{words, Fmt(0)}}),
        Make({{"Plain ", Fmt(0)},
              {"bold ", Fmt(FormatRun::kBold, "Times New Roman", 14)},
              {"x", Fmt(FormatRun::kSuperscript)},
              {"2", Fmt(FormatRun::kSubscript, "Courier New", 9)},
              {" \xB3\xF3"
               "d\xBF " +
                   words,
               Fmt(FormatRun::kItalic, "Arial", 0, 238)},
              {"\rnext\nline\r\r", Fmt(FormatRun::kUnderline, "Georgia", 20)},
              {"p=\x70 " + words, Fmt(0, "Symbol", 8, 2)}}),
        CStyledString(),
    };
    for (const CStyledString& text : cases) {
        SetControlStyledText(*edit, text);
        // Both from scratch: the first layout after a load may break lines apart from later
        // ones whichever context measures.
        std::string layouts[2];
        for (const bool toolkit : {false, true}) {
            edit->useToolkitContext = toolkit;
            // Without this the second pass could reuse the lines cached by the first, and the
            // comparison would prove nothing.
            edit->GetBuffer().Invalidate(wxRICHTEXT_ALL);
            edit->LayoutContent();
            // The flag serves as the index: 0 holds the control's own layout, 1 the toolkit's.
            layouts[toolkit] = DescribeLayout(*edit);
        }
        EXPECT_EQ(layouts[0], layouts[1]) << Describe(text);
    }
}

// Counts the control's layouts.
class CountingEdit : public CPaigeEdit {
public:
    using CPaigeEdit::CPaigeEdit;
    int layouts = 0;

protected:
    void DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context,
                        const wxRect& rect, const wxRect& parentRect, int flags) override
    {
        // Counts first and then passes the call on, so the layout itself stays that of the real
        // control.
        ++layouts;
        CPaigeEdit::DoLayoutBuffer(buffer, dc, context, rect, parentRect, flags);
    }
};

// Windows that fill many controls at once (the record window) rely on these: a load into a
// frozen control is laid out once, at the width it has when thawed; a change of height alone
// keeps the lines; a change of width breaks them again.
TEST_F(PaigeEditUi, LaysOutOnceAtTheFinalWidthAndAgainOnlyWhenTheWidthChanges)
{
    auto* edit = new CountingEdit(m_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 40));
    // A scrollbar that came or went would change the width available to the text and so cause
    // layouts of its own.
    edit->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word" + std::to_string(i) + " ";
    // Lets events pending from the creation of the control run now, before counting starts.
    wxYield();

    edit->Freeze();
    edit->layouts = 0;
    SetControlStyledText(*edit, Make({{words, Fmt(0)}}));
    // The width changes after the load but still within the freeze, so a layout made at 300 would
    // be wasted.
    edit->SetSize(wxSize(200, 40));
    EXPECT_EQ(edit->layouts, 0);
    edit->Thaw();
    const std::string atThaw = DescribeLayout(*edit);
    // The lines and the height are both read before the count is checked, so asking for them must
    // not start another layout.
    const int height = edit->GetContentHeight();
    EXPECT_EQ(edit->layouts, 1);
    edit->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    edit->LayoutContent();
    EXPECT_EQ(DescribeLayout(*edit), atThaw); // the same lines as a layout from scratch

    // The forced layout above was counted too, so the counter starts again from zero.
    edit->layouts = 0;
    edit->SetSize(wxSize(200, height + 4));
    // Runs the pending events, so that a layout merely postponed by the resize would still be
    // counted.
    wxYield();
    EXPECT_EQ(edit->layouts, 0);
    EXPECT_EQ(edit->GetContentHeight(), height);

    edit->SetSize(wxSize(120, height + 4));
    // The narrower width breaks the text into more lines. The height is asked for before the count
    // is checked, and the whole change must still cost a single layout.
    EXPECT_GT(edit->GetContentHeight(), height);
    EXPECT_EQ(edit->layouts, 1);
}

// The lines of the control's paragraph `index`, as text.
std::vector<wxString> LineTexts(CPaigeEdit& edit, int index)
{
    std::vector<wxString> texts;
    const auto* para = wxDynamicCast(edit.GetBuffer().GetChild(size_t(index)), wxRichTextParagraph);
    for (const wxRichTextLine* line : para->GetLines()) {
        const wxRichTextRange range = line->GetAbsoluteRange();
        // The line's range includes its last position while GetRange stops before its end, hence
        // the + 1: a line covering 0 to 9 gives ten characters.
        texts.push_back(edit.GetRange(range.GetStart(), range.GetEnd() + 1));
    }
    return texts;
}

// A long URL wraps after one of its slashes, never inside a word, and the paragraph below moves
// down; the caret goes where the lines show. What the control holds, copies and stores is the
// text as it was given, whatever its lines.
TEST_F(PaigeEditUi, LongUrlsBreakAfterASlashAndKeepTheirText)
{
    // Wide enough to hold the whole first paragraph on one line, which gives an unwrapped state to
    // compare the narrow one with.
    auto* edit = new CPaigeEdit(m_frame, wxID_ANY, wxDefaultPosition, wxSize(2000, 300));
    const std::string url = "https://example.org/records/2024/volume-12/issue-3/articles/"
                            "sleep-and-memory-in-older-adults/supplementary/table-4.pdf";
    const CStyledString text = Make({{"See " + url + "\rnext paragraph", Fmt(0)}});
    SetControlStyledText(*edit, text);
    edit->LayoutContent();
    ASSERT_EQ(LineTexts(*edit, 0).size(), 1u);
    // Makes the copy and the read below use the ordinary clipboard, not the separate primary
    // selection of X11.
    wxTheClipboard->UsePrimarySelection(false);
    const auto copied = [&] {
        edit->SelectAll();
        edit->Copy();
        wxTextDataObject data;
        EXPECT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        // Drops the selection again, so the steps after a copy start from a plain caret.
        edit->SetSelection(0, 0);
        return data.GetText();
    };
    // Taken while nothing is wrapped; the copy made at the end from the wrapped control must equal
    // it.
    const wxString wideCopy = copied();

    edit->SetSize(wxSize(220, 300));
    edit->LayoutContent();
    const std::vector<wxString> lines = LineTexts(*edit, 0);
    // Stops the test here if there are too few lines, since the third line is used by index
    // further down.
    ASSERT_GE(lines.size(), 4u);
    wxString joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        joined += lines[i];
        // The last line ends with the paragraph and not at a break, so it is exempt.
        if (i + 1 < lines.size()) {
            EXPECT_TRUE(lines[i].EndsWith(wxS("/")) || lines[i].EndsWith(wxS(" "))) << lines[i];
        }
    }
    // Joining the lines gives back the exact text, so a break neither adds a character nor drops
    // one.
    EXPECT_EQ(joined.utf8_string(), "See " + url);
    EXPECT_TRUE(lines[0].StartsWith(wxS("See https://")))
        << lines[0]; // a slash later than the blank
    const auto* first = wxDynamicCast(edit->GetBuffer().GetChild(0), wxRichTextParagraph);
    const auto* second = wxDynamicCast(edit->GetBuffer().GetChild(1), wxRichTextParagraph);
    const wxRichTextLine* last = first->GetLines().back();
    // The second paragraph must begin at or below the bottom edge of the last wrapped line; a
    // position kept from the unwrapped layout would overlap it.
    EXPECT_GE(second->GetPosition().y, last->GetAbsolutePosition().y + last->GetSize().y);
    // The content height must reach the end of the moved paragraph, or its last lines could not be
    // scrolled to.
    EXPECT_GE(edit->GetContentHeight(), second->GetPosition().y + second->GetCachedSize().y);

    // A click at the start of the third line puts the caret after the slash that ends the
    // second.
    const wxRichTextLine* third = first->GetLines()[2];
    // Aims one pixel inside the line and at half its height, to stay clear of both neighbours.
    // Line positions are in document coordinates, so they are converted to window ones first.
    edit->SetInsertionPointAt(
        edit->GetPhysicalPoint(third->GetAbsolutePosition() + wxPoint(1, third->GetSize().y / 2)));
    EXPECT_EQ(edit->GetInsertionPoint(), third->GetAbsoluteRange().GetStart());

    // What is read for storing must equal the original value, run for run, with no trace of the
    // wrapping.
    EXPECT_EQ(Describe(Read(edit)), Describe(text));
    EXPECT_EQ(copied(), wideCopy);
}

} // namespace
} // namespace qx
