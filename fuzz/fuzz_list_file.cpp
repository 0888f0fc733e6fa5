// Opens arbitrary bytes as a term list and as a journal list (.qjl): reads entries by
// position, walks them, looks titles up, exports the list, adds and removes entries and closes
// the file. The same bytes are then imported as a list text file into a fresh list, translated
// from DOS or read in the character set they show.
#include <cstdint>
#include <cstdio>
#include <string>

#include "database/lists/list_file.h"
#include "database/lists/list_text.h"
#include "database/storage/btree_cursor.h"
#include "fuzz/fuzz_file.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"

namespace {

// Keeps both entries at every replace question, quietly.
class KeepPrompt : public qx::PromptService {
public:
    int Show(const std::string&, unsigned, unsigned) override { return qx::IDNO; }
};

void Exercise(qx::ListFile& file, const std::string& exportPath)
{
    using namespace qx;
    ListEntry entry;
    for (uint32_t n : {0u, 1u, 5u, 64u})
        file.ReadListEntryAt(entry, n);
    BTreeCursor cursor(&file.Entries());
    if (cursor.MoveFirst())
        for (int steps = 0; steps < 2000 && cursor.MoveNext(); ++steps) {
        }
    CStyledString out;
    for (const char* title : {"Nature", "The Journal of Physiology", "", "a"})
        file.LookupListEntry(title, out);
    ExportListText(file, exportPath, nullptr);
    for (int n = 0; n < 12; ++n)
        file.AddListEntry(ListEntry("Term " + std::to_string(n * 5 % 7), std::string(n * 41, 'n')));
    file.DeleteListEntry(ListEntry("Term 3", ""));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qx;
    static KeepPrompt keep;
    SetPromptService(&keep);
    static const std::string path = fuzz::FuzzFilePath("list_file", ".qjl");
    static const std::string text = fuzz::FuzzFilePath("list_file_text", ".txt");
    static const std::string fresh = fuzz::FuzzFilePath("list_file_fresh", ".qjl");
    for (const uint16_t kind : {kTermListFileKind, kJournalListFileKind}) {
        if (!fuzz::WriteFuzzFile(path, data, size))
            return 0;
        try {
            ListFile file(kind);
            file.SetPath(path);
            CFileException error;
            if (file.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error)) {
                try {
                    Exercise(file, text);
                    file.Close();
                } catch (const CException&) {
                    file.Abort();
                }
            }
        } catch (const CException&) {
        }
    }
    if (fuzz::WriteFuzzFile(text, data, size)) {
        try {
            ListFile file(kJournalListFileKind);
            file.SetPath(fresh);
            file.Create();
            CFileException error;
            if (file.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error)) {
                try {
                    // From DOS, or in the character set the text shows.
                    ImportListText(file, text, ParseJournalImportLine, size % 2 == 0, nullptr);
                    file.Close();
                } catch (const CException&) {
                    file.Abort();
                }
            }
        } catch (const CException&) {
        }
    }
    std::remove(path.c_str());
    std::remove(text.c_str());
    std::remove(fresh.c_str());
    return 0;
}
