/*
 * Implements an editing control on top of wxRichTextCtrl whose callers count in bytes of the
 * stored text, while the buffer counts characters. Byte offsets pass through a map built from the
 * current buffer, edits replace a range of positions with pieces as one undo step, and loading
 * replaces the whole buffer and drops the undo history. Typed characters are gathered in an open
 * undo batch, which the other edits, key commands and menu commands close before they act. Layout
 * goes through an override that measures on its own device context and then breaks lines again
 * after slashes. Changes, selection and focus are reported as command events.
 */
#include "foundation/styled_text/paige_edit_ui.h"

#include <wx/dcclient.h>
#include <wx/richtext/richtextxml.h>
#include <wx/utils.h>

#include <algorithm>

#include "foundation/styled_text/layout_dc_ui.h"
#include "foundation/styled_text/line_breaks_ui.h"
#include "foundation/styled_text/paige_format_ui.h"
#include "foundation/styled_text/style_bits.h"
#include "foundation/styled_text/styled_exchange.h"
#include "foundation/window/clipboard_offers_ui.h"
#include "resources/command_ids.h"

namespace qx {

// Sent by Notify with the control's id and object. The change event goes out on every content
// change, the other two only when the notify mask asks for them.
wxDEFINE_EVENT(wxEVT_PAIGE_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_PAIGE_FOCUS, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_PAIGE_SELECTION, wxCommandEvent);

namespace {

// Characters below 0x80 are counted as one byte whatever the run's character set, which spares
// BuildOffsetMap working out a run format for plain text.
bool AllSingleByte(std::u32string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x80; });
}

} // namespace

CPaigeEdit::CPaigeEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
{
    Create(parent, id, pos, size, style);
}

bool CPaigeEdit::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                        long style)
{
    if (!wxRichTextCtrl::Create(parent, id, wxString(), pos, size, style))
        return false;
    // Runs only once the window exists, because it binds handlers and fills and lays out the
    // buffer.
    Init();
    return true;
}

void CPaigeEdit::Init()
{
    // Styled copy and paste travels as the buffer's XML form.
    if (wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML) == nullptr)
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler);
    Bind(wxEVT_KEY_DOWN, &CPaigeEdit::OnKeyDown, this);
    // The control's own click right of an empty last line leaves its caret after the
    // paragraph end; what is typed or pasted next would open a new paragraph.
    Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
        // The caret is put right first, since TakeTypedChar works out from it where the typing
        // goes on. Skip then lets the control insert the character into the undo step just opened
        // or continued.
        KeepCaretInText();
        TakeTypedChar(event);
        event.Skip();
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // A click may move the caret, so what is typed afterwards is a new undo step.
        EndTypingRun();
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        EndTypingRun();
        event.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        // This handler is bound and so runs before the control's own; on the button press the
        // caret would not have been placed yet, so the correction waits for the release.
        KeepCaretInText();
        event.Skip();
    });
    Bind(wxEVT_RICHTEXT_CONTENT_INSERTED, &CPaigeEdit::OnContentChanged, this);
    Bind(wxEVT_RICHTEXT_CONTENT_DELETED, &CPaigeEdit::OnContentChanged, this);
    Bind(wxEVT_RICHTEXT_STYLE_CHANGED, &CPaigeEdit::OnContentChanged, this);
    Bind(wxEVT_RICHTEXT_SELECTION_CHANGED, &CPaigeEdit::OnSelectionChanged, this);
    Bind(wxEVT_SET_FOCUS, &CPaigeEdit::OnFocus, this);
    Bind(wxEVT_SIZE, &CPaigeEdit::OnSize, this);
    Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
        // An empty size makes DoLayoutBuffer ask for the window's resolution again at the next
        // layout.
        m_layoutPpi = wxSize();
        event.Skip();
    });
    for (const int id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                         ID_EDIT_CLEAR, ID_EDIT_SELECT_ALL}) {
        // An id added to this list also needs its case in RunEditCommand and IsEditCommandEnabled,
        // or its events are merely passed on.
        Bind(wxEVT_MENU, &CPaigeEdit::OnMenuCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &CPaigeEdit::OnMenuUpdate, this, id);
    }
    // Loading an empty text gives the buffer its one paragraph in the default font.
    LoadStyled(CStyledString());
}

