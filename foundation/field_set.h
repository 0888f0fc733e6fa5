// FieldSet: a 48-bit set of field numbers; bit n stands for field n.
//
// Field n (0 <= n <= 47) is a member when bit (n & 7) of byte (n >> 3) is set. Record fields
// use bits 1 to 45; bits 0, 46 and 47 belong to no field and are set only by the all-bits set.
// Field numbers outside 0..47 are ignored by every operation (they are never members).
//
// Archive form: the 6 bytes in order, byte 0 first, with no count or tag.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/archive.h"

namespace qx {

class FieldSet {
public:
    static constexpr int kBytes = 6;
    static constexpr int kBits = 48;
    static constexpr int kAllBits = -1; // the constructor argument for every bit

    constexpr FieldSet() = default;
    // The set {field}; kAllBits gives all 48 bits; a number outside 0..47 gives the empty set.
    constexpr explicit FieldSet(int field)
    {
        if (field == kAllBits)
            m_bytes.fill(0xFF);
        else
            Set(field);
    }
    static constexpr FieldSet FromBytes(const std::array<uint8_t, kBytes>& bytes)
    {
        FieldSet set;
        set.m_bytes = bytes;
        return set;
    }

    constexpr void Clear() { m_bytes.fill(0); }
    // Number of set bits over all 48.
    int Count() const;
    constexpr bool Contains(int field) const
    {
        return InRange(field) && (m_bytes[static_cast<size_t>(field >> 3)] >> (field & 7)) & 1;
    }
    constexpr bool operator[](int field) const { return Contains(field); }
    constexpr void Set(int field, bool member = true)
    {
        if (!InRange(field))
            return;
        const auto bit = static_cast<uint8_t>(1u << (field & 7));
        auto& byte = m_bytes[static_cast<size_t>(field >> 3)];
        byte = static_cast<uint8_t>(member ? byte | bit : byte & ~bit);
    }
    bool IsEmpty() const { return Count() == 0; }

    FieldSet operator&(const FieldSet& other) const;
    FieldSet operator|(const FieldSet& other) const;
    FieldSet& operator|=(const FieldSet& other);
    // Toggles the other's fields.
    FieldSet operator^(const FieldSet& other) const;
    bool operator==(const FieldSet& other) const = default;

    const std::array<uint8_t, kBytes>& Bytes() const { return m_bytes; }
    void Serialize(CArchive& ar);

    // A multiple-selection list whose item i stands for field i + 1: the set of the selected
    // items, and the items to select for this set (fields 45 down to 1).
    static FieldSet FromListSelection(const std::vector<int>& selectedItems);
    std::vector<int> ToListSelection() const;
    // A combo box whose item i stands for field i + 1 (selection -1 = none = field 0).
    static uint8_t FieldNumberFromComboSelection(int selection);
    static int ComboSelectionFromFieldNumber(uint8_t field);

private:
    static constexpr bool InRange(int field) { return field >= 0 && field < kBits; }
    std::array<uint8_t, kBytes> m_bytes{};
};

// Predefined sets of the field families.
inline constexpr FieldSet AuthorFields =
    FieldSet::FromBytes({0x82, 0x00, 0x01, 0x40, 0x00, 0x00}); // 1 7 16 30
inline constexpr FieldSet JournalTitleFields =
    FieldSet::FromBytes({0x00, 0x04, 0x00, 0x00, 0x00, 0x00}); // 10
inline constexpr FieldSet TitleFields =
    FieldSet::FromBytes({0x10, 0x0A, 0x00, 0x00, 0x01, 0x00}); // 4 9 11 32
inline constexpr FieldSet DateFields =
    FieldSet::FromBytes({0x00, 0x10, 0x30, 0x00, 0x00, 0x00}); // 12 20 21
inline constexpr FieldSet KeywordFields =
    FieldSet::FromBytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x20}); // 45
inline constexpr FieldSet AllFields = FieldSet(FieldSet::kAllBits);
inline constexpr FieldSet NoFields = FieldSet();

} // namespace qx
