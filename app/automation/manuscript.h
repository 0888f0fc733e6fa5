// A manuscript formatted through the running program's word-processor link, as the command-line
// client does it: the citations typed in braces are found, matched to records, formatted with
// an output style, and the reference list is added at the end.
//
// Typed citations: "{Smith, 1999 #12}" in a text file; "\{" ... "\}" in an RTF file (formatting
// inside the braces is dropped). Several citations in one pair of braces, separated by ";",
// form one group: "{Smith 1999; Brown 2001}". Each citation's text is both the lookup text
// (citation_lookup.h) and its options text (/pt, /ft, /d, /h). A citation that matches no
// record, several records, or cannot be read leaves its whole group as typed, and is listed.
//
// Text files are UTF-8 and stay so; RTF files are written back as RTF, with the formatted
// citations as RTF text and the reference list's paragraphs before the document's last brace.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx {

class AutomationClient;
class CStyledString;

struct TypedCitation {
    std::size_t begin = 0, end = 0;   // the braces and what they hold, in document bytes
    std::vector<std::string> members; // UTF-8 citation texts of the group
};

// The typed citations of the document in document order.
std::vector<TypedCitation> FindTypedCitations(std::string_view document, bool rtf);

// The styled text as RTF body text: a group per run with its bold, italic, underline,
// superscript and subscript, bytes above 127 as \'hh escapes.
std::string StyledTextToRtf(const CStyledString& text);

// The paragraphs of a reference-list RTF file: what follows its header, section and page
// number lines, without the document's closing brace.
std::string RtfListBody(std::string_view listFile);

struct ManuscriptResult {
    std::string document;              // the formatted document
    std::vector<std::string> problems; // one line per citation left as typed
    std::size_t formatted = 0;         // groups formatted
};

// Formats the document through the program's automation objects. `databasePath` empty: every
// open database is searched. Automation errors of the run itself pass to the caller.
ManuscriptResult FormatManuscript(AutomationClient& client, std::string_view document,
                                  const std::string& stylePath, const std::string& databasePath);

} // namespace qx
