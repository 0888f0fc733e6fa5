// ImportedRecord: one record made from a tagged record's (tag, value) pairs by a TaggedConfig,
// ready for the import sink: workform, record ID text (empty: the database gives one) and the
// 45 fields as stored text.
//
// Building follows the configuration: the workform from the first value of the type tag that
// a type line names (else the default type); then each pair in file order through every map
// line of its tag (skipped for other workforms, or when the record has the "unless" tag),
// the value trimmed, its subfields taken, its ends stripped, initials expanded, the date
// normalised, a DOI made an address and the prefix put in front, in that order; empty values are
// dropped. A field that has text already takes the map's join, else the field kind's. The record ID
// is the first value mapped to it, cut to 20 characters; each field is cut to
// kMaxImportedFieldLength bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "exchange/import/record_importer.h"
#include "exchange/tagged/tagged_config.h"
#include "exchange/tagged/tagged_reader.h"
#include "foundation/styled_string.h"

namespace qx {

// The longest text a field takes: longer imported values are cut here rather than refusing
// the whole record.
inline constexpr int kMaxImportedFieldLength = static_cast<int>(kMaxFieldLength);

struct ImportedRecord {
    int16_t workform = 0;
    std::string recordId;
    std::array<CStyledString, kTaggedFieldCount> fields; // fields 1-45 at 0-44

    const CStyledString& Field(int n) const { return fields[static_cast<std::size_t>(n - 1)]; }
    bool IsEmpty() const;
};

ImportedRecord BuildImportedRecord(const TaggedConfig& config, const TaggedRecordText& text);

} // namespace qx
