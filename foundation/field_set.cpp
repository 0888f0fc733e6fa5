/*
 * Works on the six bytes directly: set operations combine matching bytes, and counting adds up the
 * set bits of each. The selection helpers shift by one between list items, which start at 0, and
 * fields, which start at 1; in a combo box field 0 means no selection.
 */
#include "foundation/field_set.h"

#include <bit>

namespace qx {

namespace {

// Highest record field, the last item of a field list.
constexpr int kLastRecordField = 45;

} // namespace

int FieldSet::Count() const
{
    int count = 0;
    for (uint8_t byte : m_bytes)
        count += std::popcount(byte);
    return count;
}

FieldSet FieldSet::operator&(const FieldSet& other) const
{
    FieldSet result;
    for (int i = 0; i < kBytes; ++i)
        result.m_bytes[i] = m_bytes[i] & other.m_bytes[i];
    return result;
}

FieldSet FieldSet::operator|(const FieldSet& other) const
{
    FieldSet result = *this;
    return result |= other;
}

FieldSet& FieldSet::operator|=(const FieldSet& other)
{
    for (int i = 0; i < kBytes; ++i)
        m_bytes[i] |= other.m_bytes[i];
    return *this;
}

FieldSet FieldSet::operator^(const FieldSet& other) const
{
    FieldSet result;
    for (int i = 0; i < kBytes; ++i)
        result.m_bytes[i] = m_bytes[i] ^ other.m_bytes[i];
    return result;
}

void FieldSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar.Write(m_bytes.data(), kBytes);
    else
        ar.ReadExact(m_bytes.data(), kBytes);
}

FieldSet FieldSet::FromListSelection(const std::vector<int>& selectedItems)
{
    FieldSet set;
    for (int item : selectedItems)
        set.Set(item + 1); // items past the 48 bits are ignored
    return set;
}

std::vector<int> FieldSet::ToListSelection() const
{
    std::vector<int> items;
    // Runs from the highest field down, so the fields 1 and 45 give the items 44, 0. Bits 0, 46
    // and 47 yield no item, even in the all-bits set.
    for (int field = kLastRecordField; field >= 1; --field) {
        if (Contains(field))
            items.push_back(field - 1);
    }
    return items;
}

uint8_t FieldSet::FieldNumberFromComboSelection(int selection)
{
    // Selection 0 gives field 1 and 46 gives 47; 47 would be field 48, outside the set, so it
    // gives 0 just as -1 does.
    return selection < 0 || selection >= kBits - 1 ? 0 : static_cast<uint8_t>(selection + 1);
}

int FieldSet::ComboSelectionFromFieldNumber(uint8_t field)
{
    return static_cast<int>(field) - 1;
}

} // namespace qx
