// VKFieldMap: how the sibling product's reference types and fields map onto this system's
// workforms and fields. One row per sibling reference type 0..35: the target reference type
// (a workform id, or 0xFFFF for "<Default>") and, per sibling field index 0..33, the target
// field number, or -1 / -99 for none (the two mean the same).
#pragma once

#include <array>
#include <cstdint>

namespace qx {

class VKFieldMap {
public:
    static constexpr int kTypeCount = 36;
    static constexpr int kFieldCount = 34;
    // The row whose fields every other row falls back to; also the row of the sibling's
    // default format.
    static constexpr int kGenericType = 33;
    static constexpr int kNoField = -1;
    static constexpr int kNoFieldToo = -99;

    // The constant table.
    VKFieldMap();

    // The row's target type for 0 <= type <= 35, else -1.
    int MapType(int type) const;
    // -1 for an index outside 0..33; 0 for a type outside 0..35; else the row's entry.
    int MapField(int type, int index) const;

    static bool IsNoField(int field) { return field == kNoField || field == kNoFieldToo; }

private:
    struct Row {
        std::uint16_t targetType = 0;
        std::array<std::int16_t, kFieldCount> fields{};
    };
    std::array<Row, kTypeCount> m_rows;
};

} // namespace qx
