/*
 * Answers and changes the face, character set, size and style bits of a control's text. A byte
 * range or the selection is first turned into character positions. Queries gather the attributes
 * found there and compare them with the first. Size and style changes lay a partial attribute over
 * the range, while a face or set change rewrites the stored runs, because the same bytes mean
 * other characters in another set. Nothing is kept between calls.
 */
#include "foundation/styled_text/paige_format_ui.h"

#include <algorithm>
#include <vector>

#include "foundation/font_charset_resolver.h"
#include "foundation/styled_text/font_scripts.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/style_bits.h"

namespace qx {
namespace {

// The positions a formatting function works on.
wxRichTextRange TargetRange(CPaigeEdit* text, const PaigeRange* range)
{
    int start = 0;
    int end = 0;
    if (range) {
        start = range->start;
        end = range->end;
    } else {
        text->GetSel(start, end);
    }
    // Half open, as wxRichTextCtrl::SetStyleEx takes it: an empty selection gives start == end,
    // the test callers use to turn to the insertion point.
    return wxRichTextRange(text->ToPosition(start), text->ToPosition(end));
}

// The attributes of the characters of the range (its paragraph ends only when it holds
// nothing else), or the insertion point's when the range is empty.
std::vector<wxRichTextAttr> AttrsOf(CPaigeEdit* text, const wxRichTextRange& range)
{
    std::vector<wxRichTextAttr> attrs;
    std::vector<wxRichTextAttr> ends;
    if (range.GetStart() < range.GetEnd()) {
        // Paragraph ends are set aside so that their own format cannot spoil a uniform answer:
        // bold "ab" with its plain paragraph end still reads as bold throughout.
        ForEachPiece(text->GetBuffer(), range.GetStart(), range.GetEnd(),
                     [&](std::u32string_view chars, const wxRichTextAttr& attr) {
                         (chars == U"\r" ? ends : attrs).push_back(attr);
                     });
    }
    if (attrs.empty())
        attrs = ends;
    // Keeps the result from being empty, which lets callers take front() without a check.
    if (attrs.empty())
        attrs.push_back(text->GetInsertionAttr());
    return attrs;
}

// The style bits of the first attributes and the mask of the bits all share.
void BitsOf(const std::vector<wxRichTextAttr>& attrs, std::uint32_t& bits, std::uint32_t& uniform)
{
    bits = EngineBitsOfAttr(attrs.front());
    uniform = EngineStyle::kAll;
    // XOR marks the bits that differ from the first attributes: with 011 first and 001 next, 010
    // drops out of the mask. A bit clear in both stays uniform.
    for (const wxRichTextAttr& attr : attrs)
        uniform &= ~(EngineBitsOfAttr(attr) ^ bits);
}

// The value of the selection's first attributes; true when all of them give it.
template <typename Value, typename Read>
bool UniformValue(CPaigeEdit* text, Value& value, Read read)
{
    // The value is filled in even when the answer is false; it is then the first piece's.
    const std::vector<wxRichTextAttr> attrs = AttrsOf(text, TargetRange(text, nullptr));
    value = read(attrs.front());
    return std::all_of(attrs.begin(), attrs.end(),
                       [&](const wxRichTextAttr& attr) { return read(attr) == value; });
}

// Applies attributes to the range, or to the insertion point when it is empty.
void ApplyAttr(CPaigeEdit* text, const wxRichTextRange& range, const wxRichTextAttr& attr,
               bool redraw)
{
    text->EndTypingRun();
    if (range.GetStart() < range.GetEnd()) {
        text->SetStyleEx(range, attr,
                         wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    } else {
        // Apply overlays just the attributes that are set, so the rest of the insertion format
        // stays.
        wxRichTextAttr insertion = text->GetInsertionAttr();
        insertion.Apply(attr);
        text->SetAndShowDefaultStyle(insertion);
    }
    if (redraw)
        text->Refresh();
}

bool IsSymbolFace(const std::string& face)
{
    // A face the resolver has no set for counts as an ordinary one.
    const std::optional<std::uint8_t> own = GetFontCharsetResolver().GetPrinterFontCharset(face);
    return own && *own == FormatRun::kSymbolCharset;
}

std::uint8_t ResolvedCharset(const std::string& face, std::uint8_t requested, std::uint8_t current)
{
    // An explicit set wins even over a symbol face. With set 1 and an ordinary face, a run in set
    // 204 stays 204 and a symbol run becomes 0.
    if (requested != FormatRun::kDefaultCharset)
        return requested;
    if (IsSymbolFace(face))
        return FormatRun::kSymbolCharset;
    return current == FormatRun::kSymbolCharset ? FormatRun::kAnsiCharset : current;
}

} // namespace

void PaigeApplyLogFont(CPaigeEdit* text, const LogFont& font, const PaigeRange* range, bool redraw)
{
    const wxRichTextRange target = TargetRange(text, range);
    if (target.GetStart() >= target.GetEnd()) {
        wxRichTextAttr insertion = text->GetInsertionAttr();
        FormatRun run = RunFromCharAttr(insertion, PaigeDefaults{});
        run.SetFaceName(font.lfFaceName);
        run.charSet = ResolvedCharset(font.lfFaceName, font.lfCharSet, run.charSet);
        run.sourceSet = FormatRun::kSourceWindows;
        // Of the given font only the face and set are used; the size remains the insertion
        // point's.
        run.pointSize = static_cast<std::uint16_t>(insertion.GetFontSize());
        text->SetAndShowDefaultStyle(CharAttrFromRun(run, text->GetDefaults()));
        return;
    }
    // The runs keep their bytes; a new set reads them anew.
    const int start = text->ToOffset(target.GetStart());
    const int end = text->ToOffset(target.GetEnd());
    // The runs are edited in a copy; the control changes only when the pieces decoded from it
    // replace the range.
    CStyledString styled = text->ReadStyled(start, end);
    for (int i = 0; i < styled.Runs().GetSize(); ++i) {
        FormatRun& run = styled.Runs()[i];
        run.SetFaceName(font.lfFaceName);
        run.charSet = ResolvedCharset(font.lfFaceName, font.lfCharSet, run.charSet);
        run.sourceSet = FormatRun::kSourceWindows;
    }
    const int after = text->ReplaceRangeWithPieces(
        start, end, PiecesFromStyledString(styled, text->GetDefaults()));
    text->SetSel(start, after, redraw);
}

void PaigeMatchKeyboardCharset(CPaigeEdit* text, std::uint8_t charSet)
{
    LogFont font;
    text->GetSelectionFont(font);
    // The font at the start of the selection decides for all of it.
    if (font.lfCharSet == charSet || font.lfCharSet == FormatRun::kSymbolCharset)
        return;
    if (!FaceHasCharset(font.lfFaceName, charSet))
        return;
    font.lfCharSet = charSet;
    PaigeApplyLogFont(text, font, nullptr, true);
}

bool PaigeGetFaceName(CPaigeEdit* text, std::string& face)
{
    return UniformValue(text, face, [](const wxRichTextAttr& attr) {
        return RunFromCharAttr(attr, PaigeDefaults{}).GetFaceName();
    });
}

void PaigeSetPointSize(CPaigeEdit* text, int points, const PaigeRange* range, bool redraw)
{
    wxRichTextAttr attr;
    attr.SetFontPointSize(points);
    ApplyAttr(text, TargetRange(text, range), attr, redraw);
}

bool PaigeGetPointSize(CPaigeEdit* text, int& points)
{
    return UniformValue(text, points, [](const wxRichTextAttr& attr) {
        // 0 stands for no explicit size, so 12-point text beside text without one is not uniform.
        return attr.HasFontPointSize() ? attr.GetFontSize() : 0;
    });
}

void PaigeGetStyleBits(CPaigeEdit* text, std::uint32_t& bits, std::uint32_t& uniform)
{
    BitsOf(AttrsOf(text, TargetRange(text, nullptr)), bits, uniform);
}

void PaigeSetStyleBits(CPaigeEdit* text, std::uint32_t bits, std::uint32_t mask,
                       const PaigeRange* range, bool redraw)
{
    const wxRichTextRange target = TargetRange(text, range);
    std::uint32_t current = 0;
    std::uint32_t uniform = 0;
    // The current state must be read before the change, since the toggle rule depends on it.
    BitsOf(AttrsOf(text, target), current, uniform);
    const StyleChange change = ComputeStyleChange(current, uniform, bits, mask);
    ApplyAttr(text, target, AttrForEngineBits(change.values, change.mask & EngineStyle::kKnown),
              redraw);
}

} // namespace qx
