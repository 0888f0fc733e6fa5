// Opens arbitrary bytes as the data file of a database of any version through the header
// reader, then walks the record and group trees as the conversion's salvage does.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "database/database_header_reader.h"
#include "database/storage/btree_cursor.h"
#include "fuzz/fuzz_file.h"
#include "tests/database/chunked_objects_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qx;
    // One path serves all runs of the process; each run writes the file anew and removes it at the
    // end.
    static const std::string path = fuzz::FuzzFilePath("database_header", ".qdt");
    if (!fuzz::WriteFuzzFile(path, data, size))
        return 0;
    try {
        DatabaseHeaderReader reader;
        reader.SetPath(path);
        CFileException error;
        if (reader.OpenFile(CFile::modeRead | CFile::shareDenyWrite, &error)) {
            // The inner try lets a failed walk still reach Close. An exception in the record tree
            // also skips the group tree, while an empty record tree only moves on to it.
            try {
                for (ChunkedObjectTree* tree :
                     {static_cast<ChunkedObjectTree*>(&reader.GetRecordTree()),
                      static_cast<ChunkedObjectTree*>(&reader.GetGroupTree())}) {
                    BTreeCursor cursor(tree);
                    if (!cursor.MoveFirst())
                        continue;
                    // The loop advances the cursor only through SalvageObjectInto. The limit of
                    // 500 steps ends the walk even if damaged pages lead back to each other and
                    // Page never becomes 0.
                    for (int steps = 0; steps < 500 && cursor.Page() != 0; ++steps) {
                        test::Blob blob;
                        ChunkedObjectTree::Bytes key;
                        tree->SalvageObjectInto(blob, cursor, key);
                    }
                }
            } catch (const CException&) {
            }
            reader.Close();
        }
    } catch (const CException&) {
    }
    std::remove(path.c_str());
    return 0;
}
