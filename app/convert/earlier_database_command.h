// The program's side of the conversion of an earlier-version block database (".DAT"): the open
// routing and Convert File hand it every file with a ".dat" or no extension. The conversion
// itself is ConvertEarlierDatabase (exchange/convert/earlier_database_conversion.h); its file
// dialog, journal-title dialog and window are those of Rebuild Database (ProgramRebuildSteps).
#pragma once

#include <filesystem>
#include <optional>

namespace qx {

class CDocument;
class CQuillexApp;
struct ConversionContext;

// Nothing when the file is not a block database. Otherwise the new database's document, or
// null when the user declined or the conversion failed (failures were reported, also a file
// of such a name that cannot be opened).
std::optional<CDocument*> ConvertEarlierDatabaseFile(CQuillexApp& app,
                                                     const std::filesystem::path& path);

// The dispatch's entry (conversion_entries.h): the file is known to be a block database.
CDocument* ConvertEarlierDatabaseEntry(ConversionContext& context,
                                       const std::filesystem::path& path);

} // namespace qx
