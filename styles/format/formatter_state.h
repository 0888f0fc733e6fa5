// FormatterState: what one formatting run carries from element to element and entry to entry,
// in groups by who writes them: the run's settings (the layout), the caller's options for the
// next entry or citation, the output (sink, composer, alternate texts), the entry in progress
// (its number, pending group openings, the moved title, the previous authors), and the
// warnings the run collected.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    bool numbering = true;
    int32_t alignment = kRight;
    CStyledString prefix;
    CStyledString suffix;
    uint16_t numberStyleBits = 0; // style bits of the layout's number format
};

// The heading a subject bibliography runs into the first entry under a term.
struct RunInHeading {
    bool enabled = false;
    CStyledString textBefore;
    CStyledString term;
    FormatRun termFormat;
    bool showRecordCount = false;
    FormatRun recordCountFormat;
    bool showRecordId = false;
    FormatRun recordIdFormat;
    bool recordIdOnNewLine = false;
    CStyledString textAfter;
    bool restartNumbering = false;
};

inline constexpr uint8_t kNoMovedTitle = 255;

// Something in the style or a record that the output could only print in a fallback form.
// The run goes on; callers show the list when it is done.
struct FormatterWarning {
    enum class Kind : uint8_t {
        kMissingTemplate, // the style has no format for the record's reference type: "<Default>"
        kUnknownRole,     // a role code of the template names no field of the record
        kUnreadableDate,  // a date field's text is no date: printed as typed
    };
    Kind kind;
    std::string recordId; // the record's ID text (stored bytes)
    int32_t code = 0;     // the reference type, the role code or the date field
    CStyledString text;   // the unreadable date text; empty otherwise

    bool operator==(const FormatterWarning&) const = default;
};

struct FormatterState {
    FormatterState();

    // Opening texts of groups that have printed nothing yet are written first.
    void FlushPendingOpenings();
    // Adds a warning: a missing template or an unknown role once per reference type or role
    // code; an unreadable date once per record and field.
    void Warn(FormatterWarning warning);
    const std::vector<FormatterWarning>& Warnings() const { return warnings; }

    // Fixed before the run (ApplyLayoutToFormatter, the formatter's constructor); read only
    // while entries print.
    struct RunSettings {
        // The layout in effect; the subject settings only for a subject bibliography.
        SubjectBibliographyLayout layout;
        FieldSet fieldsToPrint{FieldSet::kAllBits};
        EntryNumbering entryNumbering;
        int32_t firstEntryNumber = 1;
        // The layout's space after the entry is a page break: every entry ends with a form feed.
        bool pageBreakAfterEntry = false;
        // The journal list's form of a journal title; unset when the style names no list.
        std::function<CStyledString(const CStyledString&)> journalAbbreviation;
    } run;

    // Set by the caller before the entry or citation it formats next.
    struct EntryOptions {
        bool citationMode = false;
        bool subsequentCitation = false;
        bool hideAuthor = false;
        int32_t leastAuthorCount = 0;
        int32_t yearSuffixIndex = 0; // 1 "a", 2 "b", ...; 0 none
    } options;

    // The heading of a subject bibliography's next entry, set by its caller for each term.
    RunInHeading runInHeading;

    // Opened by BeginOutput and closed by EndOutput.
    struct Output {
        ComposedTextSink* sink = nullptr;
        std::unique_ptr<PunctuationComposer> composer;
        bool begun = false;
        bool alternateTextsOn = false;
        AlternateTextMap alternateTexts;
    } output;

    // Written by the entry being printed (FormatEntry and its elements).
    struct EntryProgress {
        int32_t currentNumber = 1;
        bool atStart = true; // nothing of the entry printed yet
        std::deque<CStyledString> pendingOpenings;
        uint8_t movedTitleField = kNoMovedTitle;
        const class FormatElement* movedTitleElement = nullptr;
        // The author list that opened the previous entry, for the repeated-author rule; dropped
        // when a list restarts and when the run ends.
        std::unique_ptr<AuthorList> previousAuthors;
    } entry;

    // Written by Warn; read by the caller after the run.
    std::vector<FormatterWarning> warnings;
};

} // namespace qx
