// Frames: the window of one document with its views, made by the installed FrameFactory.
//
// The frame routes commands to its active view first (and so to the document and template),
// then to its own handlers. Destroying a frame detaches its views from the document at once,
// so the document sees the change even when the window system deletes windows later; when
// that removes the document's last view, an auto-delete document closes.
#pragma once

#include <string>
#include <vector>

#include "platform/docview/cmd_target.h"
#include "platform/docview/doc_host.h"

namespace qx {

class CDocTemplate;
class CDocument;
class CView;

class CFrame : public CCmdTarget {
public:
    CFrame() = default;
    ~CFrame() override;
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    // Makes the template's view (when it has a view factory) and attaches it to `doc` and to
    // this frame; false when the factory gave none.
    bool CreateViews(CDocTemplate& tmpl, CDocument& doc);
    // Attaches a view made elsewhere (a second pane, a splitter's view).
    void AttachView(CView* view, CDocument& doc);

    const std::vector<CView*>& GetViews() const { return m_views; }
    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view);
    // The active view's document, else the document of the first view.
    CDocument* GetActiveDocument() const;

    // First display: OnInitialUpdate of every view, the caption, then shown when `visible`.
    void InitialUpdateFrame(CDocument* doc, bool visible);
    // The user closes the frame: the document may refuse (SaveModified); closing the last frame
    // of an auto-delete document closes the document. False when refused.
    bool OnClose();
    // Detaches the views, then the window goes (DestroyWindow). Do not use the frame afterwards.
    void DestroyFrame();

    // Window-system operations.
    virtual void ActivateFrame() = 0;
    // A minimised frame (or one inside a minimised main window) and bringing it back.
    virtual bool IsFrameMinimized() const { return false; }
    virtual void RestoreFrame() {}
    virtual void ShowFrame(bool visible) = 0;
    virtual bool IsFrameVisible() const = 0;
    virtual void SetFrameTitle(const std::string& title) = 0;
    virtual std::string GetFrameTitle() const = 0;
    // Updates the caption from the document's title.
    virtual void OnUpdateFrameTitle();
    // The frame's place among the main window's tabs (0 the first), -1 when it has none.
    virtual int GetWindowOrder() const { return -1; }

    bool OnCmdMsg(unsigned id, CCmdUI* update, bool probe = false) override;

protected:
    // Removes the window; headless frames delete their views and themselves.
    virtual void DestroyWindow() = 0;
    // Views this frame owns and deletes (headless); wx views are deleted by their windows.
    virtual bool OwnsViews() const { return false; }

private:
    friend class CView;
    void DetachViews();
    void ForgetView(CView* view);

    std::vector<CView*> m_views;
    CView* m_pActiveView = nullptr;
};

// Frames without windows, for tests and for code that runs without a display.
class HeadlessFrame : public CFrame {
public:
    void ActivateFrame() override { ++m_activations; }
    bool IsFrameMinimized() const override { return m_minimized; }
    void RestoreFrame() override { m_minimized = false; }
    void ShowFrame(bool visible) override { m_visible = visible; }
    bool IsFrameVisible() const override { return m_visible; }
    void SetFrameTitle(const std::string& title) override { m_title = title; }
    std::string GetFrameTitle() const override { return m_title; }

    int m_activations = 0;
    bool m_minimized = false;

protected:
    void DestroyWindow() override;
    bool OwnsViews() const override { return true; }

private:
    ~HeadlessFrame() override = default;
    bool m_visible = false;
    std::string m_title;
};

class HeadlessFrameFactory : public FrameFactory {
public:
    CFrame* CreateFrame(CDocTemplate& tmpl, CDocument& doc) override;
    // Makes the next CreateFrame fail (a window that cannot be made).
    bool m_failNext = false;
    int m_created = 0;
};

} // namespace qx
