// DocumentRenumber: Renumber Database of a database document. It registers the command, keeps
// the database's renumbering values (start, increment, sort code) and gives every record
// start + increment x its position in a sort order, without two records ever sharing an ID.
#pragma once

namespace qx {

class DocumentSession;
class DocumentSorts;
struct RenumberSettings;

class DocumentRenumber {
public:
    DocumentRenumber(DocumentSession& session, DocumentSorts& sorts)
        : m_session(session), m_sorts(sorts)
    {
    }
    DocumentRenumber(const DocumentRenumber&) = delete;
    DocumentRenumber& operator=(const DocumentRenumber&) = delete;

    // Registers ID_RENUMBER_DATABASE with the session.
    void RegisterCommands();

    // The database's renumbering values (start, increment, sort code) and its record count.
    RenumberSettings GetRenumberSettings();
    // Stores the three values in the database (no check here).
    void SetRenumberSettings(const RenumberSettings& values);
    // Renumbers every record with the stored values: refused with a message when they fail
    // CheckNumbering for the record count; then the open records are validated, the order is
    // prepared (PrepareSortIndex) and every record gets start + increment x its position in
    // that order, under progress IDS_RENUMBERING_DATABASE. No two records ever share an ID, also
    // when Stop is pressed or a save fails part way (the records before keep their new IDs).
    // Then kHintRecordsChanged. True when every record was renumbered.
    bool RenumberDatabase();

private:
    void OnRenumberDatabase();

    DocumentSession& m_session;
    DocumentSorts& m_sorts;
};

} // namespace qx
