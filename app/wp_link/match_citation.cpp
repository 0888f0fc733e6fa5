/*
 * Answers a word processor's questions about records: which ones a typed citation names, what text
 * to store for one, which are marked, and how one looks. Calls that take a reference decode it,
 * open its database, check the record number and read the record while the document is held.
 * Results are packed into variants before the hold ends, so the caller never depends on an open
 * document.
 */
#include "app/wp_link/match_citation.h"

#include "app/search/citation_lookup.h"
#include "app/wp_link/citation_objects.h"
#include "app/wp_link/citation_options_parser.h"
#include "app/wp_link/citation_services.h"
#include "app/wp_link/citation_text.h"
#include "app/wp_link/record_preview.h"
#include "database/db_document.h"
#include "database/record.h"
#include "exchange/import/automation_errors.h"
#include "foundation/messages/messages.h"
#include "resources/strings_wp_link.h"

namespace qx {

// The returned document is not held by this function; a caller that goes on using it takes its own
// DocumentRef, as ReferencedRecord does.
DBDocument& OpenReferencedDatabase(CitationServices& services, const CitationReference& reference)
{
    DBDocument* doc = services.OpenDatabase(reference.databasePath);
    if (!doc)
        CUserException::Throw();
    if (!doc->ContainsRecord(reference.recordNumber))
        throw AutomationMessageError(
            LoadMessageText(IDS_CITATION_NOT_IN_DATABASE, {TextArg(reference.databasePath)}));
    return *doc;
}

namespace {

// Holds a reference to the document for the length of a call, so that no path leaves one.
struct HeldDocument {
    explicit HeldDocument(DBDocument& doc) : ref(&doc) {}
    DocumentRef ref;
};

// The record a reference names, read with its database held for as long as the record lives.
struct ReferencedRecord {
    ReferencedRecord(CitationServices& services, const VariantBlob& reference)
    {
        CitationReference cited;
        VariantToObject(reference, cited);
        DBDocument& doc = OpenReferencedDatabase(services, cited);
        held = DocumentRef(&doc);
        // The record is a member of this struct, not a heap object of its own, so it must not
        // delete itself.
        record.m_bAutoDelete = false;
        doc.ReadRecord(record, cited.recordNumber);
    }
    // Declared before the record because members are destroyed in reverse order: the record goes
    // first, then the hold on its database.
    DocumentRef held;
    DBRecord record;
};

} // namespace

VariantBlob CKivMatchCitation::FindMatchingRecords(const std::string& citationText,
                                                   const std::string& databasePath)
{
    std::vector<DBDocument*> databases;
    if (databasePath.empty()) {
        databases = m_services.OpenDatabases();
    } else {
        DBDocument* doc = m_services.OpenDatabase(databasePath);
        if (!doc)
            CUserException::Throw();
        databases.push_back(doc);
    }
    MatchedRecordArray result;
    for (DBDocument* doc : databases) {
        // Released at the end of each pass, also on the break below or when a lookup throws.
        HeldDocument held(*doc);
        RecordSet found;
        FindRecordsForCitationText(citationText, *doc, found);
        // Exactly 500 matches are still returned; 501 set the flag. If an earlier database gave 3
        // matches, those 3 stay in the result beside the flag.
        if (found.Count() > kMaxMatchedRecords) {
            result.overLimit = 1;
            break;
        }
        const std::string path = doc->GetPathName().string();
        DBRecord record;
        record.m_bAutoDelete = false;
        // Starting from -1 lets record number 0 be visited, and a negative answer ends the walk.
        // One record object is reread for each match, so its summary is made before the next read.
        for (int32_t n = found.NextMember(-1); n >= 0; n = found.NextMember(n)) {
            doc->ReadRecord(record, n);
            result.records.push_back(MakeMatchedRecord(record, n, path));
        }
    }
    return ObjectToVariant(result);
}

VariantBlob CKivMatchCitation::GetUnformattedCitation(int16_t numberForm,
                                                      const VariantBlob& reference,
                                                      const std::string& options)
{
    // The record is read before the options are parsed, so when both are bad the reference's error
    // is the one raised.
    ReferencedRecord cited(m_services, reference);
    CitationOptions parsed;
    CitationOptionsParser::Parse(options, parsed);
    return StyledStringToVariant(BuildCitationText(cited.record, numberForm != 0, parsed));
}

VariantBlob CKivMatchCitation::GetMarkedRecords()
{
    CitationReferenceArray result;
    if (DBDocument* doc = m_services.ActiveDatabaseWindowDocument()) {
        const RecordSet& marked = doc->GetMarkedRecords();
        const std::string path = doc->GetPathName().string();
        for (int32_t n = marked.NextMember(-1); n >= 0; n = marked.NextMember(n))
            result.references.emplace_back(n, path);
    }
    return ObjectToVariant(result);
}

VariantBlob CKivMatchCitation::GetRecordPreview(const VariantBlob& reference)
{
    ReferencedRecord cited(m_services, reference);
    // The settings are asked for on each call, so a change shows in the next preview. The measurer
    // stays null, which selects the default one.
    RecordPreviewOptions options;
    options.showEmptyFields = m_services.ShowEmptyFields();
    options.showFieldNumbers = m_services.ShowFieldNumbers();
    return WriteRecordPreview(cited.record, options);
}

} // namespace qx
