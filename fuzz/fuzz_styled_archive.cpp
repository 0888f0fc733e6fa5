// Archived styled strings, styled-string arrays and record sets from arbitrary bytes: loading
// either succeeds with a value that keeps its invariants and stores back to what reloads the
// same, or ends in an archive exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "database/record_set.h"
#include "foundation/styled_string_archive.h"
#include "foundation/styled_string_array.h"

namespace {

// Aborts instead of throwing, so a broken rule cannot end in the handler that accepts archive
// exceptions as a normal result.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckRuns(const qx::CStyledString& s)
{
    if (s.IsEmpty()) {
        Check(s.GetRuns().IsEmpty());
        return;
    }
    Check(s.GetRuns().TotalLength() == s.GetLength());
    // The total alone would pass lengths 7 and -2 for five bytes of text, so each run is also
    // checked by itself.
    for (const qx::FormatRun& run : s.GetRuns())
        Check(run.length >= 0 && run.pointSize <= 255);
}

// Stores value into memory, loads the bytes into a fresh T and compares the two with same. One
// serialize callback serves both directions, so it must follow the archive's mode.
template <typename T>
void RoundTrip(T& value, const std::function<void(qx::CArchive&, T&)>& serialize,
               const std::function<bool(const T&, const T&)>& same)
{
    qx::CMemFile file;
    {
        qx::CArchive ar(&file, qx::CArchive::store);
        serialize(ar, value);
        ar.Close();
    }
    // Storing leaves the position at the end of the file; without the rewind the load would find
    // no bytes.
    file.SeekToBegin();
    qx::CArchive ar(&file, qx::CArchive::load);
    T back;
    serialize(ar, back);
    Check(same(value, back));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    qx::CMemFile file(data + 1, size - 1);
    qx::CArchive ar(&file, qx::CArchive::load);
    try {
        // The first byte only picks the type: 5 gives 5 % 3 = 2, a record set. The bytes after it
        // are the archive, which is empty when size is 1.
        switch (data[0] % 3) {
        case 0: {
            qx::CStyledString s;
            qx::LoadStyledString(ar, s);
            CheckRuns(s);
            RoundTrip<qx::CStyledString>(
                s,
                [](qx::CArchive& a, qx::CStyledString& v) {
                    a.IsStoring() ? qx::StoreStyledString(a, v) : qx::LoadStyledString(a, v);
                },
                [](const qx::CStyledString& a, const qx::CStyledString& b) { return a == b; });
            break;
        }
        case 1: {
            qx::CStyledStringArray array;
            array.Serialize(ar);
            for (int i = 0; i < array.GetSize(); ++i)
                CheckRuns(array[i]);
            break;
        }
        default: {
            qx::RecordSet set;
            set.Serialize(ar);
            // Walking from -1 until NextMember returns -1 must meet as many members as Count()
            // reports.
            int32_t members = 0;
            for (int32_t n = set.NextMember(-1); n != -1; n = set.NextMember(n))
                ++members;
            Check(members == set.Count());
            CheckRuns(set.GetName());
            RoundTrip<qx::RecordSet>(
                set, [](qx::CArchive& a, qx::RecordSet& v) { v.Serialize(a); },
                [](const qx::RecordSet& a, const qx::RecordSet& b) { return a.IsEqual(b); });
            break;
        }
        }
    } catch (const qx::CArchiveException&) {
    }
    return 0;
}
