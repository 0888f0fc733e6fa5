// Document templates: one per document kind; they make the kind's documents, frames and views,
// keep the list of its open documents and say how well a file suits the kind.
//
// Templates are of the multiple-document sort: any number of documents at once, each in frames
// of its own. Document strings follow the framework's layout, one text with the parts separated
// by "\n": window title, document name (base of untitled titles), file-new name (empty: the kind
// is not offered by File New nor recorded at exit), filter name, filter extension (".qdt"),
// registry file type id, registry file type name.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/docview/cmd_target.h"

namespace qx {

struct CRuntimeClass;
class CDocManager;
class CDocument;
class CFrame;
class CView;

class CDocTemplate : public CCmdTarget {
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    // How well a file suits the template (the framework's scale).
    enum Confidence {
        noAttempt = 0,
        maybeAttemptForeign = 1,
        maybeAttemptNative = 2,
        yesAttemptForeign = 3,
        yesAttemptNative = 4,
        yesAlreadyOpen = 5
    };

    using DocumentFactory = std::function<CDocument*()>;
    using ViewFactory = std::function<CView*(CFrame& frame, CDocument& doc)>;

    // `newDocument` makes an empty document on the heap (may answer null: out of resources);
    // `frameClass` names the frame kind for the frame factory (empty: the plain child frame);
    // `newView` makes the view inside a new frame (null: frames without a view).
    CDocTemplate(unsigned resourceId, std::string docStrings, DocumentFactory newDocument,
                 std::string frameClass = {}, ViewFactory newView = {});
    ~CDocTemplate() override;

    // A document factory from a run-time class that can be created by name (QX_DECLARE_SERIAL):
    // the object it creates, when it is a document.
    static DocumentFactory FactoryOf(const CRuntimeClass* documentClass);
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    unsigned GetResourceId() const { return m_nIDResource; }
    // Part `index` of the document strings; empty when missing.
    std::string GetDocString(DocStringIndex index) const;
    const std::string& GetFrameClass() const { return m_frameClass; }
    CDocManager* GetDocManager() const { return m_pDocManager; }

    // Open documents of this template, in the order they were added.
    const std::vector<CDocument*>& GetDocuments() const { return m_docList; }
    void AddDocument(CDocument* doc);
    void RemoveDocument(CDocument* doc);

    // yesAlreadyOpen with the document when a document of this template has that file;
    // yesAttemptNative when the extension is the filter extension (letter case ignored);
    // else yesAttemptForeign.
    virtual Confidence MatchDocType(const std::filesystem::path& path, CDocument*& match);

    // A new empty document of the kind, added to the template; null when the factory gives none.
    virtual CDocument* CreateNewDocument();
    // A frame for `doc` through the installed frame factory; null when none can be made.
    virtual CFrame* CreateNewFrame(CDocument& doc);
    virtual CView* CreateView(CFrame& frame, CDocument& doc);
    virtual void InitialUpdateFrame(CFrame& frame, CDocument* doc, bool visible = true);

    // The framework's open: a path opens that file (OnOpenDocument), none makes an untitled
    // document (OnNewDocument); a frame is made and shown. Null after a reported failure.
    virtual CDocument* OpenDocumentFile(const std::filesystem::path* path, bool makeVisible = true);
    // "<document name><n>" with the untitled counter + 1, or "Untitled" without a name.
    virtual void SetDefaultTitle(CDocument& doc);

    // Asks every document to save if modified; false when one is cancelled.
    bool SaveAllModified();
    // Closes every document (OnCloseDocument).
    void CloseAllDocuments(bool endSession);

protected:
    unsigned m_nUntitledCount = 0;

private:
    friend class CDocManager;
    unsigned m_nIDResource;
    std::string m_docStrings;
    DocumentFactory m_newDocument;
    std::string m_frameClass;
    ViewFactory m_newView;
    CDocManager* m_pDocManager = nullptr;
    std::vector<CDocument*> m_docList;
};

} // namespace qx
