// Case styles of titles and journal titles. Every conversion maps byte to byte through the
// Windows-1252 tables, so a text never changes length and its runs stay valid. A text that
// begins with "=" is printed literally, without the "=", whatever the style.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/styled_string.h"

namespace qx {

class PunctuationComposer;

enum TextCase : uint8_t {
    kCaseUnchanged = 0,
    kCaseUpper = 1,
    kCaseLower = 2,
    kCaseHeadline = 3, // first letter of every word that is not a short stop word
    kCaseSentence = 4, // first letter or digit of the text and after its first colon
};

// Headline stop words, each with a blank before and after: articles, coordinating conjunctions,
// and prepositions whatever their length, which headline style keeps in small letters.
inline constexpr const char* kHeadlineStopWords =
    " a an at the in to of and or but nor for on by into as about above across after against "
    "along among around before behind below beneath beside between beyond despite during except "
    "from inside near onto outside over per through throughout toward towards under underneath "
    "until upon versus via with within without ";

// The text in the case style; nothing for an unknown code. Upper and lower case give one plain
// run (the run format alone styles them); the other styles keep the text's runs.
// What a text names: a title in another language keeps its own capitals in headline style; a
// periodical's name is raised whatever its language.
enum class CaseSubject : uint8_t { kTitle, kPeriodical };

std::optional<CStyledString> ConvertTextCase(const CStyledString& text, uint8_t caseCode,
                                             CaseSubject subject = CaseSubject::kTitle);

// Writes the converted text as a value through the composer with the run format (may be null).
void ApplyTextCase(PunctuationComposer& composer, const CStyledString& text, uint8_t caseCode,
                   const FormatRun* runFormat, CaseSubject subject = CaseSubject::kTitle);

} // namespace qx
