// The data of the two style-wide settings sheets of the style editor, "Bibliography Settings"
// (the reference list) and "In-text Citation Settings", with their copies from and to the
// style's records, and the length fields of the reference list sheet.
//
// The sheets edit a page copy; OK copies it back into the style, Cancel drops it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/format_run.h"
#include "foundation/styled_string.h"
#include "foundation/views/measurement.h"

namespace qx {

class ReferenceListSettings;
class InTextCitationSettings;

struct ReferenceListPage {
    CStyledString title;
    std::int32_t order = -1;      // reference-list order code, shown by DDX_SortOrderCombo
    std::int32_t descending = -1; // 0 ascending, 1 descending
    std::int32_t numbered = 0;
    std::int32_t firstNumber = 0;
    FormatRun numberFormat;
    CStyledString numberPrefix;
    CStyledString numberSuffix;
    std::int32_t alignment = -1;
    std::int32_t firstLineIndent = 0; // twips
    std::int32_t hangingIndent = 0;   // twips
    std::int32_t lineSpacing = -1;
    std::int32_t spaceAfter = -1;

    void CopyIn(const ReferenceListSettings& settings);
    void CopyOut(ReferenceListSettings& settings) const;
};

struct InTextCitationsPage {
    CStyledString leftDelimiter;
    CStyledString rightDelimiter;
    CStyledString citationSeparator;
    std::int32_t useNumberRanges = 0;
    CStyledString rangeSeparator;
    std::int32_t citationOrder = -1;

    // The settings' reserved value is neither read nor written.
    void CopyIn(const InTextCitationSettings& settings);
    void CopyOut(InTextCitationSettings& settings) const;
};

// Limits of the reference list sheet.
inline constexpr unsigned kMinFirstNumber = 1;
inline constexpr unsigned kMaxFirstNumber = 32767;
inline constexpr std::int32_t kMaxIndentTwips = 11520;

// Lengths are read and shown by ParseMeasurement and FormatMeasurement (measurement.h).
// The message for a length outside [minimum, maximum], or nothing when it is inside.
std::optional<std::string> MeasurementRangeError(std::int32_t twips, std::int32_t minimum,
                                                 std::int32_t maximum);

} // namespace qx
