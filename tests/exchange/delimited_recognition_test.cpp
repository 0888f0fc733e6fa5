// Which delimited format a text shows, as the Import File window opens it: the program's own
// exports, a spreadsheet's file, a custom separator, and texts that are no delimited records.
#include "exchange/delimited/delimited_recognition.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// Checks which format type is recognised from a text, given the type remembered from last time and
// the user's custom format. The lines decide first; the remembered type matters where they leave
// the choice open. An empty result means that the text does not look like delimited records.
constexpr int kComma = static_cast<int>(DelimitedFormatType::Comma);
constexpr int kTab = static_cast<int>(DelimitedFormatType::Tab);
constexpr int kCustom = static_cast<int>(DelimitedFormatType::Custom);

// Changes nothing but the separator of the Custom preset, so a case shows what the separator alone
// brings about.
DelimitedFormat CustomWith(char separator)
{
    DelimitedFormat format = DelimitedPreset(DelimitedFormatType::Custom);
    format.fieldSeparator = separator;
    return format;
}

TEST(DelimitedRecognition, TheFormatComesFromTheLines)
{
    // Two cases turn on the remembered type: "A,1,Smith,Title" fits both Comma and a custom format
    // with a comma, and the remembered Custom wins; a file of definitions alone holds no record
    // line to judge by, so Tab stays although the definition has commas.
    const struct {
        const char* name;
        std::string text;
        int remembered;
        DelimitedFormat custom;
        std::optional<int> type;
    } cases[] = {
        {"comma export, Tab remembered",
         "\xEF\xBB\xBF<Workform Definition>\"Book\",\"Author\",\"Title\"\r\n\"A\",\"1\",\"Smith, "
         "J.\",\"Title\"\r\n\"A\",\"2\",\"Roe\",\"Other\"\r\n",
         kTab, CustomWith('\t'), kComma},
        {"tab export, Comma remembered",
         "A\t12\tSmith, J.\t\tCancer\r\nReport\t14\tRoe\t\tlast\r\n", kComma, CustomWith('\t'),
         kTab},
        {"spreadsheet rows without quotes", "title,abstract,authors,year\nA,B,C,2001\nD,E,F,2002\n",
         kTab, CustomWith('\t'), kComma},
        {"custom separator", "A|1|Smith|Title\nA|2|Roe|Other\n", kComma, CustomWith('|'), kCustom},
        {"a custom comma format stays custom", "A,1,Smith,Title\nA,2,Roe,Other\n", kCustom,
         CustomWith(','), kCustom},
        {"definitions alone", "<Workform Definition>\"Book\",\"Author\"\r\n", kTab,
         CustomWith('\t'), kTab},
        {"a letter", "Dear reader,\nno records here, and none there, nor anywhere.\n", kComma,
         CustomWith('\t'), std::nullopt},
        {"RIS", "TY  - JOUR\nAU  - Smith, J.\nKW  - a, b, c\nER  - \n", kComma, CustomWith('\t'),
         std::nullopt},
        {"empty", "", kComma, CustomWith('\t'), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecogniseDelimitedFormatType(c.text, c.remembered, c.custom), c.type) << c.name;
}

} // namespace
} // namespace qx
