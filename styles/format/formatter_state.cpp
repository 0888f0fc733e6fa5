/*
 * Does the work of the shared state: writes group openings held back until something prints,
 * collects warnings without repeats, and prints an entry's number. Elements flush before writing
 * their own text, so openings come out ahead of the content that released them. Output goes
 * through the composer, and without one nothing is written.
 */
#include "styles/format/formatter_state.h"

#include <string>

namespace qx {

FormatterState::FormatterState() = default;

void FormatterState::FlushPendingOpenings()
{
    while (!entry.pendingOpenings.empty()) {
        const CStyledString text = std::move(entry.pendingOpenings.front());
        entry.pendingOpenings.pop_front();
        if (output.composer)
            output.composer->Write(text);
    }
}

void FormatterState::Warn(FormatterWarning warning)
{
    // A style's gap shows on every record of the type: once is enough. A record's date read
    // twice (a field token and the date role) warns once.
    if (warning.kind == FormatterWarning::Kind::kUnreadableDate) {
        if (!warnings.empty() && warnings.back() == warning)
            return;
    } else {
        for (const FormatterWarning& known : warnings) {
            // The record ID is left out of the comparison: type 7 missing for ten records gives
            // one warning.
            if (known.kind == warning.kind && known.code == warning.code)
                return;
        }
    }
    warnings.push_back(std::move(warning));
}

void EntryNumbering::Set(bool numbered, int32_t align, const CStyledString& before,
                         const CStyledString& after)
{
    numbering = numbered;
    alignment = align;
    prefix = before;
    suffix = after;
}

void EntryNumbering::Write(FormatterState& state) const
{
    if (state.options.citationMode || !numbering || !state.output.composer)
        return;
    // Number 12 between "[" and "]" gives tab, "[12]", tab when right-aligned, "[12]" and tab when
    // left-aligned, and "[12]" alone for kNone.
    CStyledString text;
    if (alignment == kRight)
        text += CStyledString("\t");
    text += prefix;
    const std::string number = std::to_string(state.entry.currentNumber);
    text.AppendRun(number.data(), static_cast<int>(number.size()),
                   FormatRun(numberStyleBits, 0, "", static_cast<int32_t>(number.size())));
    text += suffix;
    if (alignment != kNone)
        text += CStyledString("\t");
    state.output.composer->WriteFormatted(text, nullptr);
}

} // namespace qx
