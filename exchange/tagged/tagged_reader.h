// TaggedRecordReader: cuts the lines of a tagged file into records of (tag, value) pairs, by
// the record boundary, tag-line form and continuation rule of a TaggedConfig.
//
// Lines come one at a time without their line end (a trailing CR is dropped here). A tag line
// follows the configuration's form strictly (tagged_config.h), so that a continuation line such
// as "NF-kappa B ..." is never taken for a tag. Continuation lines join their value with a line
// feed between them (the map decides whether they are one value or several); blanks at the
// seam are dropped. A tag line outside a record begins one, unless its tag is ignored or the
// record-start tag is required (then it and its continuation lines are skipped); other lines
// outside a record are skipped (a file's header lines), except that with a leader tag an
// untagged line begins a record as that tag's value. A value keeps at most kMaxTaggedValueLength
// bytes (the entry is marked cut) and a record at most kMaxTaggedEntries pairs: outside input
// cannot make the reader grow without bound. Control characters other than tab become blanks.
#pragma once

#include <cstddef>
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
    std::string tag; // upper case
    std::string value;
    bool cut = false; // the value was longer than the reader keeps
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

    // Splits a tag line by the configuration's form; false for a line that is not one.
    static bool SplitTagLine(std::string_view line, const TaggedConfig& config,
                             std::string_view& tag, std::string_view& value);

private:
    bool CompleteCurrent();
    void AddEntry(std::string_view tag, std::string_view value);
    static void AppendValue(TaggedEntry& entry, std::string_view text);

    const TaggedConfig& m_config;
    TaggedRecordText m_current;
    bool m_inRecord = false;
    bool m_skipping = false; // inside an ignored tag's lines
    TaggedRecordText m_complete;
};

} // namespace qx
