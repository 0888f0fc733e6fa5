// FormatterState: what one formatting run carries from element to element and entry to entry:
// the fields the layout lets print, the entry numbers, the composer on the sink, the pending
// group openings, the alternate texts and the run-in heading of a subject bibliography.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "database/fields/author_name.h"
#include "foundation/field_set.h"
#include "foundation/styled_string.h"
#include "styles/format/alternate_text.h"
#include "styles/format/punctuation_composer.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

class FormattableRecord;
struct FormatterState;

// Writes the entry number in front of an entry.
class EntryNumbering : public CObject {
public:
    enum Alignment : int32_t { kLeft = 0, kRight = 1, kNone = 2 };

    void Set(bool numbered, int32_t alignment, const CStyledString& prefix,
             const CStyledString& suffix);
    // Nothing in citation mode or when numbering is off. Right alignment puts a tab before the
    // number; left and right put one after it.
    void Write(FormatterState& state) const;

    int32_t numbering = 1;
    int32_t alignment = kRight;
    CStyledString prefix;
    CStyledString suffix;
    uint16_t numberStyleBits = 0; // style bits of the layout's number format
};

// The heading a subject bibliography runs into the first entry under a term.
struct RunInHeading {
    int32_t enabled = 0;
    CStyledString textBefore;
    CStyledString term;
    FormatRun termFormat;
    int32_t showRecordCount = 0;
    FormatRun recordCountFormat;
    int32_t showRecordId = 0;
    FormatRun recordIdFormat;
    int32_t recordIdOnNewLine = 0; // 1 puts the record ID on a new line
    CStyledString textAfter;
    int32_t restartNumbering = 0;
};

inline constexpr uint8_t kNoMovedTitle = 255;

struct FormatterState {
    FormatterState();

    // Opening texts of groups that have printed nothing yet are written first.
    void FlushPendingOpenings();

    FieldSet fieldsToPrint{FieldSet::kAllBits};
    // The layout in effect (ApplyLayoutToFormatter); the subject settings only for a subject
    // bibliography.
    SubjectBibliographyLayout layout;
    int32_t firstEntryNumber = 1;
    int32_t currentEntryNumber = 1;
    EntryNumbering entryNumbering;
    ComposedTextSink* sink = nullptr;
    std::unique_ptr<PunctuationComposer> composer;
    // The author list that opened the previous entry, for the repeated-author rule; dropped
    // when a list restarts and when the run ends.
    std::unique_ptr<AuthorList> previousAuthors;
    int32_t atEntryStart = 1;
    int32_t leastAuthorCount = 0;
    int32_t yearSuffixIndex = 0;
    int32_t citationMode = 0;
    int32_t subsequentCitation = 0;
    int32_t hideAuthor = 0;
    std::deque<CStyledString> pendingOpenings;
    int32_t alternateTextsOn = 0;
    AlternateTextMap alternateTexts;
    uint8_t movedTitleField = kNoMovedTitle;
    const class FormatElement* movedTitleElement = nullptr;
    RunInHeading runInHeading;
    // The journal list's form of a journal title; unset when the style names no list.
    std::function<CStyledString(const CStyledString&)> journalAbbreviation;
    // The layout's space after the entry is a page break: every entry ends with a form feed.
    int32_t pageBreakAfterEntry = 0;
    int32_t outputBegun = 0;
};

} // namespace qx
