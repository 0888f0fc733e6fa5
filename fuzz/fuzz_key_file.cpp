// Opens arbitrary bytes as a key file holding one term tree (its header after the key file's,
// leaf-count index 0 attached), then looks objects up, walks, salvages and changes the tree and
// closes the file, which stores the five indexes again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_file.h"
#include "tests/database/chunked_objects_test_support.h"
#include "tests/database/term_key_file.h"

namespace {

using qx::test::TermKeyFile;

// Reads come before changes, so lookups and walks meet the pages as the input gave them. Each walk
// has a step limit because damaged pages could lead it round in circles. Exceptions are left to
// the caller.
void Exercise(TermKeyFile& file)
{
    using namespace qx;
    BTreeCursor cursor(&file.terms);
    for (uint32_t n : {0u, 1u, 7u, 100u})
        if (cursor.MoveToIndex(n)) {
            test::Blob blob;
            cursor.ReadObject(blob);
        }
    if (cursor.MoveFirst())
        for (int steps = 0; steps < 2000 && cursor.MoveNext(); ++steps) {
        }
    if (cursor.MoveLast())
        for (int steps = 0; steps < 50 && cursor.MovePrev(); ++steps) {
        }
    cursor.IndexOfText("term");
    // The loop has no move of its own: it relies on SalvageObjectInto to move the cursor on, and
    // page 0 marks the end.
    if (cursor.MoveFirst())
        for (int steps = 0; steps < 2000 && cursor.Page() != 0; ++steps) {
            test::Blob blob;
            ChunkedObjectTree::Bytes key;
            file.terms.SalvageObjectInto(blob, cursor, key);
        }
    test::Note note("x");
    file.OwnTree().ReadObject(note, kCachTag, 2);
    // The first 13 rounds give each of T0 to T12 once, then keys repeat, so objects are stored
    // again at another size: T0 gets 0 bytes at n = 0 and 481 at n = 13.
    for (int n = 0; n < 20; ++n) {
        test::Blob blob(static_cast<size_t>(n * 37 % 500), static_cast<uint8_t>(n));
        file.terms.StoreObject(blob, "T" + std::to_string(n * 7 % 13));
    }
    for (int n = 0; n < 10; ++n)
        file.terms.RemoveObject("T" + std::to_string(n));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qx;
    static const std::string path = fuzz::FuzzFilePath("key_file", ".qdx");
    if (!fuzz::WriteFuzzFile(path, data, size))
        return 0;
    try {
        TermKeyFile file;
        file.SetPath(path);
        CFileException error;
        if (file.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error)) {
            file.SetPageLimit(32);
            try {
                Exercise(file);
                // Close stands inside the inner try, so a failure while it stores also ends in
                // Abort.
                file.Close();
            } catch (const CException&) {
                file.Abort();
            }
        }
    } catch (const CException&) {
    }
    std::remove(path.c_str());
    return 0;
}
