/*
 * Turns a file's bytes into the LF-only text the editor holds, and that text back into bytes.
 * Reading cuts at the first zero byte, then finds the line-break form and converts; writing takes
 * that form back from the caller, since nothing is kept between the two.
 */
#include "foundation/editor/editor_file_text.h"

namespace qx {

LineBreakForm FindLineBreakForm(std::string_view bytes)
{
    size_t crlf = 0;
    size_t cr = 0;
    size_t lf = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++crlf;
                // Steps over the LF of the pair, so it is not counted again as a lone LF.
                ++i;
            } else {
                ++cr;
            }
        } else if (bytes[i] == '\n') {
            ++lf;
        }
    }
    // Without the test for zero, a text with no breaks would pass 0 >= 0 and count as CR LF.
    if (crlf > 0 && crlf >= lf && crlf >= cr)
        return LineBreakForm::kCrLf;
    if (cr > lf)
        return LineBreakForm::kCr;
    return LineBreakForm::kLf;
}

std::string ToLfLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

EditorFileText ReadEditorFileText(std::string_view bytes)
{
    EditorFileText result;
    const size_t zero = bytes.find('\0');
    if (zero != std::string_view::npos) {
        bytes = bytes.substr(0, zero);
        result.cutAtZero = true;
    }
    result.lineBreaks = FindLineBreakForm(bytes);
    result.text = ToLfLineBreaks(bytes);
    return result;
}

std::string WriteEditorFileText(std::string_view text, LineBreakForm form)
{
    // Normalising first keeps a CR LF already in the text from growing into CR CR LF.
    const std::string lf = ToLfLineBreaks(text);
    if (form == LineBreakForm::kLf)
        return lf;
    const char* lineBreak = form == LineBreakForm::kCrLf ? "\r\n" : "\r";
    std::string out;
    out.reserve(lf.size() + lf.size() / 16);
    for (char c : lf) {
        if (c == '\n')
            out += lineBreak;
        else
            out += c;
    }
    return out;
}

} // namespace qx
