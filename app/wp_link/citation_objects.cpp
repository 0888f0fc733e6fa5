#include "app/wp_link/citation_objects.h"

#include "foundation/styled_string_archive.h"
#include "platform/archive.h"

namespace qx {

void CitationReference::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << recordNumber << databasePath;
    else
        ar >> recordNumber >> databasePath;
}

void MatchedRecord::Serialize(CArchive& ar)
{
    reference.Serialize(ar);
    for (CStyledString* text : {&recordId, &author, &title, &date}) {
        if (ar.IsStoring())
            StoreStyledString(ar, *text);
        else
            LoadStyledString(ar, *text);
    }
}

namespace {

// The count, then each element; loading appends one element at a time, so a count larger than
// the image fails at the end of the bytes, not at an allocation.
template <typename T> void SerializeElements(CArchive& ar, std::vector<T>& elements)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(elements.size()));
        for (T& element : elements)
            element.Serialize(ar);
        return;
    }
    const uint32_t count = ar.ReadCount();
    elements.clear();
    for (uint32_t i = 0; i < count; ++i)
        elements.emplace_back().Serialize(ar);
}

} // namespace

void MatchedRecordArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << overLimit;
    else
        ar >> overLimit;
    SerializeElements(ar, records);
}

void CitationReferenceArray::Serialize(CArchive& ar)
{
    SerializeElements(ar, references);
}

} // namespace qx
