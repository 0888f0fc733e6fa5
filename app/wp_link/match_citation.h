// CKivMatchCitation: the automation object "Quillex5.MatchCitation" through which a word
// processor finds the records a typed citation names, gets the citation text to keep in the
// document, reads the marked records of the active database window and shows a record.
// It holds no state between calls. Main thread only.
//
// Errors: a lookup or options text the grammar rejects raises the parser's error (its
// message); a record number missing from its database raises AutomationMessageError with
// message IDS_CITATION_NOT_IN_DATABASE; a database that cannot be opened raises CUserException (the
// opener has shown why); a damaged image raises the archive's exception. No call keeps a document
// reference.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/transfer/object_variant.h"

namespace qx {

class CitationServices;
class DBDocument;
class DBRecord;
class CitationReference;

// A lookup that finds more records than this in one database gives up.
inline constexpr int32_t kMaxMatchedRecords = 500;

class CKivMatchCitation {
public:
    explicit CKivMatchCitation(CitationServices& services) : m_services(services) {}

    bool Initialize() { return true; }
    // The MatchedRecordArray of the records the lookup text (UTF-8, as typed) names: in the
    // database of the path, or in every open database when the path is empty. A database with
    // more than 500 matches sets the array's flag and ends the search; its matches and later
    // databases are left out.
    VariantBlob FindMatchingRecords(const std::string& citationText,
                                    const std::string& databasePath);
    // The citation text (citation_text.h) of the referenced record with the options of the
    // text, as a styled-string image.
    VariantBlob GetUnformattedCitation(int16_t numberForm, const VariantBlob& reference,
                                       const std::string& options);
    // The CitationReferenceArray of the active database window's marked records (empty when
    // the active window is no database window).
    VariantBlob GetMarkedRecords();
    // An RTF document of the referenced record: its ID and its fields, labelled.
    VariantBlob GetRecordPreview(const VariantBlob& reference);

private:
    CitationServices& m_services;
};

// The document of the reference's path and the reference; CUserException when the document
// cannot be had, message IDS_CITATION_NOT_IN_DATABASE when the record is not in it.
DBDocument& OpenReferencedDatabase(CitationServices& services, const CitationReference& reference);

} // namespace qx
