// qx-make-journal-list SOURCE LIST TITLE: makes a journal list file (.qjl) from a text source of
// "Journal title<TAB>abbreviation" lines (UTF-8; "#" starts a comment line; blank lines are
// skipped) through the program's own list file code. The build runs it for the journal lists
// the program ships. Exit status 0, or 1 with the message on standard error; a title listed
// twice is a mistake in the source.
#include <cstdio>
#include <filesystem>
#include <string>

#include "database/database_services.h"
#include "database/lists/list_file.h"
#include "database/lists/list_text.h"
#include "foundation/text/text_edge.h"
#include "program/build_tool_main.h"

int main(int argc, char** argv)
{
    qx::InstallDatabaseHeadlessServices();
    return qx::RunBuildTool(
        argc, argv, 3, "qx-make-journal-list SOURCE LIST TITLE", [&](std::ifstream& in) {
            const std::filesystem::path target = argv[2];
            std::filesystem::remove(target);
            qx::ListFile file(qx::kJournalListFileKind);
            file.SetPath(target);
            file.SetTitle(qx::Utf8ToStored(argv[3]));
            file.Create();
            qx::CFileException error;
            if (!file.OpenFile(qx::CFile::modeReadWrite | qx::CFile::shareExclusive, &error)) {
                std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
                return false;
            }
            int lineNumber = 0;
            for (std::string line; std::getline(in, line);) {
                ++lineNumber;
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (line.empty() || line[0] == '#')
                    continue;
                qx::ListEntry entry;
                qx::ParseJournalImportLine(entry, qx::Utf8ToStored(line));
                qx::ListEntry existing;
                if (entry.second.IsEmpty() || file.FindListEntry(entry.first, existing)) {
                    std::fprintf(stderr, "%s:%d: no abbreviation, or a title listed twice\n",
                                 argv[1], lineNumber);
                    return false;
                }
                file.AddListEntry(entry);
            }
            file.Close();
            return true;
        });
}
