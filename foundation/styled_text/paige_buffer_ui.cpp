/*
 * Converts styled text between its stored form and the paragraphs of a wxRichTextCtrl buffer, with
 * a list of pieces (text plus attributes) in between. On the way in, a styled string is decoded
 * into pieces and BuildParagraphs cuts them at U+000D into paragraphs. On the way out,
 * ForEachPiece walks the paragraphs and hands back the same kind of pieces, which are encoded
 * again run by run. The functions keep no state of their own, so both directions have to be given
 * the same defaults for a default face or size to come back as default.
 */
#include "foundation/styled_text/paige_buffer_ui.h"

#include <algorithm>
#include <cstdio>

#include "foundation/styled_text/font_scripts.h"
#include "foundation/styled_text/style_bits.h"
#include "foundation/styled_text/styled_text_bridge.h"
#include "foundation/text/charset_codec.h"
#include "foundation/text/text_edge_ui.h"

// ToU32 and ToWx reinterpret wchar_t pointers as char32_t and back, which only works where both
// are 32 bits wide. It also makes one character equal one buffer position.
static_assert(sizeof(wchar_t) == sizeof(char32_t), "the buffer's characters are UTF-32");

namespace qx {
namespace {

// The two effects that have an engine bit; EngineBitsOfAttr masks with this so that other text
// effects are ignored.
constexpr int kBothEffects = wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT;

// Face names are stored as Windows-1252 bytes.
wxString FaceToWx(const std::string& face)
{
    std::u32string text;
    CharsetCodec::For(0).Decode(face, text);
    return wxString(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

// Yields exactly one byte per character: whatever the codec cannot encode as a single byte becomes
// '?'.
std::string FaceFromWx(const wxString& face)
{
    std::string bytes;
    const CharsetCodec& codec = CharsetCodec::For(0);
    for (const wxUniChar c : face) {
        char out[2];
        bytes += codec.Encode(static_cast<char32_t>(c.GetValue()), out) == 1 ? out[0] : '?';
    }
    return bytes;
}

// The range from, from + count must lie inside the text, as nothing is checked here. The buffer's
// own line-break character turns into the stored form's U+000A.
std::u32string ToU32(const wxString& text, std::size_t from, std::size_t count)
{
    const wchar_t* chars = text.wc_str();
    std::u32string out(reinterpret_cast<const char32_t*>(chars) + from, count);
    std::replace(out.begin(), out.end(), static_cast<char32_t>(wxRichTextLineBreakChar), U'\n');
    return out;
}

// Works on a copy because the view is read-only and the line breaks are replaced in place. The
// size is passed along since a view need not end in a zero.
wxString ToWx(std::u32string_view text)
{
    std::u32string copy(text);
    std::replace(copy.begin(), copy.end(), U'\n', static_cast<char32_t>(wxRichTextLineBreakChar));
    return wxString(reinterpret_cast<const wchar_t*>(copy.data()), copy.size());
}

// A paragraph end has the format of the character before it, so that formatting a selection
// formats its paragraph ends too; an empty paragraph keeps its own.
wxRichTextAttr ParagraphEndAttr(const wxRichTextParagraph& para)
{
    // Zero-length children are passed over, such as the empty text object BuildParagraphs puts
    // into an empty paragraph, so that such a paragraph falls through to its own attributes.
    for (auto child = para.GetChildren().GetLast(); child; child = child->GetPrevious()) {
        const wxRichTextObject* object = child->GetData();
        if (object->GetRange().GetLength() > 0)
            return para.GetCombinedAttributes(object->GetAttributes());
    }
    return para.GetCombinedAttributes();
}

} // namespace

// Set 2 with source set 1 becomes the style name "qx:2:1".
void SetCharsetTag(wxRichTextAttr& attr, std::uint8_t charSet, std::uint8_t sourceSet)
{
    attr.SetCharacterStyleName(wxString::Format(wxS("qx:%u:%u"), charSet, sourceSet));
}

// Both results are zeroed first, so a missing, foreign or out-of-range name reads as 0, 0. The
// range is tested before narrowing: "qx:300:1" is refused as a whole, where a plain cast would
// have turned 300 into 44.
void GetCharsetTag(const wxRichTextAttr& attr, std::uint8_t& charSet, std::uint8_t& sourceSet)
{
    charSet = 0;
    sourceSet = 0;
    unsigned set = 0;
    unsigned source = 0;
    if (!attr.HasCharacterStyleName())
        return;
    const std::string name = WxToUtf8(attr.GetCharacterStyleName());
    if (std::sscanf(name.c_str(), "qx:%u:%u", &set, &source) == 2 && set < 256 && source < 4) {
        charSet = static_cast<std::uint8_t>(set);
        sourceSet = static_cast<std::uint8_t>(source);
    }
}

wxRichTextAttr CharAttrFromRun(const FormatRun& run, const PaigeDefaults& defaults)
{
    wxRichTextAttr attr;
    const std::string face = run.GetFaceName();
    attr.SetFontFaceName(FaceToWx(face.empty() ? defaults.face : face));
    attr.SetFontPointSize(run.pointSize != 0 ? run.pointSize : defaults.pointSize);
    // The full mask writes the bits that are off as well, so a run that isn't bold says so
    // explicitly. Otherwise a bold paragraph attribute would show through when
    // GetCombinedAttributes lays the run over its paragraph.
    attr.Apply(AttrForEngineBits(RunBitsToEngine(run.styleBits), EngineStyle::kAll));
    SetCharsetTag(attr, run.charSet, run.sourceSet);
    return attr;
}

// A bit in the mask but not in the values sets the explicit opposite (normal weight, upright, not
// underlined); a bit outside the mask leaves that attribute unset, so applying the result doesn't
// touch it.
wxRichTextAttr AttrForEngineBits(std::uint32_t values, std::uint32_t mask)
{
    wxRichTextAttr attr;
    if (mask & EngineStyle::kBold)
        attr.SetFontWeight(values & EngineStyle::kBold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    if (mask & EngineStyle::kItalic)
        attr.SetFontStyle(values & EngineStyle::kItalic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    if (mask & EngineStyle::kUnderline)
        attr.SetFontUnderlined((values & EngineStyle::kUnderline) != 0);
    // The flags say which effects the attribute speaks for, the effects which of those are on.
    // Superscript in the mask but not in the values gives a flag without its effect: superscript
    // is switched off and subscript is left alone.
    int effectFlags = 0;
    int effects = 0;
    if (mask & EngineStyle::kSuperscript) {
        effectFlags |= wxTEXT_ATTR_EFFECT_SUPERSCRIPT;
        if (values & EngineStyle::kSuperscript)
            effects |= wxTEXT_ATTR_EFFECT_SUPERSCRIPT;
    }
    if (mask & EngineStyle::kSubscript) {
        effectFlags |= wxTEXT_ATTR_EFFECT_SUBSCRIPT;
        if (values & EngineStyle::kSubscript)
            effects |= wxTEXT_ATTR_EFFECT_SUBSCRIPT;
    }
    if (effectFlags) {
        attr.SetTextEffectFlags(effectFlags);
        attr.SetTextEffects(effects);
    }
    return attr;
}

std::uint32_t EngineBitsOfAttr(const wxRichTextAttr& attr)
{
    std::uint32_t bits = 0;
    // Weights above bold count as bold too, because the engine bits know only bold or not.
    if (attr.HasFontWeight() && attr.GetFontWeight() >= wxFONTWEIGHT_BOLD)
        bits |= EngineStyle::kBold;
    if (attr.HasFontItalic() && attr.GetFontStyle() == wxFONTSTYLE_ITALIC)
        bits |= EngineStyle::kItalic;
    if (attr.HasFontUnderlined() && attr.GetFontUnderlined())
        bits |= EngineStyle::kUnderline;
    if (attr.HasTextEffects()) {
        // An effect counts only if its flag is set as well, the same pairing AttrForEngineBits
        // writes.
        const int effects = attr.GetTextEffects() & attr.GetTextEffectFlags() & kBothEffects;
        if (effects & wxTEXT_ATTR_EFFECT_SUPERSCRIPT)
            bits |= EngineStyle::kSuperscript;
        if (effects & wxTEXT_ATTR_EFFECT_SUBSCRIPT)
            bits |= EngineStyle::kSubscript;
    }
    return bits;
}

// With a default size of 12, a size of 12 is left unset in the run while 14 is stored. Text given
// the default face or size explicitly can therefore not be told from text that follows the
// default.
FormatRun RunFromCharAttr(const wxRichTextAttr& attr, const PaigeDefaults& defaults)
{
    FormatRun run;
    std::string face;
    GetPlainFace(face, attr.HasFontFaceName() ? FaceFromWx(attr.GetFontFaceName()) : "");
    if (face != defaults.face)
        run.SetFaceName(face);
    const int size = attr.HasFontPointSize() ? attr.GetFontSize() : 0;
    // The stored size has 16 bits, so sizes outside 1 to 65535 are left unset rather than cut off.
    if (size != defaults.pointSize && size > 0 && size < 0x10000)
        run.pointSize = static_cast<std::uint16_t>(size);
    run.styleBits = EngineBitsToRun(EngineBitsOfAttr(attr));
    GetCharsetTag(attr, run.charSet, run.sourceSet);
    return run;
}

// With paragraphs "ab" and "cd", a, b and the paragraph end are positions 0 to 2, c and d are 3
// and 4; walking [0, 5) visits "ab", "\r", "cd". The view given to `visit` is valid during that
// call only, so a visitor that keeps the text must copy it.
void ForEachPiece(const wxRichTextParagraphLayoutBox& box, long start, long end,
                  const std::function<void(std::u32string_view, const wxRichTextAttr&)>& visit)
{
    for (auto node = box.GetChildren().GetFirst(); node; node = node->GetNext()) {
        const auto* para = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (para == nullptr)
            continue;
        const wxRichTextRange paraRange = para->GetRange();
        // Buffer ranges include their end while the end asked for is exclusive, hence the
        // different comparisons here and below.
        if (paraRange.GetEnd() < start)
            continue;
        if (paraRange.GetStart() >= end)
            break;
        for (auto child = para->GetChildren().GetFirst(); child; child = child->GetNext()) {
            const wxRichTextObject* object = child->GetData();
            const long childStart = object->GetRange().GetStart();
            // Start plus length gives an exclusive end, which makes a zero-length child an empty
            // span that is skipped below.
            const long childEnd = childStart + object->GetRange().GetLength();
            const long from = std::max(start, childStart);
            const long to = std::min(end, childEnd);
            if (from >= to)
                continue;
            const auto* text = wxDynamicCast(object, wxRichTextPlainText);
            const std::u32string chars =
                text ? ToU32(text->GetText(), static_cast<std::size_t>(from - childStart),
                             static_cast<std::size_t>(to - from))
                     : std::u32string(static_cast<std::size_t>(to - from), U'\uFFFC');
            visit(chars, para->GetCombinedAttributes(object->GetAttributes()));
        }
        // The range's end is the position of the paragraph end. The last paragraph's is not
        // reported, as the stored text has no character for it.
        const long paraEnd = paraRange.GetEnd();
        if (node->GetNext() != nullptr && paraEnd >= start && paraEnd < end)
            visit(U"\r", ParagraphEndAttr(*para));
    }
}

// One piece for each decoded run, in order; the runs index characters of the decoded text, not
// stored bytes.
std::vector<PaigePiece> PiecesFromStyledString(const CStyledString& string,
                                               const PaigeDefaults& defaults)
{
    const DecodedStyledText decoded = DecodeStyledString(string);
    std::vector<PaigePiece> pieces;
    pieces.reserve(decoded.runs.size());
    for (const BridgedRun& run : decoded.runs) {
        pieces.push_back({decoded.text.substr(static_cast<std::size_t>(run.charStart),
                                              static_cast<std::size_t>(run.charLength)),
                          CharAttrFromRun(run.format, defaults)});
    }
    return pieces;
}

CStyledString StyledStringFromPieces(const std::vector<PaigePiece>& pieces,
                                     const PaigeDefaults& defaults)
{
    CStyledString string;
    for (const PaigePiece& piece : pieces)
        AppendEncodedText(string, piece.text, RunFromCharAttr(piece.attr, defaults));
    return string;
}

void BuildParagraphs(wxRichTextParagraphLayoutBox& box, const std::vector<PaigePiece>& pieces,
                     const wxRichTextAttr& emptyAttr)
{
    // One paragraph is there from the start, so even an empty list of pieces leaves the box with a
    // paragraph to put the caret in.
    auto* para = new wxRichTextParagraph(&box);
    box.AppendChild(para);
    wxRichTextAttr lastAttr = emptyAttr;
    for (const PaigePiece& piece : pieces) {
        // The buffer's constructors take attributes by non-const pointer and copy them.
        wxRichTextAttr attr = piece.attr;
        lastAttr = attr;
        std::size_t from = 0;
        // A piece can span paragraphs, and a paragraph can span pieces: "a\rb" closes the current
        // paragraph after "a" and leaves "b" in a new one, where the next piece goes on.
        while (from <= piece.text.size()) {
            const std::size_t stop = piece.text.find(U'\r', from);
            const std::size_t to = stop == std::u32string::npos ? piece.text.size() : stop;
            if (to > from) {
                para->AppendChild(new wxRichTextPlainText(
                    ToWx(std::u32string_view(piece.text).substr(from, to - from)), para, &attr));
            }
            if (stop == std::u32string::npos)
                break;
            // The paragraph end keeps its format as the paragraph's.
            if (para->GetChildCount() == 0)
                para->AppendChild(new wxRichTextPlainText(wxString(), para, &attr));
            // ParagraphEndAttr reads an empty paragraph's format from here, so the format of its
            // U+000D survives the round trip.
            para->SetAttributes(attr);
            para = new wxRichTextParagraph(&box);
            box.AppendChild(para);
            from = stop + 1;
        }
    }
    // Reached with no children when there were no pieces or the text ended in U+000D. The
    // attributes are then those of the last piece, or `emptyAttr` without pieces.
    if (para->GetChildCount() == 0)
        para->AppendChild(new wxRichTextPlainText(wxString(), para, &lastAttr));
    para->SetAttributes(lastAttr);
    box.SetPartialParagraph(true);
    // Positions are assigned only now that the structure is complete; code that looks up ranges in
    // the box relies on it.
    box.UpdateRanges();
}

} // namespace qx
