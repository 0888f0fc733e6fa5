/*
 * Collects what an import did with its records and turns it into text. The Add methods keep full
 * counts but name only the first few records, so a large import cannot make the message grow
 * without end. ImportReportDetails writes a line for each kind of event that occurred;
 * ImportReportText puts the totals and the zero counts around it for a console, and
 * ReportImportCounts adds it to a message box. The counters and their lists belong together: a
 * count larger than its list is what makes the text end in "...".
 */
#include "exchange/import/import_report.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge.h"
#include "platform/prompt.h"
#include "resources/strings_import.h"

namespace qx {

namespace {

// "%s" and "%ld" of a table text, in order, take the arguments (already UTF-8).
std::string FormatPrintfText(const std::string& text, std::initializer_list<std::string> args)
{
    std::string result;
    auto next = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the table text is searched for placeholders. An argument goes straight to the
        // result, so a file name that contains "%s" is shown as it is.
        const std::string_view rest = std::string_view(text).substr(i);
        std::size_t length = 0;
        if (rest.starts_with("%s") || rest.starts_with("%d"))
            length = 2;
        else if (rest.starts_with("%ld"))
            length = 3;
        // With the arguments used up, a further placeholder is copied as ordinary text instead of
        // reading past the list.
        if (length && next != args.end()) {
            result += *next++;
            // The loop's own ++i steps over the last character: for "%ld" this adds 2 and the loop
            // adds 1.
            i += length - 1;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string Count(int64_t n)
{
    // Thousands apart, as the user reads a count: "100,000".
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Works from the right, so a comma put in does not shift the places still to come: "1234567"
    // becomes "1234,567" at 4, then "1,234,567" at 1. Three digits start at 0 and get none.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return (n < 0 ? "-" : "") + digits;
}

std::string RecordList(const std::vector<int32_t>& records, int32_t count,
                       const char* one = "record ", const char* many = "records ")
{
    // The singular needs a count of 1 as well as one number in the list.
    std::string text = records.size() == 1 && count == 1 ? one : many;
    for (std::size_t i = 0; i < records.size(); ++i)
        text += (i ? ", " : "") + std::to_string(records[i]);
    // Seven records of which five are named give "records 1, 2, 3, 4, 5, ...".
    if (count > static_cast<int32_t>(records.size()))
        text += ", ...";
    return text;
}

} // namespace

// Groups by the exact text of the reason, in the order the reasons first came. Callers must word
// the same reason alike, or it gets a line of its own.
void ImportReport::AddSkipped(const std::string& reason, int32_t record)
{
    auto found = std::find_if(skipped.begin(), skipped.end(),
                              [&](const Skip& skip) { return skip.reason == reason; });
    // insert answers an iterator into the vector as it is afterwards, so `found` is good even when
    // the storage moved.
    if (found == skipped.end())
        found = skipped.insert(skipped.end(), Skip{reason, 0, {}});
    ++found->count;
    if (found->records.size() < kRecordsNamed)
        found->records.push_back(record);
}

// Counts values, not records: a record with two cut fields adds 2 and can be named twice, once
// with each field.
void ImportReport::AddCut(int32_t record, const std::string& field)
{
    ++cutCount;
    if (cuts.size() < kRecordsNamed)
        cuts.push_back({record, field});
}

// Call it once for a record, with the total of its characters: each call with a positive count
// adds one to the records, even for a number given before.
void ImportReport::AddReplaced(int32_t record, int64_t count)
{
    if (count <= 0)
        return;
    charactersReplaced += count;
    ++replacedRecords;
    if (replacedIn.size() < kRecordsNamed)
        replacedIn.push_back(record);
}

// Like AddReplaced, wants one call for a record, with its total.
void ImportReport::AddApproximated(int32_t record, int64_t count)
{
    if (count <= 0)
        return;
    charactersApproximated += count;
    ++approximatedRecords;
    if (approximatedIn.size() < kRecordsNamed)
        approximatedIn.push_back(record);
}

void ImportReport::AddUnplaced(int32_t record, const std::string& what, const std::string& why)
{
    ++unplacedCount;
    if (unplaced.empty() || unplaced.back().record != record)
        ++unplacedRecords;
    // The limit goes by records, not values, so a record that is listed has all its values listed,
    // however many they are.
    if (unplacedRecords <= kRecordsListed)
        unplaced.push_back({record, what, why});
}

// `count` is the number of repeats in this record. Here too each call counts as one more record.
void ImportReport::AddRepeatedKeywords(int32_t record, int32_t count)
{
    if (count <= 0)
        return;
    repeatedKeywords += count;
    ++repeatedRecords;
    if (repeatedIn.size() < kRecordsNamed)
        repeatedIn.push_back(record);
}

// Sums over the reasons, so a record added under two of them counts twice.
int32_t ImportReport::SkippedCount() const
{
    int32_t count = 0;
    for (const Skip& skip : skipped)
        count += skip.count;
    return count;
}

namespace {

// "  record 2: SP, EP: no field in the workform, kept in Notes; line 7: breaks the tag layout,
// kept in Notes": each record's values grouped by why, in the order they came.
std::string UnplacedLines(const ImportReport& report)
{
    std::string text;
    // No step here: the inner loop moves the same index over the run of one record. It takes at
    // least the entry the run began with, so the outer loop always advances.
    for (std::size_t i = 0; i < report.unplaced.size();) {
        const int32_t record = report.unplaced[i].record;
        std::vector<std::pair<std::string, std::vector<std::string>>> groups;
        for (; i < report.unplaced.size() && report.unplaced[i].record == record; ++i) {
            const ImportReport::Unplaced& value = report.unplaced[i];
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&](const auto& g) { return g.first == value.why; });
            if (group == groups.end())
                group = groups.insert(groups.end(), {value.why, {}});
            // A name is shown once for each reason. Two "SP" values with the same reason give one
            // "SP" here, while unplacedCount has counted both.
            if (std::find(group->second.begin(), group->second.end(), value.what) ==
                group->second.end())
                group->second.push_back(value.what);
        }
        text += "  record " + std::to_string(record) + ": ";
        for (std::size_t g = 0; g < groups.size(); ++g) {
            text += g ? "; " : "";
            for (std::size_t w = 0; w < groups[g].second.size(); ++w)
                text += (w ? ", " : "") + groups[g].second[w];
            text += ": " + groups[g].first;
        }
        text += "\n";
    }
    if (report.unplacedRecords > ImportReport::kRecordsListed)
        text += "  ...\n";
    return text;
}

// Whether the file was read as UTF-8 with nothing to say about it.
bool IsPlainUtf8(const CharsetUse& use)
{
    // Both must hold: a file taken as UTF-8 on some other basis still gets its character set line.
    return use.set == kUtf8CharsetName &&
           (use.basis == CharsetBasis::kUtf8 || use.basis == CharsetBasis::kByteOrderMark);
}

std::string CharsetLine(const CharsetUse& use)
{
    return "Character set: " + DescribeCharsetUse(use) + "\n";
}

} // namespace

// Each part ends in a line break, and ReportImportCounts relies on this when it cuts the last
// character off.
std::string ImportReportDetails(const ImportReport& report)
{
    std::string text;
    if (report.charset && !IsPlainUtf8(*report.charset))
        text += CharsetLine(*report.charset);
    // Shown only when the other counts do not explain it: 10 read with 8 imported and 2 discarded
    // says nothing, but with 7 imported the line appears. A negative value means not counted.
    if (report.read >= 0 && report.read != report.imported + report.discarded)
        text += "Records read: " + Count(report.read) + "\n";
    for (const ImportReport::Skip& skip : report.skipped)
        text += "Records skipped: " + Count(skip.count) + ", " + skip.reason + " (" +
                RecordList(skip.records, skip.count) + ")\n";
    if (report.charactersReplaced > 0) {
        text += "Characters that could not be stored and were replaced by \"?\": " +
                Count(report.charactersReplaced);
        // The records are named when the import says where they were.
        if (!report.replacedIn.empty())
            text += " (" + RecordList(report.replacedIn, report.replacedRecords) + ")";
        text += "\n";
    }
    if (report.charactersApproximated > 0) {
        text += "Characters no code page holds, stored as the nearest letter one does (\"ŭ\" as "
                "\"u\"): " +
                Count(report.charactersApproximated);
        if (!report.approximatedIn.empty())
            text += " (" + RecordList(report.approximatedIn, report.approximatedRecords) + ")";
        text += "\n";
    }
    if (report.cutCount > 0) {
        text += "Values cut to 32,000 characters: " + Count(report.cutCount) + " (";
        for (std::size_t i = 0; i < report.cuts.size(); ++i)
            text += (i ? ", " : "") + std::string("record ") +
                    std::to_string(report.cuts[i].record) + " " + report.cuts[i].field;
        // Closes the bracket opened above, with "..." first when more values were cut than are
        // named.
        text += report.cutCount > static_cast<int32_t>(report.cuts.size()) ? ", ...)\n" : ")\n";
    }
    if (report.unplacedCount > 0)
        text += "Values not placed where the format puts them: " + Count(report.unplacedCount) +
                ", in " + Count(report.unplacedRecords) +
                (report.unplacedRecords == 1 ? " record\n" : " records\n") + UnplacedLines(report);
    if (report.repeatedKeywords > 0)
        text += "Repeated keywords kept once: " + Count(report.repeatedKeywords) + " (" +
                RecordList(report.repeatedIn, report.repeatedRecords) + ")\n";
    // The numbers in this list are lines of the file, not records, hence the other words for
    // RecordList.
    if (report.outsideLines > 0)
        text += "Tag lines outside any record, not read: " + Count(report.outsideLines) + " (" +
                RecordList(report.outsideLineNumbers, report.outsideLines, "line ", "lines ") +
                ")\n";
    if (!report.workformsMade.empty()) {
        text += "Workforms made for layouts the program did not have: ";
        // The first name opens with a quote alone, later ones with a comma before it, giving "A",
        // "B".
        for (std::size_t i = 0; i < report.workformsMade.size(); ++i)
            text += (i ? ", \"" : "\"") + report.workformsMade[i] + "\"";
        text += "\n";
    }
    return text;
}

// Unlike the message box, names the character set even for plain UTF-8 and writes out counts of
// zero.
std::string ImportReportText(const ImportReport& report)
{
    std::string text;
    if (report.charset)
        text += CharsetLine(*report.charset);
    if (report.read >= 0)
        text += "Records read: " + Count(report.read) + "\n";
    text += "Records imported: " + Count(report.imported) + "\n";
    text += "Duplicates discarded: " + Count(report.discarded) + "\n";
    if (report.SkippedCount() == 0)
        text += "Records skipped: 0\n";
    // A copy without the two values already written above, so that the details do not repeat them.
    ImportReport rest = report;
    rest.read = -1;
    rest.charset.reset();
    text += ImportReportDetails(rest);
    // After a guess nothing says the characters were read right.
    if (report.charactersReplaced == 0 && !(report.charset && report.charset->IsGuess()))
        text += "Characters replaced: 0\n";
    if (report.cutCount == 0)
        text += "Values cut: 0\n";
    return text;
}

void ReportImportCounts(const std::filesystem::path& source, const std::string& database,
                        const ImportReport& report, bool ranToEnd)
{
    // With no record imported or discarded and `ranToEnd` false, this text goes unused and no box
    // appears.
    const std::string details = ImportReportDetails(report);
    if (report.imported != 0 || report.discarded != 0) {
        // The arguments must stand in the order of the placeholders in the table text: file,
        // database, imported, discarded. These two counts are shown without commas.
        std::string text =
            FormatPrintfText(StringTableToUtf8(LoadResourceString(IDS_IMPORT_SUCCEEDED)),
                             {FileNameToUtf8(GetFileTitle(source)), database,
                              std::to_string(report.imported), std::to_string(report.discarded)});
        // Drops the final line break; the test for empty keeps size() - 1 from wrapping round.
        if (!details.empty())
            text += "\n" + details.substr(0, details.size() - 1);
        DoMessageBox(text, MB_OK | MB_ICONINFORMATION, IDS_IMPORT_SUCCEEDED);
    } else if (ranToEnd) {
        std::string text = StringTableToUtf8(LoadResourceString(IDS_IMPORT_FOUND_NOTHING));
        if (!details.empty())
            text += "\n\n" + details.substr(0, details.size() - 1);
        DoMessageBox(text, MB_OK | MB_ICONINFORMATION, IDS_IMPORT_FOUND_NOTHING);
    }
}

} // namespace qx
