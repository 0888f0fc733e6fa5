// The text edge: the one place where the program's 8-bit texts become UTF-8, and back.
//
// Inside the core, text is bytes, and each kind of text has its own encoding:
//
// clang-format off
// | kind              | bytes are                                            | to UTF-8          |
// |-------------------|------------------------------------------------------|-------------------|
// | stored text       | the code page of its format run (CodePageOfRun)      | StoredToUtf8      |
// | string-table text | Windows-1252 (resources/string_table.h)              | StringTableToUtf8 |
// | file names        | the file system's bytes, UTF-8 on this system        | FileNameToUtf8    |
// | display text      | UTF-8: what the prompt service, window titles and    | ValidUtf8         |
// |                   | the terminal take                                    |                   |
// clang-format on
//
// Text becomes UTF-8 only where it leaves the core (windows through text_edge_ui.h, the prompt
// service, the terminal), and only through these conversions; nothing else converts. Messages
// carry their arguments with their kind (message_text.h) and convert them here when shown.
// The platform layer below takes and gives display text only (prompt texts, document and
// frame titles, exception messages), so its own windows just read UTF-8.
//
// Every conversion answers valid UTF-8 whatever its input: a byte the code page does not
// define, or a byte that is not part of a valid UTF-8 sequence, becomes U+FFFD. The way back
// (Utf8ToStored) writes '?' for a character the code page lacks. The tables are ICU's
// converter data and a fixed table for the symbol font, never the process locale.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qx {

// The code pages of stored text.
enum class CodePage : uint8_t {
    kWindows1252, // Western (character sets 0 and 1: ANSI, default)
    kWindows1250, // Central European (238)
    kWindows1251, // Cyrillic (204)
    kWindows1253, // Greek (161)
    kWindows1254, // Turkish (162)
    kWindows1255, // Hebrew (177)
    kWindows1256, // Arabic (178)
    kWindows1257, // Baltic (186)
    kWindows1258, // Vietnamese (163)
    kWindows874,  // Thai (222)
    kShiftJis,    // Japanese, code page 932 (128)
    kGbk,         // Simplified Chinese, code page 936 (134)
    kHangul,      // Korean, code page 949 (129)
    kBig5,        // Traditional Chinese, code page 950 (136)
    kMacRoman,    // source set 1, and the Macintosh character set (77)
    kSymbol,      // the symbol font (character set 2): Greek letters and mathematical signs
};

// The code page of a format run's bytes: source set 1 (Macintosh) is Mac Roman whatever the
// character set; otherwise the Windows character set chooses, and a set not listed above is
// Windows-1252.
CodePage CodePageOfRun(uint8_t sourceSet, uint8_t charSet);

// Stored bytes in `codePage` as UTF-8.
std::string StoredToUtf8(std::string_view bytes, CodePage codePage = CodePage::kWindows1252);
// UTF-8 (invalid sequences read as U+FFFD) as bytes in `codePage`; a character the code page
// lacks becomes '?'.
std::string Utf8ToStored(std::string_view utf8, CodePage codePage = CodePage::kWindows1252);

// Outside bytes in a named character set (an IANA or ICU name from a page or a server, such
// as "iso-8859-2", "shift_jis" or "utf-8") as valid UTF-8; false, with `utf8` untouched, when
// the name is not known. ISO-8859-1 and ASCII read as Windows-1252, as browsers read them.
// Bytes the set does not define become U+FFFD.
bool CharsetBytesToUtf8(std::string_view bytes, std::string_view charset, std::string& utf8);

// A string-table text (or a text built from one, such as a count message) as UTF-8.
std::string StringTableToUtf8(std::string_view text);

// The path as the user reads it, in UTF-8: its bytes where they are valid UTF-8.
std::string FileNameToUtf8(const std::filesystem::path& path);
// The path named by a UTF-8 text (typed by the user, or from a file dialog).
std::filesystem::path Utf8ToFileName(std::string_view utf8);

// The text unchanged when it is valid UTF-8; otherwise each invalid sequence becomes U+FFFD.
// For texts that should be UTF-8 but come from outside (system error texts, typed text).
std::string ValidUtf8(std::string_view text);
// Whether ValidUtf8 would answer the text unchanged, without building anything: for choosing
// how a whole file reads.
bool IsValidUtf8(std::string_view text);
// Whether every byte is below 0x80: such a text reads the same in UTF-8 and the stored code pages.
bool IsAscii(std::string_view text);

} // namespace qx
