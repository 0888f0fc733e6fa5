// The record preview of the word-processor link: an RTF document of one record, its ID and then
// each field its workform uses, every line a bold label ("(04) Title:" with field numbers on,
// "Title:" without) and the field's styled text, in "MS Sans Serif" 8 points. Labels stand in
// a column as wide as the widest label: a hanging indent with a tab stop at that width, and
// continuation lines of a field start again at the value column.
#pragma once

#include "foundation/transfer/object_variant.h"

namespace qx {

class DBRecord;
class TextMeasurer;

struct RecordPreviewOptions {
    bool showEmptyFields = true;
    bool showFieldNumbers = true;
    TextMeasurer* measurer = nullptr; // null: DefaultTextMeasurer()
};

// The whole RTF file as a byte-array variant.
VariantBlob WriteRecordPreview(const DBRecord& record, const RecordPreviewOptions& options);

} // namespace qx
