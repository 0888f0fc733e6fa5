// The fields whose text sort and duplicate keys read by their own rules.
#pragma once

namespace qx {

inline bool IsAuthorKeyField(int field)
{
    return field == 1 || field == 7 || field == 16 || field == 30;
}
inline bool IsDateKeyField(int field)
{
    return field == 12 || field == 20 || field == 21;
}
inline constexpr int kCallNumberKeyField = 44;

} // namespace qx
