// The document manager: owns the templates and routes File New, File Open and opens by path
// to the template that suits best.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

namespace qx {

class CDocTemplate;
class CDocument;

class CDocManager {
public:
    CDocManager() = default;
    virtual ~CDocManager();
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    // Takes ownership; templates are asked in the order they were added.
    void AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetTemplates() const
    {
        return m_templateList;
    }

    // Opens the file at `path`: the template with the highest MatchDocType wins (the first on a
    // tie); an already open document is activated and returned. Null after a reported failure.
    virtual CDocument* OpenDocumentFile(const std::filesystem::path& path);
    // Closes every document of every template.
    virtual void CloseAllDocuments(bool endSession);
    bool SaveAllModified();
    // The file dialog for `tmpl` (may be null); false on cancel.
    virtual bool DoPromptFileName(std::filesystem::path& name, unsigned titleId, bool open,
                                  CDocTemplate* tmpl);

    // File New: a new untitled document of the first template offered for File New.
    void OnFileNew();
    // File Open: the file dialog, then OpenDocumentFile.
    void OnFileOpen();

    int GetOpenDocumentCount() const;
    // Every open document, template by template.
    std::vector<CDocument*> GetDocuments() const;

protected:
    // The template with the highest MatchDocType for `path` (the first on a tie; asking stops at
    // one that has the file open, which `open` receives); null when none answers above 0.
    CDocTemplate* FindBestTemplate(const std::filesystem::path& path, CDocument*& open);
    // Brings an already open document forward (its first frame, then the main window) and
    // answers it; null when that fails.
    virtual CDocument* ShowOpenDocument(CDocTemplate& tmpl, CDocument* open);
    // Tells the user that no template takes the file; the default shows the framework's
    // "%1 could not be opened." with the file's name.
    virtual void ReportUnrecognisedFile(const std::filesystem::path& path);

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templateList;
};

} // namespace qx
