// CFileDocTemplate: the template of a file-based document kind, which recognises its files by
// their common header (file kind and a readable version) whatever their extension, and opens
// them with the open flags of CFileBasedDocument.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/docview/doc_template.h"

namespace qx {

class CArchive;
class CFileBasedDocument;

class CFileDocTemplate : public CDocTemplate {
public:
    CFileDocTemplate(unsigned resourceId, std::string docStrings, DocumentFactory newDocument,
                     std::string frameClass, ViewFactory newView, uint16_t fileKind,
                     uint16_t highestVersion);

    uint16_t GetFileKind() const { return m_fileKind; }
    uint16_t GetHighestVersion() const { return m_highestVersion; }

    // An open document of the file: yesAlreadyOpen. Otherwise, for an existing non-empty file
    // that can be read: yesAttemptNative when its header is this kind's, else noAttempt (also
    // for a file too short for a header). A missing, empty or locked file keeps the answer by
    // extension.
    Confidence MatchDocType(const std::filesystem::path& path, CDocument*& match) override;
    // Reads the fixed header: true for the magic pair, this kind and a version up to the
    // highest. Throws CArchiveException(endOfFile) when the archive ends first.
    virtual bool IsOwnFileHeader(CArchive& ar);

    // Opens `path` (or, when null, a new untitled document) with the open flags. An already open
    // document is returned (and given a frame unless kOpenNoWindow), except that with
    // kOpenRefuseReadOnly a read-only one is refused with the access-denied report. Null after a
    // reported failure.
    virtual CDocument* OpenDocumentFileEx(const std::filesystem::path* path, unsigned flags);
    // Gives a document without a window its frame. On failure: the message, the document is
    // closed unless someone holds a reference to it, and false (the caller must not use the
    // document then unless it holds a reference).
    bool ShowDocument(CDocument* doc);
    // BroadcastUpdate of every document of the template, in order.
    void UpdateAllDocuments(CView* sender, uint32_t hint, CObject* object);

private:
    // A frame for `doc`, made while the document cannot close itself; null when none.
    CFrame* MakeFrame(CDocument& doc);

    uint16_t m_fileKind;
    uint16_t m_highestVersion;
};

} // namespace qx
