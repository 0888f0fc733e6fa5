// Documents: the data of one open file (or of a new, untitled one) shown by any number of views.
//
// A document has a path, a title, a modified flag and a list of views; UpdateAllViews sends a
// hint to every view. Documents are made on the heap by their template and, while auto-delete
// is on (the default), delete themselves in OnCloseDocument: closing the last view's frame
// closes the document. After OnCloseDocument returns, the caller must not touch the document.
//
// Contract for derived documents:
//   - OnNewDocument / OnOpenDocument / OnSaveDocument answer false after reporting the failure
//     through GetDocViewHost(); they never throw.
//   - DeleteContents empties the data (called before loading and when closing).
//   - Commands: File Close (ID_FILE_CLOSE), Save (ID_FILE_SAVE) and Save As (ID_FILE_SAVE_AS) are
//   handled here; derived
//     classes add theirs with OnCommand in their constructors.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/docview/cmd_target.h"
#include "platform/docview/file_commands.h"

namespace qx {

class CDocTemplate;
class CFrame;
class CObject;
class CView;

class CDocument : public CCmdTarget {
    QX_DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    // Leaves its template's list. Views still attached lose their document.
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const std::string& GetTitle() const { return m_strTitle; }
    // Sets the title and the captions of the document's frames. Titles are display text
    // (UTF-8), as the frames and messages show them.
    virtual void SetTitle(const std::string& title);
    const std::filesystem::path& GetPathName() const { return m_strPathName; }
    // The absolute form of `path` becomes the path, its file name without extension the title;
    // with `addToMRU` the path goes to the recent-file list.
    virtual void SetPathName(const std::filesystem::path& path, bool addToMRU = true);
    // Forgets the path (the document becomes untitled).
    void ClearPathName() { m_strPathName.clear(); }

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool modified = true);

    // Views, in the order they were added.
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    void AddView(CView* view);
    void RemoveView(CView* view);
    // OnUpdate (sender, hint, object) of every view but the sender.
    void UpdateAllViews(CView* sender, uint32_t hint = 0, CObject* object = nullptr);

    // Operations the framework calls; see the contract above.
    virtual void DeleteContents() {}
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::filesystem::path& path);
    virtual bool OnSaveDocument(const std::filesystem::path& path);
    // Closes every frame of the document, empties it and, with auto-delete, deletes it.
    virtual void OnCloseDocument();
    // When modified, asks whether to save: Yes saves (false when the save fails), No goes on,
    // Cancel answers false.
    virtual bool SaveModified();
    // Whether `frame` may close: true when another frame shows the document, else SaveModified.
    virtual bool CanCloseFrame(CFrame* frame);
    virtual void PreCloseFrame(CFrame*) {}
    // Called after the view list changed: no views left with auto-delete on closes the document.
    virtual void OnChangedViewList();

    // Saves under `path`, or asks for a name when it is empty; with `replace` the document takes
    // the new name. False when cancelled or failed.
    virtual bool DoSave(const std::filesystem::path& path, bool replace = true);
    // Save: under the current path, or Save As when there is none or the file is not writable.
    virtual bool DoFileSave();

    // The document's own handlers, then its template's.
    bool OnCmdMsg(unsigned id, CCmdUI* update, bool probe = false) override;

    bool m_bAutoDelete = true;

protected:
    // Closes every frame that shows the document, keeping the document alive meanwhile.
    void CloseAllFrames();
    // The file dialog through the template's manager (or the host when there is none).
    bool PromptFileName(std::filesystem::path& name, unsigned titleId);

private:
    friend class CDocTemplate;
    void UpdateFrameTitles();

    std::string m_strTitle;
    std::filesystem::path m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    bool m_bModified = false;
};

} // namespace qx
