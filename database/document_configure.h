// DocumentConfigure: Configure Duplicates and Configure Sorts of a database document. It
// registers the two commands, gives the values their dialogs start from and applies what the
// dialogs give back: a database's duplicate options, custom sort, stop lists and sort language,
// with the index rebuilds they need. A rebuild that fails puts the previous settings back with
// an index that matches them.
#pragma once

namespace qx {

class DocumentSession;
class DocumentSorts;
struct DuplicateSettings;
struct SortSettings;

class DocumentConfigure {
public:
    DocumentConfigure(DocumentSession& session, DocumentSorts& sorts)
        : m_session(session), m_sorts(sorts)
    {
    }
    DocumentConfigure(const DocumentConfigure&) = delete;
    DocumentConfigure& operator=(const DocumentConfigure&) = delete;

    // Registers ID_CONFIGURE_DUPLICATES and ID_CONFIGURE_SORTS with the session.
    void RegisterCommands();

    // The values the dialogs start from.
    DuplicateSettings GetDuplicateSettings();
    SortSettings GetSortSettings();
    // Writes the two check boxes' settings; when the options differ from the database's, stores
    // them and rebuilds the duplicate index (caption IDS_UPDATING_DUPLICATES; no fields: the index
    // and the duplicates set are emptied), then kHintDuplicatesChanged. A rebuild that fails or is
    // stopped puts the previous options back with an index rebuilt for them, and tells the user
    // (IDS_DUPLICATES_RESTORED): false.
    bool ApplyDuplicateSettings(const DuplicateSettings& values);
    // Applies a custom sort, stop lists and sort language as Configure Sorts does: a changed
    // custom sort whose index is not maintained is stored at once; anything more asks
    // IDS_UPDATE_AVAILABLE_SORTS (Cancel keeps only that); a custom sort alone rebuilds its index;
    // a stop list or the language rebuilds the key file (caption IDS_UPDATING_DATABASE). When that
    // rebuild fails or is stopped the previous key file, custom sort, stop lists and language come
    // back together (message IDS_SORT_SETTINGS_RESTORED). A current sort order whose index is no
    // longer maintained becomes 0; kHintSortIndexesChanged to the document and its open records.
    // False when a rebuild failed.
    bool ApplySortSettings(const SortSettings& values);

private:
    void OnConfigureDuplicates();
    void OnConfigureSorts();
    // The duplicate index rebuilt for the options in force; false when stopped.
    bool RebuildDuplicates();

    DocumentSession& m_session;
    DocumentSorts& m_sorts;
};

} // namespace qx