// The shared defaults apply unless this control has its own. The control's own values are read
// through pointers at each call, so a changed value counts from the next call on; an own size of 0
// or less is passed over.
PaigeDefaults CPaigeEdit::GetDefaults() const
{
    PaigeDefaults defaults{GetStyledTextDefaultFace(), GetStyledTextDefaultPointSize()};
    if (m_defaultFace)
        defaults.face = *m_defaultFace;
    if (m_defaultPointSize && *m_defaultPointSize > 0)
        defaults.pointSize = *m_defaultPointSize;
    return defaults;
}

// Keeps the pointers, not copies, so the values must outlive their use here; null goes back to the
// shared default. Set the font before loading: text already in the buffer keeps the size written
// into it, so text loaded at a default of 10 reads back as an explicit 10 once the default is 12.
void CPaigeEdit::SetDefaultFont(const std::string* face, const int* pointSize)
{
    m_defaultFace = face;
    m_defaultPointSize = pointSize;
    if (GetLastPosition() == 0)
        SetAndShowDefaultStyle(CharAttrFromRun(FormatRun(), GetDefaults()));
}

void CPaigeEdit::SetControlFlags(unsigned flags, bool redraw)
{
    m_flags = flags;
    ApplyEditable();
    if (redraw)
        Refresh();
}

void CPaigeEdit::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    ApplyEditable();
}

// There are two separate reasons to be read-only, the flag and SetReadOnly. Both setters come
// through here, so lifting one does not override the other.
void CPaigeEdit::ApplyEditable()
{
    SetEditable(!m_readOnly && (m_flags & kFlagReadOnly) == 0);
}

// Walks the whole text at each call, so a caller with two offsets to convert builds one map for
// both. The map describes the text as it is now and must not be used after an edit.
ByteOffsetMap CPaigeEdit::BuildOffsetMap() const
{
    ByteOffsetMap map;
    const PaigeDefaults defaults = GetDefaults();
    ForEachPiece(GetBuffer(), 0, GetLastPosition(),
                 [&](std::u32string_view text, const wxRichTextAttr& attr) {
                     // Other characters need the run's format, because the number of bytes they
                     // take depends on its character set.
                     if (AllSingleByte(text))
                         map.AppendSingles(static_cast<int>(text.size()));
                     else
                         map.Append(text, RunFromCharAttr(attr, defaults));
                 });
    return map;
}

long CPaigeEdit::ToPosition(int offset) const
{
    return BuildOffsetMap().ToChar(offset);
}

int CPaigeEdit::ToOffset(long position) const
{
    return BuildOffsetMap().ToByte(static_cast<int>(position));
}

// Positions outside the text go to its nearer end; the position after the final paragraph end
// can't be reached this way.
void CPaigeEdit::SetInsertionPoint(long pos)
{
    wxRichTextCtrl::SetInsertionPoint(std::clamp(pos, 0L, GetLastPosition()));
}

void CPaigeEdit::SetInsertionPointAt(const wxPoint& point)
{
    // The hit test and caret rule of the control's own click.
    wxClientDC dc(this);
    // Shifts the context by the scroll position, as the control does for its own drawing.
    PrepareDC(dc);
    dc.SetFont(GetFont());
    wxRichTextDrawingContext context(&GetBuffer());
    long position = 0;
    wxRichTextObject* hitObject = nullptr;
    wxRichTextObject* contextObject = nullptr;
    const int hit =
        GetBuffer().HitTest(dc, context, GetUnscaledPoint(GetLogicalPoint(point)), position,
                            &hitObject, &contextObject, wxRICHTEXT_HITTEST_NO_NESTED_OBJECTS);
    // A point that hits nothing puts the caret at the end of the text.
    if (hit == wxRICHTEXT_HITTEST_NONE) {
        SetInsertionPoint(GetLastPosition());
        return;
    }
    SelectNone();
    // The hit code tells on which side of the character the point fell, and so whether the caret
    // goes before or after it.
    SetCaretPositionAfterClick(&GetBuffer(), std::clamp(position, 0L, GetLastPosition()), hit);
}

