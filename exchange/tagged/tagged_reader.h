// TaggedRecordReader: cuts the lines of a tagged file into records of (tag, value) pairs, by
// the record boundary, tag-line form and continuation rule of a TaggedConfig.
//
// Lines come one at a time without their line end (a trailing CR is dropped here). A tag
// line's tag is 1-16 capital letters and digits at the start of the line; with the dash form
// blanks, "-", a blank and the value follow, with the space form a blank and the value. A value
// keeps at most kMaxTaggedValueLength bytes and a record at most kMaxTaggedEntries pairs (the rest
// is dropped): outside input cannot make the reader grow without bound. Lines outside a
// record are skipped when the configuration names a record-start tag (a file's header lines).
// Control characters other than tab become blanks.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/tagged/tagged_config.h"

namespace qx {

inline constexpr std::size_t kMaxTaggedValueLength = 64 * 1024;
inline constexpr std::size_t kMaxTaggedEntries = 20000;

struct TaggedEntry {
    std::string tag; // upper case
    std::string value;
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
    // Feeds every line of `text` (split at LF), then finishes: `take` gets each record in
    // turn and answers false to stop. False when `take` stopped it.
    bool ReadText(std::string_view text, const std::function<bool(TaggedRecordText)>& take);

    // Splits a tag line; false for a line that is not one.
    static bool SplitTagLine(std::string_view line, TagLineForm form, std::string_view& tag,
                             std::string_view& value);

private:
    bool CompleteCurrent();
    void AppendValue(std::string& value, std::string_view text);

    const TaggedConfig& m_config;
    TaggedRecordText m_current;
    bool m_inRecord = false;
    TaggedRecordText m_complete;
};

} // namespace qx
