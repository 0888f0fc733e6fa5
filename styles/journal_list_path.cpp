/*
 * Translates a journal list path between its stored form and the absolute path used in memory.
 * Resolving tries the stored place first and walks the list folders only when no file is there;
 * that single walk looks for the wanted name and its counterpart together.
 */
#include "styles/journal_list_path.h"

#include <system_error>

#include "foundation/files/folder_walk.h"
#include "foundation/files/paths.h"
#include "foundation/text/text_spans.h"

namespace qx {
namespace {

constexpr const char* kJournalListExtension = ".qjl";
constexpr const char* kMedical = "Medical";
constexpr const char* kMedicalFull = "Medical - Full";

// The name that stands in for `wanted` when no list of that name exists.
std::string CounterpartOf(const std::string& wanted)
{
    if (EqualNoCase(wanted, kMedical))
        return kMedicalFull;
    if (EqualNoCase(wanted, kMedicalFull))
        return kMedical;
    // Empty means no counterpart; the search tests for that before it compares names.
    return {};
}

} // namespace

std::string MakeStoredJournalListPath(const std::string& path)
{
    return path.empty() ? path : MakeProgramRelativePath(path).string();
}

std::string ResolveJournalListPath(const std::string& stored,
                                   const OutputStyleEnvironment& environment)
{
    if (stored.empty())
        return stored;
    const std::filesystem::path absolute = ResolveProgramRelativePath(stored);
    // With an error code the check returns false on a failure instead of throwing, so the search
    // below still runs.
    std::error_code error;
    if (std::filesystem::is_regular_file(absolute, error))
        return absolute.string();

    const std::string wanted = GetFileDisplayName(absolute, kJournalListExtension);
    const std::string counterpartName = CounterpartOf(wanted);
    std::string exact;
    std::string counterpart;
    ForEachFileInFolders(
        environment.listFolders, kJournalListExtension, [&](const std::filesystem::path& file) {
            const std::string name = GetFileDisplayName(file, kJournalListExtension);
            if (EqualNoCase(name, wanted)) {
                exact = file.string();
                return false;
            }
            // Only the first counterpart found is kept, and the walk goes on because a later file
            // may still have the exact name.
            if (counterpart.empty() && !counterpartName.empty() &&
                EqualNoCase(name, counterpartName))
                counterpart = file.string();
            return true;
        });
    if (!exact.empty())
        return exact;
    return counterpart.empty() ? absolute.string() : counterpart;
}

} // namespace qx