void CPaigeEdit::KeepCaretInText()
{
    // The caret position is that of the character before the caret.
    const long last = GetLastPosition();
    // With 5 characters the last valid caret position is 4, after the fifth character; 5 would lie
    // behind the paragraph end and is moved back to 4. In an empty text the limit is -1, the place
    // before the first character.
    if (GetCaretPosition() > last - 1)
        SetCaretPosition(last - 1);
}

// Closes the batch TakeTypedChar opened, which makes the characters typed so far one undo step. It
// does nothing when no batch is open, so it can be called ahead of any edit. The flag is cleared
// first so that a nested call doesn't end the batch twice.
void CPaigeEdit::EndTypingRun()
{
    if (!m_typingRun)
        return;
    m_typingRun = false;
    EndBatchUndo();
}

// Runs before the control inserts the character, so the selection and caret seen here are those
// from before the insertion.
void CPaigeEdit::TakeTypedChar(wxKeyEvent& event)
{
    const wxChar key = event.GetUnicodeKey();
    // Ctrl and Alt must be both up or both down; both down is how AltGr characters arrive. Control
    // characters such as Enter (13) and Backspace (8) don't count as typing and end the step.
    const bool typed = key != WXK_NONE && key >= 32 && key != 127 &&
                       event.ControlDown() == event.AltDown() && IsEditable();
    if (!typed) {
        EndTypingRun();
        return;
    }
    const bool blank = key == ' ' || key == 0xA0 || key == '\t';
    const long caret = GetInsertionPoint();
    // A new word after blanks, a caret moved elsewhere, or a selection to replace: a new step.
    if (m_typingRun && (HasSelection() || caret != m_typingEnd || (m_typedBlank && !blank)))
        EndTypingRun();
    if (!m_typingRun) {
        BeginBatchUndo(_("Typing"));
        m_typingRun = true;
    }
    // Where the caret will stand after the insertion: 7 becomes 8, and a selection starting at 3
    // is replaced, giving 4. If the next character finds the caret anywhere else, it starts a new
    // step.
    m_typingEnd = (HasSelection() ? GetSelectionRange().GetStart() : caret) + 1;
    // Blanks stay with the word before them: typing "one two" makes the steps "one " and "two".
    m_typedBlank = blank;
}

// Characters in an open batch are not yet in the undo list, so the control alone would report
// nothing to undo while the first word is being typed.
bool CPaigeEdit::CanUndo() const
{
    return m_typingRun || wxRichTextCtrl::CanUndo();
}

void CPaigeEdit::Undo()
{
    // Closing the step puts the latest typing into the undo list, so that it is what gets undone.
    EndTypingRun();
    wxRichTextCtrl::Undo();
}

void CPaigeEdit::Redo()
{
    EndTypingRun();
    wxRichTextCtrl::Redo();
}

void CPaigeEdit::Paste()
{
    // Without this the pasted text would join the typing's undo step.
    EndTypingRun();
    KeepCaretInText();
    wxRichTextCtrl::Paste();
}

void CPaigeEdit::WriteText(const wxString& text)
{
    EndTypingRun();
    KeepCaretInText();
    wxRichTextCtrl::WriteText(text);
}

// Counts bytes of the stored form, paragraph ends included, so it can exceed the number of
// characters.
int CPaigeEdit::GetTextLength() const
{
    return BuildOffsetMap().ByteCount();
}

// A layout put off while the control was frozen is caught up here, so the height fits the current
// text.
int CPaigeEdit::GetContentHeight()
{
    if (GetBuffer().IsDirty())
        LayoutContent();
    return GetBuffer().GetCachedSize().GetHeight();
}

// Gives byte offsets with an exclusive end; without a selection both are the caret's offset.
void CPaigeEdit::GetSel(int& start, int& end) const
{
    const ByteOffsetMap map = BuildOffsetMap();
    if (HasSelection()) {
        const wxRichTextRange range = GetSelectionRange();
        start = map.ToByte(static_cast<int>(range.GetStart()));
        end = map.ToByte(static_cast<int>(range.GetEnd()));
    } else {
        start = end = map.ToByte(static_cast<int>(GetInsertionPoint()));
    }
}

