// The bytes of a text file as the editor holds them, and back.
//
// The editor works with one-character line breaks (LF). A file keeps its own form: the form
// its line breaks mostly take (CR LF, CR or LF) is found on load and every line break is
// written back in that form on save, so a file that is opened and saved unchanged keeps its
// bytes. A file that mixes forms is written back in its most frequent one.
//
// Text ends at the first zero byte, as the editor has always shown it; such a file is flagged
// so that its host can refuse to save the shortened text over it.
#pragma once

#include <string>
#include <string_view>

namespace qx {

enum class LineBreakForm { kLf, kCrLf, kCr };

struct EditorFileText {
    std::string text; // line breaks as LF
    LineBreakForm lineBreaks = LineBreakForm::kLf;
    bool cutAtZero = false; // the file holds a zero byte; text stops before it
};

// The file's bytes as the editor's text. A file without line breaks counts as LF.
EditorFileText ReadEditorFileText(std::string_view bytes);
// The most frequent line-break form of `bytes` (LF when there is none; ties go to CR LF, then
// LF).
LineBreakForm FindLineBreakForm(std::string_view bytes);
// The text with its line breaks in `form`: what a save writes. A CR or CR LF left in the text
// (typed or pasted) is a line break too.
std::string WriteEditorFileText(std::string_view text, LineBreakForm form);
// Every CR LF and lone CR of `text` as LF.
std::string ToLfLineBreaks(std::string_view text);

} // namespace qx
