// CFileBasedDocument: the base of every document that lives in a file of its own (databases,
// lists, workforms, output styles, remote searches); CQDocument: the base of databases and
// lists, whose new documents start by creating their file; DocumentRef: a counted hold.
//
// Contract for derived documents:
//   - GetStorageFile answers the CQFile (or subclass) that holds the data; it stays open while
//     the document is open: read-write with an exclusive lock, or read-only with a shared lock
//     (a second writer then gets a sharing violation).
//   - GetFileKind / GetFileVersion / GetHeaderWord1 / GetHeaderWord2 give the common file header
//     (file_header.h): words 0, 0 for paged files, 0xFFFF, 0xFFFF for stream files.
//   - Serialize: call CFileBasedDocument::Serialize first (the header), then archive the
//     document's own data. While loading, GetStoredFileVersion is the version read; the archive's
//     m_pDocument is the document.
//   - Stream documents (StoresWholeFile) are saved whole into a temporary file in the same folder
//     that then replaces the target; paged documents write their header in place and keep their
//     pages through their file object.
//   - Reference counts: a document opened with windows starts at 0 and closes with its last
//     window unless someone holds it (AddRef / DocumentRef); it then lives on without windows
//     until the last Release. A document opened without a window (kOpenNoWindow) is closed by
//     the Release that takes its count to 0. Operations report their failures (through
//     GetDocViewHost) and answer false; they never throw.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/tasks/notification.h"
#include "platform/docview/document.h"
#include "resources/command_ids.h"

namespace qx {

class CArchive;
class CQFile;
class CFileException;

// Open flags of OpenFile and of CFileDocTemplate::OpenDocumentFileEx.
inline constexpr unsigned kOpenNoWindow = 0x01; // no frame, no recent-file entry (template)
// A new, empty file when no file of the document is there (never replacing one that is).
inline constexpr unsigned kOpenCreateIfMissing = 0x02;
inline constexpr unsigned kOpenRefuseReadOnly = 0x04; // refuse a document open read-only (template)
inline constexpr unsigned kOpenReadOnly = 0x08;
inline constexpr unsigned kOpenReplace = 0x10;  // a new file, replacing one that exists
inline constexpr unsigned kOpenNoRecent = 0x20; // no recent-file entry (template)

// Hints broadcast by the base.
inline constexpr uint32_t kHintPropertiesChanged = 0x8100;
inline constexpr uint32_t kHintModifiedChanged = 0x8101;

class CFileBasedDocument : public CDocument, public NotificationSource {
    QX_DECLARE_DYNAMIC(CFileBasedDocument)
public:
    CFileBasedDocument();
    ~CFileBasedDocument() override;

    virtual CQFile& GetStorageFile() = 0;
    virtual uint16_t GetFileKind() const = 0;
    // The current version, written into the header; the highest version that loads.
    virtual uint16_t GetFileVersion() const = 0;
    virtual uint16_t GetHeaderWord1() const = 0;
    virtual uint16_t GetHeaderWord2() const = 0;
    // The header's title and comment, kept by the file object.
    const std::string& GetTitleString();
    void SetTitleString(const std::string& title);
    const std::string& GetCommentString();
    void SetCommentString(const std::string& comment);

    // Kind and version read from the file or last written to it (0 before either).
    uint16_t GetStoredFileKind() const { return m_storedKind; }
    uint16_t GetStoredFileVersion() const { return m_storedVersion; }
    void SetStoredFileVersion(uint16_t version) { m_storedVersion = version; }

    void AddRef();
    // Count - 1; at 0, a document without views (and with auto-delete) closes. Answers the count.
    int Release();
    int GetRefCount() const { return m_refCount; }

    // The file is open and not writable.
    virtual bool IsReadOnly();
    // Whether saves replace the whole file (stream documents: header words 0xFFFF).
    virtual bool StoresWholeFile() const;

    // UpdateAllViews, then Notify of the notification source, with the same arguments.
    virtual void BroadcastUpdate(CView* sender, uint32_t hint, CObject* object);
    // UpdateData (save) of every view; false at the first view that refuses.
    virtual bool UpdateAllViewsData(bool save);
    // Opens the file at `path` with the open flags (create, replace, read-only) and loads it.
    virtual bool OpenFile(const std::filesystem::path& path, unsigned flags);
    // Opens the storage file with the CFile flags (the step of OpenFile that a document whose
    // file asks questions as it opens replaces); false with *error when it cannot be opened.
    virtual bool OpenStorageFile(unsigned fileFlags, CFileException* error);
    // The File Properties sheet; `changed` tells whether the comment changed. False on Cancel.
    virtual bool RunPropertiesSheet(bool& changed);
    virtual void OnFileProperties();
    virtual void OnFileRename();

    // The common header (see the contract above).
    void Serialize(CArchive& ar) override;

    void SetTitle(const std::string& title) override;
    void SetModifiedFlag(bool modified = true) override;
    bool OnNewDocument() override;
    // OpenFile, read-only when the "Open Files Read-Only" setting is on.
    bool OnOpenDocument(const std::filesystem::path& path) override;
    bool OnSaveDocument(const std::filesystem::path& path) override;
    void OnCloseDocument() override;
    // Closes the document without writing anything more to its file, which was found damaged
    // or failed a write: another write could spread the damage. Unsaved changes are lost (a
    // database's journal puts its last completed save back at the next open). A document
    // someone holds loses its windows and its file at once and goes at the last Release.
    void CloseWithoutWriting();
    bool SaveModified() override;
    bool DoFileSave() override;

private:
    void SaveWholeFile(const std::filesystem::path& path);
    bool SaveInPlace(const std::filesystem::path& path);
    bool ReopenStorage(const std::filesystem::path& path);

    int m_refCount = 0;
    bool m_closeWithoutWriting = false;
    uint16_t m_storedKind = 0;
    uint16_t m_storedVersion = 0;
};

// Databases and lists: a new document asks for its file name, runs the properties sheet and
// creates the file at once; Save is never offered.
class CQDocument : public CFileBasedDocument {
    QX_DECLARE_DYNAMIC(CQDocument)
public:
    CQDocument();
    bool OnNewDocument() override;
};

// Holds one reference to a document: AddRef when filled, Release when emptied or destroyed.
// Hold documents this way across calls that pump events (progress windows).
class DocumentRef {
public:
    DocumentRef() = default;
    explicit DocumentRef(CFileBasedDocument* doc);
    DocumentRef(const DocumentRef& other);
    DocumentRef(DocumentRef&& other) noexcept;
    DocumentRef& operator=(DocumentRef other) noexcept;
    ~DocumentRef();

    CFileBasedDocument* Get() const { return m_doc; }
    CFileBasedDocument* operator->() const { return m_doc; }
    explicit operator bool() const { return m_doc != nullptr; }
    // Releases the held document (which may close it).
    void Reset();

private:
    CFileBasedDocument* m_doc = nullptr;
};

} // namespace qx