// A negative end means the end of the text, so 0, -1 selects everything. Two offsets that map to
// the same position place the caret instead of selecting.
void CPaigeEdit::SetSel(int start, int end, bool redraw)
{
    const ByteOffsetMap map = BuildOffsetMap();
    const long from = map.ToChar(start);
    const long to = end < 0 ? GetLastPosition() : map.ToChar(end);
    if (from == to) {
        SelectNone();
        SetInsertionPoint(from);
    } else {
        SetSelection(from, to);
    }
    if (redraw)
        Refresh();
}

void CPaigeEdit::SelectAll(bool redraw)
{
    SelectAll();
    if (redraw)
        Refresh();
}

// Takes byte offsets; a negative end reads to the end of the text, and a range that is empty or
// reversed gives an empty string.
CStyledString CPaigeEdit::ReadStyled(int start, int end) const
{
    const ByteOffsetMap map = BuildOffsetMap();
    const long from = map.ToChar(start);
    const long to = end < 0 ? GetLastPosition() : map.ToChar(end);
    std::vector<PaigePiece> pieces;
    ForEachPiece(GetBuffer(), from, to, [&](std::u32string_view text, const wxRichTextAttr& attr) {
        // The view ends with the visit, so the text is copied.
        pieces.push_back({std::u32string(text), attr});
    });
    return StyledStringFromPieces(pieces, GetDefaults());
}

// Copies at most `count` bytes and adds no terminating zero; the result says how many are valid.
// With 10 bytes stored, start 8 and count 5 copy 2. A start outside the text copies nothing.
int CPaigeEdit::GetText(int start, char* buffer, int count) const
{
    if (count <= 0)
        return 0;
    const std::string text = ReadStyled().GetText();
    if (start < 0 || start >= static_cast<int>(text.size()))
        return 0;
    const int copied = std::min(count, static_cast<int>(text.size()) - start);
    std::copy_n(text.data() + start, copied, buffer);
    return copied;
}

// With a start of 0 or more, a negative end gives nothing here, whereas ReadStyled would take it
// as the end of the text.
std::string CPaigeEdit::GetTextRange(int start, int end) const
{
    if (end <= start)
        return std::string();
    return ReadStyled(start, end).GetText();
}

void CPaigeEdit::LoadStyled(const CStyledString& text)
{
    const PaigeDefaults defaults = GetDefaults();
    LoadPieces(PiecesFromStyledString(text, defaults), CharAttrFromRun(FormatRun(), defaults));
}

void CPaigeEdit::LoadPieces(const std::vector<PaigePiece>& pieces, const wxRichTextAttr& insertion)
{
    // The open batch has to be closed before the undo history it belongs to is cleared.
    EndTypingRun();
    wxRichTextBuffer& buffer = GetBuffer();
    buffer.ResetAndClearCommands();
    // BuildParagraphs only appends, so a paragraph left by the reset would stand ahead of the
    // loaded text.
    buffer.DeleteChildren();
    BuildParagraphs(buffer, pieces, insertion);
    // BuildParagraphs leaves the last paragraph open for insertion into other text; here it is the
    // end of a whole text.
    buffer.SetPartialParagraph(false);
    buffer.InvalidateHierarchy(wxRICHTEXT_ALL);
    SelectNone();
    SetInsertionPoint(0);
    if (pieces.empty())
        SetAndShowDefaultStyle(insertion);
    // A freshly loaded text counts as unmodified.
    DiscardEdits();
    LayoutWhenShown();
    Refresh();
}

// An end before the start is raised to the start, which makes the call a plain insertion. Returns
// the byte offset just after the inserted text.
int CPaigeEdit::ReplaceRangeWithPieces(int start, int end, const std::vector<PaigePiece>& pieces)
{
    const ByteOffsetMap map = BuildOffsetMap();
    const long after =
        ReplacePositions(map.ToChar(start), map.ToChar(std::max(start, end)), pieces);
    // ToOffset builds a new map, as the one above describes the text before the replacement.
    return ToOffset(after);
}

