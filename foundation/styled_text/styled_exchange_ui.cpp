/*
 * Moves styled strings between dialogs, variables and the styled-text control. Whole-content reads
 * and writes go straight to the control, while insertion first decodes the string into pieces and
 * then replaces the selection with them in one call. The number exchange is built on the string
 * exchange, so both treat single-line controls alike.
 */
#include "foundation/styled_text/styled_exchange_ui.h"

#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/styled_exchange.h"
#include "foundation/styled_text/styled_text_bridge.h"

namespace qx {

void ReadControlStyledText(const CPaigeEdit& control, CStyledString& string)
{
    string = control.ReadStyled();
}

void SetControlStyledText(CPaigeEdit& control, const CStyledString& string)
{
    control.LoadStyled(string);
}

void InsertControlStyledText(CPaigeEdit& control, const CStyledString& string)
{
    int start = 0;
    int end = 0;
    control.GetSel(start, end);
    // Taken before the replacement, which can mark the control as modified; the flag is restored
    // at the end only if it was clear here.
    const bool wasModified = control.IsModified();
    // Stays empty for an empty string, so the replacement below just deletes the selection.
    std::vector<PaigePiece> pieces;
    if (!string.IsEmpty()) {
        const wxRichTextAttr base = control.GetInsertionAttr();
        const PaigeDefaults defaults = control.GetDefaults();
        const DecodedStyledText decoded = DecodeStyledString(string);
        for (const BridgedRun& run : decoded.runs) {
            // Each run starts again from the insertion format, so a face or size set by one run
            // does not carry over to the next.
            FormatRun format = RunFromCharAttr(base, defaults);
            if (!run.format.GetFaceName().empty())
                format.SetFaceName(run.format.GetFaceName());
            if (run.format.pointSize != 0)
                format.pointSize = run.format.pointSize;
            // Bits are only added: an italic run inserted at a bold position becomes bold italic,
            // and a plain run there stays bold.
            format.styleBits |= run.format.styleBits;
            // The set is taken from the run even when the face is the insertion point's, because
            // the run's bytes were decoded through it.
            format.charSet = run.format.charSet;
            format.sourceSet = run.format.sourceSet;
            pieces.push_back({decoded.text.substr(static_cast<std::size_t>(run.charStart),
                                                  static_cast<std::size_t>(run.charLength)),
                              CharAttrFromRun(format, defaults)});
        }
    }
    control.ReplaceRangeWithPieces(start, end, pieces);
    if (!wasModified)
        control.DiscardEdits();
    control.Refresh();
}

void DDX_StyledString(wxWindow* dialog, bool saveAndValidate, int controlId, CStyledString& value)
{
    auto* control = dynamic_cast<CPaigeEdit*>(dialog->FindWindow(controlId));
    // A missing window and a control of another class both give null here; the function then
    // returns with `value` unchanged.
    wxCHECK_RET(control, "DDX_StyledString needs a styled-text control");
    const bool singleLine = !control->IsMultiLine();
    if (saveAndValidate) {
        ReadControlStyledText(*control, value);
        if (singleLine)
            UnescapeLineBreaks(value);
    } else if (singleLine) {
        // Escaping edits in place, so it works on a copy.
        CStyledString shown = value;
        EscapeLineBreaks(shown);
        SetControlStyledText(*control, shown);
    } else {
        SetControlStyledText(*control, value);
    }
}

void DDX_StyledNumber(wxWindow* dialog, bool saveAndValidate, int controlId, unsigned& number,
                      FormatRun& run)
{
    if (saveAndValidate) {
        CStyledString shown;
        // A single-line control's escapes are already expanded when the number is parsed, so
        // "^t12" arrives as a tab and 12 and still reads as 12.
        DDX_StyledString(dialog, true, controlId, shown);
        number = ParseLeadingNumber(shown.GetText());
        run = StyledNumberFormat(shown);
    } else {
        CStyledString shown = MakeStyledNumber(number, run);
        DDX_StyledString(dialog, false, controlId, shown);
    }
}

} // namespace qx
