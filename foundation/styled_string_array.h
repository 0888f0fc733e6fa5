// CStyledStringArray: a serialisable array of styled strings (run-time class, schema 0).
//
// Archive form: u16 element count, then each element as a styled string
// (styled_string_archive.h). Storing more than 65,535 elements is refused
// (CArchiveException genericException) before anything is written; a failed load leaves the
// array empty.
#pragma once

#include <vector>

#include "foundation/styled_string.h"
#include "platform/archive.h"

namespace qx {

class CStyledStringArray : public CObject {
    QX_DECLARE_SERIAL(CStyledStringArray)
public:
    CStyledStringArray() = default;

    int GetSize() const { return static_cast<int>(m_elements.size()); }
    CStyledString& operator[](int index) { return m_elements[static_cast<size_t>(index)]; }
    const CStyledString& operator[](int index) const
    {
        return m_elements[static_cast<size_t>(index)];
    }
    CStyledString& GetAt(int index) { return (*this)[index]; }
    const CStyledString& GetAt(int index) const { return (*this)[index]; }

    // New elements are empty; elements past a smaller size are dropped. growBy -1 keeps it.
    void SetSize(int count, int growBy = -1);
    void SetAtGrow(int index, const CStyledString& string);
    int Add(const CStyledString& string);
    void RemoveAll() { SetSize(0); }

    void Serialize(CArchive& ar) override;

private:
    std::vector<CStyledString> m_elements;
    int m_growBy = 0;
};

} // namespace qx
