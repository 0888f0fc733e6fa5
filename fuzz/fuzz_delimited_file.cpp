// Delimited text files read in each shape of the format: every input becomes definitions and
// records or a stop message, never a read outside the text, and the reader always moves on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/delimited/delimited_reader.h"
#include "resources/strings_delimited.h"

namespace {

qx::DelimitedFormat FormatFor(uint8_t choice)
{
    qx::DelimitedFormat format =
        qx::DelimitedPreset(static_cast<qx::DelimitedFormatType>(choice % 2));
    format.all45Fields = choice & 2;
    format.workformIndicators = !(choice & 4);
    format.recordIds = !(choice & 8);
    if (choice & 16)
        format.recordSeparator = '|';
    if (choice & 32)
        format.fieldSeparator = format.recordSeparator; // separators that are the same byte
    return format;
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qx::DelimitedFormat format = FormatFor(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    qx::DelimitedReader reader(text, format);
    // A workform of the record's column: its field count from the column's first byte.
    const auto workformOf = [](std::optional<std::string_view> column) {
        qx::LineWorkform workform;
        if (column && !column->empty()) {
            workform.fieldCount = static_cast<unsigned char>((*column)[0]) % 46;
            workform.usesField38 = (*column)[0] & 1;
        }
        return workform;
    };
    try {
        while (auto definition = reader.ReadWorkformDefinition())
            Check(definition->labels.size() == 45);
        while (!reader.AtEnd()) {
            const std::size_t before = reader.GetPosition();
            const auto record = reader.ReadRecord(workformOf);
            Check(reader.GetPosition() > before && reader.GetPosition() <= text.size());
            if (record)
                Check(record->fields.size() <= 45);
        }
    } catch (const qx::DelimitedImportStop& stop) {
        Check(stop.messageId >= qx::IDS_IMPORT_BAD_WORKFORM_DEFINITION &&
              stop.messageId <= qx::IDS_IMPORT_INVALID_WORKFORM);
    }
    return 0;
}
