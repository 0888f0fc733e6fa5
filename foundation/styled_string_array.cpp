/*
 * Holds styled strings in a growable array and moves it to and from an archive. SetAtGrow and Add
 * enlarge it through SetSize, and Serialize leaves each element's form to the styled string
 * functions.
 */
#include "foundation/styled_string_array.h"

#include <algorithm>

#include "foundation/array_sizing.h"

#include "foundation/styled_string_archive.h"

namespace qx {

QX_IMPLEMENT_SERIAL(CStyledStringArray, CObject, 0)

namespace {

// Bytes of the smallest archived styled string: empty text, full form, zero count.
constexpr uint64_t kMinStyledStringBytes = 4;

} // namespace

void CStyledStringArray::SetSize(int count, int growBy)
{
    SetArraySize(m_elements, count, growBy, m_growBy);
}

void CStyledStringArray::SetAtGrow(int index, const CStyledString& string)
{
    if (index < 0)
        return;
    // Setting index 5 in an array of 2 makes the size 6 and leaves elements 2 to 4 empty.
    if (index >= GetSize())
        SetSize(index + 1);
    (*this)[index] = string;
}

int CStyledStringArray::Add(const CStyledString& string)
{
    SetAtGrow(GetSize(), string);
    return GetSize() - 1;
}

void CStyledStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (GetSize() > kMaxArchivedCount)
            ar.ThrowException(CArchiveException::genericException);
        ar << static_cast<uint16_t>(GetSize());
        for (const CStyledString& element : m_elements)
            StoreStyledString(ar, element);
        return;
    }
    SetSize(0);
    uint16_t count;
    ar >> count;
    // A count of 1,000 needs at least 4,000 bytes left, tested before the vector is allocated.
    ar.RequireBytes(count * kMinStyledStringBytes);
    // Elements load into a local vector and are moved in only when all have succeeded.
    std::vector<CStyledString> loaded(count);
    for (CStyledString& element : loaded)
        LoadStyledString(ar, element);
    m_elements = std::move(loaded);
}

} // namespace qx