long CPaigeEdit::ReplacePositions(long from, long to, const std::vector<PaigePiece>& pieces)
{
    EndTypingRun();
    long inserted = 0;
    for (const PaigePiece& piece : pieces)
        inserted += static_cast<long>(piece.text.size());
    // Deletion and insertion share one batch, so a single undo restores the old text.
    BeginBatchUndo(_("Replace"));
    if (to > from)
        Delete(wxRichTextRange(from, to));
    // A positive count also guarantees that there is a first piece to take attributes from.
    if (inserted > 0) {
        wxRichTextParagraphLayoutBox box;
        BuildParagraphs(box, pieces, pieces.front().attr);
        GetFocusObject()->InsertParagraphsWithUndo(&GetBuffer(), from, box, this, 0);
    }
    EndBatchUndo();
    SelectNone();
    SetInsertionPoint(from + inserted);
    // Each character of a piece takes one position, a paragraph end included: replacing from
    // position 4 with "a\rb" ends at 7.
    return from + inserted;
}

// Holds one character per buffer position, so an index into the result is also a position in the
// control.
std::u32string CPaigeEdit::GetUnicodeText() const
{
    std::u32string text;
    ForEachPiece(GetBuffer(), 0, GetLastPosition(),
                 [&](std::u32string_view piece, const wxRichTextAttr&) { text += piece; });
    return text;
}

// The attributes the next inserted text should have: those of the selection's first character,
// else a style chosen without typing yet, else those of the character before the caret.
wxRichTextAttr CPaigeEdit::GetInsertionAttr() const
{
    // GetStyle only reads, but is not declared const.
    auto* self = const_cast<CPaigeEdit*>(this);
    wxRichTextAttr attr;
    if (HasSelection()) {
        self->GetStyle(GetSelectionRange().GetStart(), attr);
        return attr;
    }
    if (IsDefaultStyleShowing()) {
        // The default style need not set every attribute, so it is laid over the basic style to
        // fill the rest.
        attr = GetBasicStyle();
        attr.Apply(GetDefaultStyleEx());
        return attr;
    }
    const long pos = GetInsertionPoint();
    const wxRichTextParagraph* para = GetBuffer().GetParagraphAtPosition(pos);
    // At a paragraph's start the character before the caret is the previous paragraph's end, so
    // the one at the caret is read instead. In "ab\rcd" both caret 3 and caret 4 read position 3,
    // the "c".
    const bool paragraphStart = para == nullptr || para->GetRange().GetStart() == pos;
    self->GetStyle(pos > 0 && !paragraphStart ? pos - 1 : pos, attr);
    return attr;
}

void CPaigeEdit::ReplaceSel(const std::string& text, bool redraw)
{
    // Read before the replacement, which removes the selection it describes. Its character set
    // also decides how the bytes of `text` are decoded.
    const wxRichTextAttr attr = GetInsertionAttr();
    const FormatRun format = RunFromCharAttr(attr, GetDefaults());
    int start = 0;
    int end = 0;
    GetSel(start, end);
    ReplaceRangeWithPieces(start, end, {{DecodeRunText(text, format), attr}});
    if (redraw)
        Refresh();
}

// Kinds other than the page break are ignored. The break goes in at the caret and does not replace
// a selection.
void CPaigeEdit::InsertBreak(int kind)
{
    if (kind != kPageBreak)
        return;
    // Noted before the selection is dropped, then set again, so that GetInsertionAttr below reads
    // the format at the caret and not the selection's.
    const long caret = GetInsertionPoint();
    const int offset = ToOffset(caret);
    SelectNone();
    SetInsertionPoint(caret);
    ReplaceRangeWithPieces(offset, offset, {{U"\f", GetInsertionAttr()}});
}

void CPaigeEdit::GetSelectionFont(LogFont& font) const
{
    const wxRichTextAttr attr = GetInsertionAttr();
    // Empty defaults keep RunFromCharAttr from leaving out a face that happens to be the control's
    // default; the caller gets the actual name.
    const FormatRun run = RunFromCharAttr(attr, PaigeDefaults{});
    font = MakeLogFont(run.GetFaceName(), attr.HasFontPointSize() ? attr.GetFontSize() : 0,
                       (run.styleBits & FormatRun::kBold) != 0,
                       (run.styleBits & FormatRun::kItalic) != 0,
                       (run.styleBits & FormatRun::kUnderline) != 0);
    font.lfCharSet = run.charSet;
}

