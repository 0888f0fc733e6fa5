// qx-make-journal-list SOURCE LIST TITLE: makes a journal list file (.qjl) from a text source of
// "Journal title<TAB>abbreviation" lines (UTF-8; "#" starts a comment line; blank lines are
// skipped) through the program's own list file code. The build runs it for the journal lists
// the program ships. Exit status 0, or 1 with the message on standard error; a title listed
// twice is a mistake in the source.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "database/database_services.h"
#include "database/lists/list_file.h"
#include "database/lists/list_text.h"
#include "foundation/text/text_edge.h"

int main(int argc, char** argv)
{
    qx::InstallDatabaseHeadlessServices();
    if (argc != 4) {
        std::fprintf(stderr, "usage: qx-make-journal-list SOURCE LIST TITLE\n");
        return 1;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
            return 1;
        }
        const std::filesystem::path target = argv[2];
        std::filesystem::remove(target);
        qx::ListFile file(qx::kJournalListFileKind);
        file.SetPath(target);
        file.SetTitle(qx::Utf8ToStored(argv[3]));
        file.Create();
        qx::CFileException error;
        if (!file.OpenFile(qx::CFile::modeReadWrite | qx::CFile::shareExclusive, &error)) {
            std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
            return 1;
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
                std::fprintf(stderr, "%s:%d: no abbreviation, or a title listed twice\n", argv[1],
                             lineNumber);
                return 1;
            }
            file.AddListEntry(entry);
        }
        file.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
