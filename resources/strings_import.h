// Ids of the import's messages (strings_import.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_IMPORT_SUCCEEDED = 4124;
inline constexpr unsigned IDS_IMPORT_FOUND_NOTHING = 4125;
inline constexpr unsigned IDS_IMPORTING_RECORDS = 5200;
inline constexpr unsigned IDS_IMPORT_ID_TOO_LONG = 5940;
inline constexpr unsigned IDS_IMPORT_FIELD_TOO_LONG = 5941;
inline constexpr unsigned IDS_IMPORT_NO_DATABASE = 5942;
inline constexpr unsigned IDS_NO_WORKFORM_AT = 5943;
inline constexpr unsigned IDS_NO_SUCH_FIELD = 5944;
inline constexpr unsigned IDS_NO_AUTOMATION_OBJECT = 5945;

} // namespace qx
