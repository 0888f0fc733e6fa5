// Insert Term (F8) of a database's search view: the dialog on the database's terms, remembered
// under "Database Search" / "Default Term List", each chosen term handed to `insert` as its
// stored text.
#pragma once

#include <functional>
#include <string>

class wxWindow;

namespace qx {

class DBDocument;

inline constexpr const char* kSearchInsertTermSection = "Database Search";
inline constexpr const char* kSearchInsertTermKey = "Default Term List";

void RunSearchInsertTerm(wxWindow* parent, DBDocument& doc,
                         const std::function<void(const std::string& term)>& insert);

// Insert Term of the internet search windows' rows: remembered under "Internet Search" /
// "Default Term List"; the default source is the window's result database.
inline constexpr const char* kInternetInsertTermSection = "Internet Search";
void RunInternetSearchInsertTerm(wxWindow* parent, DBDocument& doc,
                                 const std::function<void(const std::string& term)>& insert);

// Insert Term of Global Find/Replace: remembered under "Edit Marked Records" / "Default Term
// List", the four term indexes and the lists only (no workforms or groups).
inline constexpr const char* kFindReplaceInsertTermSection = "Edit Marked Records";
void RunFindReplaceInsertTerm(wxWindow& parent, DBDocument& doc,
                              const std::function<void(const std::string& term)>& insert);

} // namespace qx
