// Resource ids of the program's document templates, in the order they are registered. A
// template's id names its settings and its recent-file list too.
#pragma once

namespace qx {

inline constexpr unsigned kDatabaseTemplateId = 129;
inline constexpr unsigned kImportFileTemplateId = 132;
inline constexpr unsigned kJournalListTemplateId = 133;
inline constexpr unsigned kTermListTemplateId = 134;
inline constexpr unsigned kWorkformTemplateId = 136;
inline constexpr unsigned kInternetSearchTemplateId = 137;
inline constexpr unsigned kPubMedSearchTemplateId = 138;

} // namespace qx
