/*
 * Holds the values that describe a delimited text file and carries them between memory, archives
 * and the profile. Reading settings starts from a preset and then loads the saved custom format
 * and options over it; writing sends the same three entries back under the same keys. Each
 * Serialize serves both directions, so its one sequence of calls fixes the byte layout.
 * FormatOfType turns a stored type number into the format to use.
 */
#include "exchange/delimited/delimited_format.h"

#include "foundation/profile_items.h"
#include "platform/archive.h"
#include "platform/profile.h"

namespace qx {

QX_IMPLEMENT_SERIAL(DelimitedFormat, CObject, 1)
QX_IMPLEMENT_SERIAL(DelimitedExportOptions, CObject, 1)

namespace {

constexpr const char* kSection = "Database Settings";

DelimitedFormat MakeFormat(char fieldSeparator, bool delimit, char delimiter, char replacement,
                           bool all45)
{
    DelimitedFormat format;
    format.fieldSeparator = fieldSeparator;
    format.delimitFields = delimit;
    format.delimiter = delimiter;
    format.replacement = replacement;
    format.all45Fields = all45;
    return format;
}

// A flag takes four bytes in the archive; on loading, any nonzero value counts as true.
void SerializeFlag(CArchive& ar, bool& flag)
{
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(flag ? 1 : 0);
    } else {
        int32_t value = 0;
        ar >> value;
        flag = value != 0;
    }
}

// Going through uint8_t keeps a separator of 0x80 or above the same byte whether char is signed or
// not.
void SerializeChar(CArchive& ar, char& c)
{
    if (ar.IsStoring())
        ar << static_cast<uint8_t>(c);
    else {
        uint8_t value = 0;
        ar >> value;
        c = static_cast<char>(value);
    }
}

} // namespace

// The result views either the static table or the caller's own text, so it must not outlive
// `name`.
std::string_view WrittenWorkformName(std::string_view name)
{
    for (const auto& [plain, written] : kCommaWorkformNames)
        if (name == plain)
            return written;
    return name;
}

std::string_view ReadWorkformName(std::string_view written)
{
    for (const auto& [plain, comma] : kCommaWorkformNames)
        if (written == comma)
            return plain;
    return written;
}

// The order is the layout: with no version word, moving or adding a field makes archives already
// saved load wrongly. Fields load one by one, so a short read leaves the earlier ones changed.
void DelimitedFormat::Serialize(CArchive& ar)
{
    SerializeChar(ar, fieldSeparator);
    SerializeChar(ar, recordSeparator);
    SerializeFlag(ar, delimitFields);
    SerializeChar(ar, delimiter);
    SerializeChar(ar, replacement);
    SerializeFlag(ar, workformIndicators);
    SerializeFlag(ar, recordIds);
    SerializeFlag(ar, all45Fields);
}

bool DelimitedFormat::operator==(const DelimitedFormat& other) const
{
    return fieldSeparator == other.fieldSeparator && recordSeparator == other.recordSeparator &&
           delimitFields == other.delimitFields && delimiter == other.delimiter &&
           replacement == other.replacement && workformIndicators == other.workformIndicators &&
           recordIds == other.recordIds && all45Fields == other.all45Fields;
}

const DelimitedFormat& DelimitedPreset(DelimitedFormatType type)
{
    // Record separator, workform indicators and record IDs keep the class defaults. With these
    // values the field 5" disk is written as "5' disk".
    static const DelimitedFormat comma = MakeFormat(',', true, '"', '\'', true);
    static const DelimitedFormat tab = MakeFormat('\t', false, 0, 0, false);
    switch (type) {
    case DelimitedFormatType::Tab:
    case DelimitedFormatType::Custom:
        return tab;
    case DelimitedFormatType::Comma:
        break;
    }
    return comma;
}

DelimitedFormat FormatOfType(int type, const DelimitedFormat& custom)
{
    // A number outside the enum, such as 7, passes both tests and gets the comma preset.
    if (type == static_cast<int>(DelimitedFormatType::Custom))
        return custom;
    if (type == static_cast<int>(DelimitedFormatType::Tab))
        return DelimitedPreset(DelimitedFormatType::Tab);
    return DelimitedPreset(DelimitedFormatType::Comma);
}

void DelimitedExportOptions::Serialize(CArchive& ar)
{
    SerializeFlag(ar, selectedFieldsOnly);
    fields.Serialize(ar);
    SerializeFlag(ar, exportWorkformDefinitions);
}

DelimitedExportSettings ReadDelimitedExportSettings()
{
    DelimitedExportSettings settings;
    settings.type = GetProfileInt(kSection, "Export Type", 0);
    // Only 0 to 2 name a type; a stored 3 or -1 becomes 0, comma.
    if (settings.type < 0 || settings.type > 2)
        settings.type = 0;
    // Set before the read, so whatever the read leaves untouched keeps the preset's values.
    settings.custom = DelimitedPreset(DelimitedFormatType::Custom);
    ReadProfileObject(kSection, "Custom Export Format", settings.custom);
    ReadProfileObject(kSection, "Custom Export Options", settings.options);
    return settings;
}

void WriteDelimitedExportSettings(DelimitedExportSettings& settings)
{
    // The type is written unchecked; its range is enforced on reading.
    WriteProfileInt(kSection, "Export Type", settings.type);
    WriteProfileObject(kSection, "Custom Export Format", settings.custom);
    WriteProfileObject(kSection, "Custom Export Options", settings.options);
}

} // namespace qx
