// CFileDocManager: the program's document manager. Opens by path (quotes stripped, made
// absolute), reuses documents that are open without a window (giving them a frame), records the
// open files as "Restored Files" when all documents close, and starts file dialogs in the
// folder remembered for each document kind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/docview/doc_manager.h"

namespace qx {

class CFileDocManager : public CDocManager {
public:
    // The recent-file list written at close-all.
    static constexpr const char* kRestoredFilesSection = "Restored Files";
    static constexpr const char* kRestoredFilesEntry = "file%d"; // file1 .. file10
    static constexpr int kRestoredFilesCount = 10;

    CDocument* OpenDocumentFile(const std::filesystem::path& path) override;
    // Writes "Restored Files" (unless told not to), then closes every document.
    void CloseAllDocuments(bool endSession) override;
    // Whether close-all records the open files. A program started hidden for automation
    // clients records nothing: none of its documents were opened by the user.
    void SetRecordRestoredFiles(bool on) { m_recordRestoredFiles = on; }
    // Starts in the template's folder, appends the template's extension when the chosen name
    // lacks it (letter case ignored), and remembers the folder.
    bool DoPromptFileName(std::filesystem::path& name, unsigned titleId, bool open,
                          CDocTemplate* tmpl) override;

    // The paths that close-all records, in the order of the frames' places among the main
    // window's tabs (CFrame::GetWindowOrder; documents without a place after them in the order
    // they were opened): every document with a path and a view whose template has a file-new
    // name; at most kRestoredFilesCount, no duplicates. Reopened in this order, the tabs
    // come back as they stood.
    std::vector<std::filesystem::path> RestoredFiles() const;
    // What the last close-all recorded, in order (for "Reload Last File" at start-up).
    static std::vector<std::filesystem::path> ReadRestoredFiles();

protected:
    // A document open without a window gets a frame (null when that fails).
    CDocument* ShowOpenDocument(CDocTemplate& tmpl, CDocument* open) override;
    // Names the file and why it did not open (DiagnoseOpenFailure).
    void ReportUnrecognisedFile(const std::filesystem::path& path) override;
    // Stores the list in the profile, replacing what the section held.
    virtual void WriteRestoredFiles(const std::vector<std::filesystem::path>& paths);
    // The folder file dialogs of `tmpl` start in, and its update after a dialog; the
    // application keeps them in its settings. The defaults keep nothing.
    virtual std::filesystem::path GetInitialDirectory(CDocTemplate* tmpl);
    virtual void SetInitialDirectory(CDocTemplate* tmpl, const std::filesystem::path& folder);

private:
    bool m_recordRestoredFiles = true;
};

// The text of an open request as typed or passed on a command line: a leading double quote is
// dropped and the text is cut at the last one.
std::string StripPathQuotes(const std::string& text);

} // namespace qx
