// TaggedRecordReader: cuts the lines of a tagged file into records of (tag, value) pairs, by
// the record boundary, tag-line form and continuation rule of a TaggedConfig.
//
// Lines come one at a time without their line end (a trailing CR is dropped here). A tag line
// follows the configuration's form strictly (tagged_config.h), so that a continuation line such
// as "NF-kappa B ..." is never taken for a tag; only the fixed-column forms (ris, medline) take
// a value written straight after the dash ("TI  -Title"). Continuation lines join their value
// with a line feed between them (the map decides whether they are one value or several); blanks
// at the seam are dropped. A line inside a record that is neither a tag line nor a continuation
// breaks the layout: in the medline form a tag of two to four characters with its dash out of
// column ("SO- value") is still read as that tag; any other such line becomes an entry marked
// broken, with no tag, so that the record can keep and report it. A tag line outside a record
// begins one, unless its tag is ignored or the record-start tag is required (then it and its
// continuation lines are skipped, and the tag lines counted); other lines outside a record are
// skipped (a file's header lines), except that with a leader tag an untagged line begins a
// record as that tag's value. Every entry knows the line it began on. A value keeps at most
// kMaxTaggedValueLength bytes (the entry is marked cut) and a record at most kMaxTaggedEntries
// pairs: outside input cannot make the reader grow without bound. Control characters other than tab
// become blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/tagged/tagged_config.h"

namespace qx {

// Longer than any field holds (32,000 characters of up to four bytes), so a cut shows.
inline constexpr std::size_t kMaxTaggedValueLength = 160 * 1024;
inline constexpr std::size_t kMaxTaggedEntries = 20000;

struct TaggedEntry {
    std::string tag; // upper case; empty for a broken line
    std::string value;
    bool cut = false;    // the value was longer than the reader keeps
    bool broken = false; // a line that breaks the tag layout: its text is the value
    int32_t line = 0;    // where the entry began, from 1
};

// Tag lines that belonged to no record and were skipped: how many, and the first few.
struct SkippedTagLines {
    static constexpr std::size_t kNamed = 5;
    int32_t count = 0;
    std::vector<int32_t> lines;
};

using TaggedRecordText = std::vector<TaggedEntry>;

class TaggedRecordReader {
public:
    // The configuration must outlive the reader.
    explicit TaggedRecordReader(const TaggedConfig& config);

    // Feeds one line. True when a record became complete: take it with TakeRecord before the
    // next call.
    bool AddLine(std::string_view line);
    // The input ended: true when a record was still open (take it with TakeRecord).
    bool Finish();
    TaggedRecordText TakeRecord();
    // Feeds every line of `text` (ended by LF, CR LF or CR), then finishes: `take` gets each
    // record in turn and answers false to stop. False when `take` stopped it.
    bool ReadText(std::string_view text, const std::function<bool(TaggedRecordText)>& take);

    // The tag lines skipped outside any record so far.
    const SkippedTagLines& GetSkippedTagLines() const { return m_skippedTagLines; }

    // Splits a tag line by the configuration's form; false for a line that is not one.
    static bool SplitTagLine(std::string_view line, const TaggedConfig& config,
                             std::string_view& tag, std::string_view& value);

private:
    bool CompleteCurrent();
    void AddEntry(std::string_view tag, std::string_view value, bool broken = false);
    static void AppendValue(TaggedEntry& entry, std::string_view text);

    const TaggedConfig& m_config;
    TaggedRecordText m_current;
    bool m_inRecord = false;
    bool m_skipping = false;   // inside an ignored tag's lines
    bool m_holdsStart = false; // the open record holds the record-start tag
    int32_t m_lineNumber = 0;
    SkippedTagLines m_skippedTagLines;
    TaggedRecordText m_complete;
};

} // namespace qx
