// Opens arbitrary bytes as a paged file holding one B-tree, then walks, checks and changes the
// tree. The first input byte chooses compressed pages (bit 0); the rest is the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_file.h"
#include "tests/database/btree_check.h"
#include "tests/database/btree_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qx;
    if (size < 1)
        return 0;
    static const std::string path = fuzz::FuzzFilePath("paged_file", ".qdx");
    // The file leaves out the choice byte, so a one-byte input gives an empty file.
    if (!fuzz::WriteFuzzFile(path, data + 1, size - 1))
        return 0;
    const bool compressed = (data[0] & 1) != 0;
    try {
        test::TreeFile file;
        if (!file.Open(path, compressed))
            return 0;
        file.SetPageLimit(32);
        try {
            CheckBTree(file.tree);
            BTreeCursor cursor(&file.tree);
            // A Seek that does not find the empty key may still leave the cursor on a page, and
            // the walk starts there; page 0 leaves nothing to walk.
            if (file.tree.Seek(cursor, test::TextTree::Key("", 0)) || cursor.Page() != 0)
                for (int steps = 0; steps < 5000 && file.tree.Advance(cursor); ++steps) {
                }
            // 7919 is 419 modulo 500, so the 40 keys are distinct and arrive out of order: k0,
            // k419, k338. Values run up to 299 bytes.
            for (int n = 0; n < 40; ++n)
                file.tree.InsertOrReplace(test::TextTree::Item("k" + std::to_string(n * 7919 % 500),
                                                               0, std::string(n * 13 % 300, 'v')));
            // Of these keys only k0, k151, k341 and k461 were inserted above; the rest are absent
            // unless the input held them.
            for (int n = 0; n < 40; ++n)
                file.tree.Remove(test::TextTree::Key("k" + std::to_string(n * 31 % 500), 0));
            CheckBTree(file.tree);
            file.Close();
        } catch (const CException&) {
            file.Abort();
        }
    } catch (const CException&) {
    }
    std::remove(path.c_str());
    return 0;
}