void CPaigeEdit::SetSelectionFont(const std::string& face, std::uint8_t charSet, bool redraw)
{
    LogFont font;
    font.lfFaceName = face;
    font.lfCharSet = charSet;
    PaigeApplyLogFont(this, font, nullptr, redraw);
}

void CPaigeEdit::SetSelectionPointSize(int points, bool redraw)
{
    PaigeSetPointSize(this, points, nullptr, redraw);
}

void CPaigeEdit::SetMargins(int left, int top, int right, int bottom, bool redraw)
{
    wxTextAttrDimensions& margins = GetBuffer().GetAttributes().GetTextBoxAttr().GetMargins();
    margins.GetLeft().SetValue(left, wxTEXT_ATTR_UNITS_PIXELS);
    margins.GetTop().SetValue(top, wxTEXT_ATTR_UNITS_PIXELS);
    margins.GetRight().SetValue(right, wxTEXT_ATTR_UNITS_PIXELS);
    margins.GetBottom().SetValue(bottom, wxTEXT_ATTR_UNITS_PIXELS);
    // Margins change the width available to the text, so the lines have to be broken anew.
    GetBuffer().InvalidateHierarchy(wxRICHTEXT_ALL);
    LayoutWhenShown();
    if (redraw)
        Refresh();
}

void CPaigeEdit::LayoutWhenShown()
{
    // A frozen control lays out when it is thawed (or asked its height): a window filling
    // many controls at once lays each out once, at its final width.
    if (!IsFrozen())
        LayoutContent();
}

void CPaigeEdit::OnSize(wxSizeEvent& event)
{
    // Lines break by width only: a control that only grew or shrank in height keeps its
    // layout, so growing rows are not laid out twice.
    if (!GetBuffer().IsDirty() && GetClientSize().GetWidth() == m_layoutWidth &&
        GetBuffer().GetOwnRange().GetEnd() <= GetDelayedLayoutThreshold()) {
        // The scroll range still depends on the height. Leaving without Skip keeps the control's
        // own size handling, and its layout, from running.
        SetupScrollbars();
        return;
    }
    event.Skip();
}

void CPaigeEdit::DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc,
                                wxRichTextDrawingContext& context, const wxRect& rect,
                                const wxRect& parentRect, int flags)
{
    // The width is remembered only for a layout of the window's own area. After a layout into a
    // given rectangle, -1 matches no client width, so the next size event can't skip its layout.
    if ((flags & wxRICHTEXT_LAYOUT_SPECIFIED_RECT) == 0)
        m_layoutWidth = rect.GetWidth();
    else
        m_layoutWidth = -1;
    if (m_layoutPpi == wxSize())
        m_layoutPpi = WindowLayoutPpi(*this);
    const std::unique_ptr<wxDC> layoutDC = MakeLayoutDC(*this, m_layoutPpi);
    // Without a separate layout context the control's own serves for both steps. Either way the
    // slash breaking must measure on the same context as the layout before it, or its widths would
    // not match the lines.
    if (!layoutDC) {
        wxRichTextCtrl::DoLayoutBuffer(buffer, dc, context, rect, parentRect, flags);
        BreakLinesAfterSlashes(buffer, dc, context);
        return;
    }
    // The new context gets the same scroll offset and font as the one it stands in for.
    PrepareDC(*layoutDC);
    layoutDC->SetFont(dc.GetFont());
    wxRichTextCtrl::DoLayoutBuffer(buffer, *layoutDC, context, rect, parentRect, flags);
    BreakLinesAfterSlashes(buffer, *layoutDC, context);
}

wxVisualAttributes CPaigeEdit::GetDefaultAttributes() const
{
    // Asked for once and then shared by all controls of this class.
    static const wxVisualAttributes attributes = wxRichTextCtrl::GetDefaultAttributes();
    return attributes;
}

