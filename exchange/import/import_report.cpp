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
        const std::string_view rest = std::string_view(text).substr(i);
        std::size_t length = 0;
        if (rest.starts_with("%s") || rest.starts_with("%d"))
            length = 2;
        else if (rest.starts_with("%ld"))
            length = 3;
        if (length && next != args.end()) {
            result += *next++;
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
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return (n < 0 ? "-" : "") + digits;
}

std::string RecordList(const std::vector<int32_t>& records, int32_t count)
{
    std::string text = records.size() == 1 && count == 1 ? "record " : "records ";
    for (std::size_t i = 0; i < records.size(); ++i)
        text += (i ? ", " : "") + std::to_string(records[i]);
    if (count > static_cast<int32_t>(records.size()))
        text += ", ...";
    return text;
}

} // namespace

void ImportReport::AddSkipped(const std::string& reason, int32_t record)
{
    auto found = std::find_if(skipped.begin(), skipped.end(),
                              [&](const Skip& skip) { return skip.reason == reason; });
    if (found == skipped.end())
        found = skipped.insert(skipped.end(), Skip{reason, 0, {}});
    ++found->count;
    if (found->records.size() < kRecordsNamed)
        found->records.push_back(record);
}

void ImportReport::AddCut(int32_t record, const std::string& field)
{
    ++cutCount;
    if (cuts.size() < kRecordsNamed)
        cuts.push_back({record, field});
}

void ImportReport::AddReplaced(int32_t record, int64_t count)
{
    if (count <= 0)
        return;
    charactersReplaced += count;
    ++replacedRecords;
    if (replacedIn.size() < kRecordsNamed)
        replacedIn.push_back(record);
}

int32_t ImportReport::SkippedCount() const
{
    int32_t count = 0;
    for (const Skip& skip : skipped)
        count += skip.count;
    return count;
}

std::string ImportReportDetails(const ImportReport& report)
{
    std::string text;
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
    if (report.cutCount > 0) {
        text += "Values cut to 32,000 characters: " + Count(report.cutCount) + " (";
        for (std::size_t i = 0; i < report.cuts.size(); ++i)
            text += (i ? ", " : "") + std::string("record ") +
                    std::to_string(report.cuts[i].record) + " " + report.cuts[i].field;
        text += report.cutCount > static_cast<int32_t>(report.cuts.size()) ? ", ...)\n" : ")\n";
    }
    return text;
}

std::string ImportReportText(const ImportReport& report)
{
    std::string text;
    if (report.read >= 0)
        text += "Records read: " + Count(report.read) + "\n";
    text += "Records imported: " + Count(report.imported) + "\n";
    text += "Duplicates discarded: " + Count(report.discarded) + "\n";
    if (report.SkippedCount() == 0)
        text += "Records skipped: 0\n";
    ImportReport rest = report;
    rest.read = -1;
    text += ImportReportDetails(rest);
    if (report.charactersReplaced == 0)
        text += "Characters replaced: 0\n";
    if (report.cutCount == 0)
        text += "Values cut: 0\n";
    return text;
}

void ReportImportCounts(const std::filesystem::path& source, const std::string& database,
                        const ImportReport& report, bool ranToEnd)
{
    const std::string details = ImportReportDetails(report);
    if (report.imported != 0 || report.discarded != 0) {
        std::string text =
            FormatPrintfText(StringTableToUtf8(LoadResourceString(IDS_IMPORT_SUCCEEDED)),
                             {FileNameToUtf8(GetFileTitle(source)), database,
                              std::to_string(report.imported), std::to_string(report.discarded)});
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
