// What the document/view layer asks of the application: messages, the wait cursor, the
// recent-file list, the file dialog and the frames.
//
// The program installs a host that shows dialogs and a frame factory that makes wx windows;
// tests install a recording host and the headless factory. With none installed, the layer
// uses a silent host (no dialogs, prompts answered "No"/cancel) and makes no frames.
#pragma once

#include <exception>
#include <filesystem>
#include <string>

#include "platform/framework_messages.h"

namespace qx {

class CDocTemplate;
class CDocument;
class CFrame;

// Answers of the Yes/No/Cancel question, as the framework numbers them.
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
inline constexpr int kIdCancel = 2;

class DocViewHost {
public:
    virtual ~DocViewHost() = default;

    // Shows message `messageId` of the string table (error icon) with %1 and %2 replaced.
    virtual void ShowMessage(unsigned messageId, const std::string& arg1 = {},
                             const std::string& arg2 = {}) = 0;
    // Reports a failed open or save of `path`: `error` (may be null) chooses the message
    // by its kind and cause; `defaultId` is used for anything else. Silent for the user
    // exception, which was reported already.
    virtual void ReportSaveLoadException(const std::filesystem::path& path, std::exception* error,
                                         bool saving, unsigned defaultId) = 0;
    // "Save changes to %1?" Answers kIdYes, kIdNo or kIdCancel.
    virtual int AskSaveChanges(const std::string& name) = 0;

    // What only a windowed host has; the defaults keep no list, show no dialog (cancel), no
    // cursor and no window.
    virtual void AddToRecentFileList(const std::filesystem::path& /*path*/) {}
    // The file dialog. `name` holds the suggestion and receives the choice; false on cancel.
    virtual bool PromptFileName(std::filesystem::path& /*name*/, unsigned /*titleId*/,
                                bool /*open*/, CDocTemplate* /*tmpl*/)
    {
        return false;
    }
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // Brings the program's main window to the front.
    virtual void ActivateMainFrame() {}
};

// A frame with its views for `doc`, made from the template's frame class and view factory;
// nullptr when the window cannot be made. The frame is owned by its window system and goes
// away through CFrame::DestroyFrame.
class FrameFactory {
public:
    virtual ~FrameFactory() = default;
    virtual CFrame* CreateFrame(CDocTemplate& tmpl, CDocument& doc) = 0;
};

// The installed host, never null (a silent one when none was installed).
DocViewHost& GetDocViewHost();
void SetDocViewHost(DocViewHost* host);
// The installed factory, or null.
FrameFactory* GetFrameFactory();
void SetFrameFactory(FrameFactory* factory);

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor() { GetDocViewHost().BeginWaitCursor(); }
    ~CWaitCursor() { GetDocViewHost().EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// Comparisons of file names and extensions: ASCII letters compare without case.
bool EqualsNoCase(const std::string& a, const std::string& b);
bool EndsWithNoCase(const std::string& text, const std::string& tail);

// True when both name the same file: the same inode when both exist, else equal normal paths.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace qx
