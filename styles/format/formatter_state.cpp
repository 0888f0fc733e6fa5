#include "styles/format/formatter_state.h"

#include <string>

namespace qx {

FormatterState::FormatterState() = default;

void FormatterState::FlushPendingOpenings()
{
    while (!pendingOpenings.empty()) {
        const CStyledString text = std::move(pendingOpenings.front());
        pendingOpenings.pop_front();
        if (composer)
            composer->Write(text);
    }
}

void EntryNumbering::Set(bool numbered, int32_t align, const CStyledString& before,
                         const CStyledString& after)
{
    numbering = numbered ? 1 : 0;
    alignment = align;
    prefix = before;
    suffix = after;
}

void EntryNumbering::Write(FormatterState& state) const
{
    if (state.citationMode || !numbering || !state.composer)
        return;
    CStyledString text;
    if (alignment == kRight)
        text += CStyledString("\t");
    text += prefix;
    const std::string number = std::to_string(state.currentEntryNumber);
    text.AppendRun(number.data(), static_cast<int>(number.size()),
                   FormatRun(numberStyleBits, 0, "", static_cast<int32_t>(number.size())));
    text += suffix;
    if (alignment != kNone)
        text += CStyledString("\t");
    state.composer->WriteFormatted(text, nullptr);
}

} // namespace qx
