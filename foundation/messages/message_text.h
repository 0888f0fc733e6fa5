// Message texts for the user: a string-table text with its arguments, made UTF-8 when shown.
//
// A message argument keeps its kind (stored text, file name, display text, number) until the
// message is made, and is converted by that kind then (text_edge.h). So a file name never
// travels as bytes pasted into an 8-bit text: "Müller.qdt" in a question stays "Müller.qdt".
//
//   ask(FormatMessageText(LoadResourceString(IDS_KEY_FILE_MISSING), {FileNameArg(keyPath)}));
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/text/text_edge.h"

namespace qx {

class MessageArg {
public:
    enum class Kind : uint8_t { kStored, kFileName, kDisplay };

    // The argument as UTF-8.
    std::string ToUtf8() const;

private:
    friend MessageArg StoredArg(std::string_view, CodePage);
    friend MessageArg FileNameArg(const std::filesystem::path&);
    friend MessageArg TextArg(std::string_view);
    MessageArg(Kind kind, std::string text, CodePage codePage = CodePage::kWindows1252)
        : m_kind(kind), m_codePage(codePage), m_text(std::move(text))
    {
    }

    Kind m_kind;
    CodePage m_codePage;
    std::string m_text; // the stored bytes, the path's native bytes or UTF-8
};

// Stored 8-bit text (a record's field, a workform or group name) in its code page.
MessageArg StoredArg(std::string_view bytes, CodePage codePage = CodePage::kWindows1252);
// A file's path, shown as given: pass path.filename() for the name alone.
MessageArg FileNameArg(const std::filesystem::path& path);
// Text that is UTF-8 already: a document's title, a system error text, typed text, a number.
MessageArg TextArg(std::string_view utf8);

// The string-table text (Windows-1252) as UTF-8 with "%1" ... "%9" replaced by the arguments
// (a placeholder without an argument is left out); any other "%" stays as it is.
std::string FormatMessageText(std::string_view tableText, std::initializer_list<MessageArg> args);

} // namespace qx