void CPaigeEdit::ShowInvisibles(bool show)
{
    m_showInvisibles = show;
    Refresh();
}

void CPaigeEdit::PaintAboveContent(wxDC& dc)
{
    if (!m_showInvisibles)
        return;
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    dc.SetFont(GetFont());
    // Counts along with every character visited, drawn or not, and so stays equal to the buffer
    // position. A caret position names the character before it, hence the minus one: the paragraph
    // end at position 2 after "ab" is marked at caret position 1, right behind the "b".
    long position = 0;
    // Tab and paragraph marks at the caret places of their characters.
    ForEachPiece(
        GetBuffer(), 0, GetLastPosition(), [&](std::u32string_view text, const wxRichTextAttr&) {
            for (const char32_t c : text) {
                wxRect rect;
                if ((c == U'\t' || c == U'\r') && GetCaretPositionForIndex(position - 1, rect)) {
                    dc.DrawText(c == U'\t' ? wxString(wxUniChar(0x2192))
                                           : wxString(wxUniChar(0x00B6)),
                                rect.GetX() + 1, rect.GetY());
                }
                ++position;
            }
        });
}

bool CPaigeEdit::HasSelectedText() const
{
    return HasSelection() && GetSelectionRange().GetLength() > 0;
}

bool CPaigeEdit::CanCutOrClear() const
{
    return IsEditable() && HasSelectedText();
}

// Returns true when the key is used up, even if its command could not act, for instance a copy
// without a selection; the key then doesn't reach the control.
bool CPaigeEdit::HandleShortcutKey(int key, bool ctrl, bool alt, bool shift)
{
    // Every key but one that types a character ends the typing step (the character itself
    // comes as a character event).
    const bool types = !ctrl && !alt && key >= 32 && key < WXK_START && key != WXK_DELETE;
    // Arrow and function keys have codes from WXK_START up, so moving the caret by key ends the
    // step as well.
    if (!types)
        EndTypingRun();
    const ShortcutDecision decision = DecideStyledTextShortcut(key, ctrl, alt, shift);
    switch (decision.action) {
    case ShortcutAction::kNone:
        return false;
    case ShortcutAction::kSelectAll:
        SelectAll(true);
        break;
    case ShortcutAction::kCopy:
        if (HasSelectedText()) {
            Copy();
            ForgetClipboardOffers();
        }
        break;
    case ShortcutAction::kPaste:
        // Comes before CanPaste so that the answer is based on what the clipboard offers now.
        ForgetClipboardOffers();
        if (IsEditable() && CanPaste())
            Paste();
        break;
    case ShortcutAction::kCut:
        if (CanCutOrClear()) {
            Cut();
            ForgetClipboardOffers();
        }
        break;
    case ShortcutAction::kUndo:
        // Consumed even when there is nothing to undo.
        if (IsEditable() && CanUndo())
            Undo();
        break;
    case ShortcutAction::kPlain:
        if (IsEditable())
            PaigeSetStyleBits(this, 0, EngineStyle::kAll, nullptr, true);
        break;
    case ShortcutAction::kToggleStyle:
        if (IsEditable()) {
            std::uint32_t bits = 0;
            std::uint32_t uniform = 0;
            PaigeGetStyleBits(this, bits, uniform);
            PaigeSetStyleBits(this, ToggleRequest(decision.bit, bits, uniform), decision.mask,
                              nullptr, true);
        }
        break;
    }
    return true;
}

// Returns false for events from any other kind of window, so it can be put in front of a key
// handler that serves several controls.
bool FilterStyledTextShortcut(wxKeyEvent& event)
{
    auto* control = dynamic_cast<CPaigeEdit*>(event.GetEventObject());
    if (control == nullptr)
        return false;
    // RawControlDown is the physical Ctrl key; on macOS ControlDown would report the Command key.
    return control->HandleShortcutKey(event.GetKeyCode(), event.RawControlDown(), event.AltDown(),
                                      event.ShiftDown());
}

void CPaigeEdit::OnKeyDown(wxKeyEvent& event)
{
    // Skipping lets the control handle the key and produce its character event; a key used up here
    // makes none.
    if (!FilterStyledTextShortcut(event))
        event.Skip();
}

