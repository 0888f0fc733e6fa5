// DelimitedFormat: one variant of the delimited text format that records leave and enter
// databases in, and DelimitedExportOptions, what an export writes of each record.
//
// A file is an optional block of workform definition lines, then one line per record:
//
//   <Workform Definition>"name","label 1",...,"label 45" CR LF      (always this form)
//   [workform code] F [record ID] F field F field ... R            (R = CR is written CR LF)
//
// The workform column is the letter "A" + id for ids below 20, else the workform's name (the
// nine names of kCommaWorkformNames in their comma form); the field columns are fields 1-45
// with "all 45 fields", else the fields the record's workform uses. With "delimit fields"
// every column is enclosed in the delimiter.
//
// Archive of DelimitedFormat (20 bytes, little-endian, no version word):
//
// | field               | width |
// |---------------------|-------|
// | field separator     | u8    |
// | record separator    | u8    |
// | delimit fields      | i32   |
// | delimiter (0: none) | u8    |
// | replacement (0: none)| u8   |
// | workform indicators | i32   |
// | record IDs          | i32   |
// | all 45 fields       | i32   |
//
// Archive of DelimitedExportOptions: selected fields only (i32), the field set (6 bytes),
// export workform definitions (i32). A short read raises the archive end-of-file exception.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/field_set.h"
#include "platform/object.h"

namespace qx {

// The start of a UTF-8 file: the export writes it, the import takes a file starting with it
// as UTF-8.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr char kCarriageReturn = '\r';
inline constexpr std::string_view kWorkformDefinitionTag = "<Workform Definition>";

// The nine workform names that the format writes in another form, as (name, written form).
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kCommaWorkformNames =
    {{
        {"Book Chapter", "Book, Chapter"},
        {"Book Long Form", "Book, Long Form"},
        {"Book Short Form", "Book, Short Form"},
        {"Book Whole", "Book, Whole"},
        {"Journal Article", "Journal, Article"},
        {"Journal Long Form", "Journal, Long Form"},
        {"Journal Short Form", "Journal, Short Form"},
        {"Journal Whole", "Journal, Whole"},
        {"Letter", "Letter (Correspondence)"},
    }};
// The written form of a workform name, and back (exact comparison; others unchanged).
std::string_view WrittenWorkformName(std::string_view name);
std::string_view ReadWorkformName(std::string_view written);

class DelimitedFormat : public CObject {
    QX_DECLARE_SERIAL(DelimitedFormat)
public:
    char fieldSeparator = '\t';
    char recordSeparator = kCarriageReturn;
    bool delimitFields = false;
    char delimiter = 0;   // 0: none
    char replacement = 0; // 0: none
    bool workformIndicators = true;
    bool recordIds = true;
    bool all45Fields = false;

    void Serialize(CArchive& ar) override;
    bool operator==(const DelimitedFormat& other) const;
};

// The presets, by format type: the Custom entry is the initial custom format.
enum class DelimitedFormatType : int { Comma = 0, Tab = 1, Custom = 2 };
inline constexpr const char* kDelimitedFormatTypeNames[] = {"Comma Delimited", "Tab Delimited",
                                                            "Custom"};
const DelimitedFormat& DelimitedPreset(DelimitedFormatType type);
// The format of a type: the preset, or `custom` for Custom; an unknown type reads as Comma.
DelimitedFormat FormatOfType(int type, const DelimitedFormat& custom);

class DelimitedExportOptions : public CObject {
    QX_DECLARE_SERIAL(DelimitedExportOptions)
public:
    bool selectedFieldsOnly = false;
    FieldSet fields;
    bool exportWorkformDefinitions = true;

    void Serialize(CArchive& ar) override;
};

// "Database Settings": "Export Type", "Custom Export Format", "Custom Export Options".
struct DelimitedExportSettings {
    int type = 0;
    DelimitedFormat custom;
    DelimitedExportOptions options;
};
DelimitedExportSettings ReadDelimitedExportSettings();
void WriteDelimitedExportSettings(DelimitedExportSettings& settings);

} // namespace qx
