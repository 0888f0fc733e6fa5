// Lengths typed into the setup pages: units, truncation, unreadable texts and ranges, in the
// C locale and in a comma-decimal one.
#include "foundation/views/measurement.h"

#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace qx {
namespace {

void ExpectTable()
{
    const struct {
        const char* text;
        std::optional<std::int32_t> twips;
    } cases[] = {
        {"0.5", 720},           {"1 cm", 566},         {"12 pt", 240},
        {"2 li", 480},          {"1 pi", 240},         {"1.25in", 1800},
        {"3\"", 4320},          {"-0.25", -360},       {" 0.5 IN", 720},
        {"2.54CM", 1440},       {"1 inch", 1440},      {"+1", 1440},
        {"0.0001", 0},          {"-0.0001", 0},        {"1e1 pt", 200},
        {"1 ft", std::nullopt}, {"", std::nullopt},    {"abc", std::nullopt},
        {"in", std::nullopt},   {".", std::nullopt},   {"1,5", std::nullopt},
        {"--1", std::nullopt},  {"inf", std::nullopt}, {"1e300", std::nullopt},
        {"1 c", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMeasurement(c.text), c.twips) << c.text;
    // Only the first 63 characters are read: a unit beyond them is not seen.
    std::string longText(62, ' ');
    longText += "1 ft";
    EXPECT_EQ(ParseMeasurement(longText), 1440);
    EXPECT_EQ(FormatMeasurement(1800), "1.250 in");
    EXPECT_EQ(FormatMeasurement(-360), "-0.250 in");
    EXPECT_EQ(FormatMeasurement(566), "0.393 in");
    EXPECT_EQ(MeasurementRangeMessage(0, 11520), "The value should be between 0.000 and 8.000 in.");
}

TEST(Measurement, UnitsTruncationAndUnreadableTexts)
{
    ExpectTable();
}

// Sets a locale whose decimal separator is a comma: an installed one, else one compiled into
// `dir` (the C library reads LOCPATH on every setlocale).
bool SetCommaDecimalLocale(const test::TempDir& dir)
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name))
            return true;
    }
    const std::string build =
        "localedef -i de_DE -f UTF-8 '" + dir.File("de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0)
        return false;
    setenv("LOCPATH", dir.Path().c_str(), 1);
    const bool set = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return set;
}

TEST(Measurement, ReadsAndWritesTheSameInACommaDecimalLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    test::TempDir dir;
    if (!SetCommaDecimalLocale(dir))
        GTEST_SKIP() << "no comma-decimal locale available";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    ExpectTable();
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(Measurement, CheckReportsUnreadableApartFromTheRange)
{
    // A hanging indent: "abc" used to read as -1 twips, inside the range.
    const MeasurementCheck unreadable = CheckMeasurement("abc", -11520, 11520);
    EXPECT_FALSE(unreadable.twips);
    EXPECT_EQ(unreadable.message, UnreadableMeasurementMessage());
    EXPECT_EQ(CheckMeasurement("-0.25 in", -11520, 11520).twips, -360);
    const MeasurementCheck negative = CheckMeasurement("-0.25 in", 0, 11520);
    EXPECT_FALSE(negative.twips);
    EXPECT_EQ(negative.message, "The value should be between 0.000 and 8.000 in.");
    EXPECT_EQ(CheckMeasurement("8 in", 0, 11520).twips, 11520);
    EXPECT_FALSE(CheckMeasurement("8.001 in", 0, 11520).twips);
}

} // namespace
} // namespace qx