void CPaigeEdit::OnContentChanged(wxRichTextEvent& event)
{
    event.Skip();
    Notify(wxEVT_PAIGE_CHANGED);
}

void CPaigeEdit::OnSelectionChanged(wxRichTextEvent& event)
{
    event.Skip();
    if (m_notifyMask & kNotifySelection)
        Notify(wxEVT_PAIGE_SELECTION);
}

void CPaigeEdit::OnFocus(wxFocusEvent& event)
{
    event.Skip();
    if (m_notifyMask & kNotifyFocus)
        Notify(wxEVT_PAIGE_FOCUS);
}

void CPaigeEdit::Notify(const wxEventType& type)
{
    wxCommandEvent notification(type, GetId());
    notification.SetEventObject(this);
    // Handlers run before this returns, and as a command event it travels on to the parent
    // windows. A handler that edits the text therefore re-enters the control.
    ProcessWindowEvent(notification);
}

// Returns true for each command known here, whether or not it could act, and false for other ids
// so that OnMenuCommand passes them on.
bool CPaigeEdit::RunEditCommand(int id)
{
    EndTypingRun();
    switch (id) {
    case ID_EDIT_UNDO:
        if (CanUndo()) {
            wxBusyCursor wait;
            Undo();
        }
        return true;
    case ID_EDIT_REDO:
        if (CanRedo()) {
            wxBusyCursor wait;
            Redo();
        }
        return true;
    case ID_EDIT_CUT:
        if (CanCutOrClear()) {
            wxBusyCursor wait;
            Cut();
            ForgetClipboardOffers();
        }
        return true;
    case ID_EDIT_COPY:
        if (HasSelectedText()) {
            Copy();
            ForgetClipboardOffers();
        }
        return true;
    case ID_EDIT_PASTE:
        ForgetClipboardOffers();
        if (IsEditable() && CanPaste()) {
            wxBusyCursor wait;
            Paste();
        }
        return true;
    case ID_EDIT_CLEAR:
        if (CanCutOrClear()) {
            wxBusyCursor wait;
            // Deletes without touching the clipboard, so its remembered offers stay valid.
            DeleteSelection();
        }
        return true;
    case ID_EDIT_SELECT_ALL:
        SelectAll(true);
        return true;
    default:
        return false;
    }
}

// Accepts plain text, the buffer's own styled format and bitmaps, and only while the control is
// editable.
bool CPaigeEdit::CanPaste() const
{
    return IsEditable() && (ClipboardOffers(wxDF_UNICODETEXT) || ClipboardOffers(wxDF_TEXT) ||
                            ClipboardOffers(wxDataFormat(
                                wxRichTextBufferDataObject::GetRichTextBufferFormatId())) ||
                            ClipboardOffers(wxDF_BITMAP));
}

// An empty result means the command isn't this control's, which differs from false, known but
// disabled. Copy and select all don't ask for editability and so work in read-only text.
std::optional<bool> CPaigeEdit::IsEditCommandEnabled(int id) const
{
    switch (id) {
    case ID_EDIT_UNDO:
        return IsEditable() && CanUndo();
    case ID_EDIT_REDO:
        return IsEditable() && CanRedo();
    case ID_EDIT_CUT:
    case ID_EDIT_CLEAR:
        return CanCutOrClear();
    case ID_EDIT_COPY:
        return HasSelectedText();
    case ID_EDIT_PASTE:
        return IsEditable() && CanPaste();
    case ID_EDIT_SELECT_ALL:
        return GetLastPosition() > 0;
    default:
        return std::nullopt;
    }
}

void CPaigeEdit::OnMenuCommand(wxCommandEvent& event)
{
    if (!RunEditCommand(event.GetId()))
        event.Skip();
}

void CPaigeEdit::OnMenuUpdate(wxUpdateUIEvent& event)
{
    // Tests whether there is an answer, not what it is; a false still reaches Enable and greys the
    // item.
    if (const std::optional<bool> enabled = IsEditCommandEnabled(event.GetId()))
        event.Enable(*enabled);
    else
        event.Skip();
}

} // namespace qx
