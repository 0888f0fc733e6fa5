// CImportFileView: the Import File window's view: a bar with the file type (Delimited or
// Tagged), the import format (a delimited preset with Modify for the custom one, or the
// tagged configuration files found in their folders), the target database and Transfer, over
// an editable text of the file. Transfer runs RunDelimitedFileTransfer or
// RunTaggedFileTransfer with what the bar shows; edited text goes through a temporary copy.
// The bar's choices are remembered in the "Import File" settings; a file whose first lines
// show a tagged format (MEDLINE, RIS, ...) opens with that format chosen, one whose lines are
// delimited records as Delimited in the format they show (delimited_recognition.h). The
// character set the text is read in is the recognised one, which the bar names, or one the
// user chooses there: the text is shown in it and transferred in it. The window is an
// editor view with the bar above its control: the editor component's plain control, no
// language, in the "Default Font Name" and "Default Font Size" of those settings, which the
// main toolbar's font boxes change; its line breaks go back in the file's own form. The text
// prints and previews from the toolbar, File > Print Preview and the editor's context menu.
#pragma once

#include <filesystem>

#include "exchange/import_file/delimited_file_transfer.h"
#include "foundation/editor/edit_view_ui.h"
#include "foundation/file_kind_folders.h"

class wxButton;
class wxChoice;

namespace qx {

class CFileTitleComboBox;
class CFrame;
class CImportFileDoc;

class CImportFileView : public CKxEditView {
public:
    explicit CImportFileView(wxWindow* parent);

    // A view factory of the import file template.
    static CView* Create(CFrame& frame, CDocument& doc);

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;
    bool UpdateData(bool saveAndValidate) override;

    // The bar's choices, for the window's callers and tests.
    enum class FileType { Delimited = 0, Tagged = 1 };
    void SelectFileType(FileType type);
    FileType GetFileType() const;
    void SelectConfiguration(const std::filesystem::path& path);
    std::filesystem::path GetConfiguration() const;
    wxChoice* GetDelimitedFormatChoice() const { return m_delimitedFormat; }
    wxButton* GetModifyButton() const { return m_modify; }
    // "Modify": the sheet "Import Delimited Records" over the custom format; false for Cancel.
    bool ModifyDelimitedFormat();
    // The target database: the list holds the database folders' files, the open databases and
    // the recent database list (import_targets.h).
    void SelectDatabase(const std::filesystem::path& path);
    std::filesystem::path GetTargetPath() const;
    CFileTitleComboBox* GetDatabaseCombo() const { return m_database; }
    // "Character Set": the recognised set first, then every set (TextFileCharsets order).
    wxChoice* GetCharsetChoice() const { return m_charset; }
    // As choosing the item: the text is read again in it.
    void SelectCharset(int item);
    wxButton* GetTransferButton() const { return m_transfer; }
    // Runs the transfer as the button does; false when the bar's values were refused.
    bool Transfer();

protected:
    // The plain control: an import file has no language.
    CKxEditCtrl* CreateEditorControl() override;
    // The font boxes' face and size become "Default Font Name" and "Default Font Size".
    void OnEditorFontChosen(const std::string& face, int points) override;

private:
    CImportFileDoc* GetImportDocument() const;
    bool HasText();
    // Shows the format controls of the chosen file type.
    void ShowFormatControls();
    // The character set items for the document's recognised reading.
    void FillCharsets();
    bool TransferDelimited(const std::filesystem::path& database);
    bool TransferTagged(const std::filesystem::path& database);
    // The index of the database's item; -1 when not listed.
    int FindDatabase(const std::filesystem::path& path) const;
    // A file dialog in the folder of the combo's file (or the kind's preferred folder); the
    // chosen file is selected in the combo: true.
    bool Browse(CFileTitleComboBox* combo, FileKind kind, const char* title, const char* filter,
                long style);

    wxChoice* m_fileType;
    CFileTitleComboBox* m_configuration;
    wxButton* m_browseConfiguration;
    wxChoice* m_delimitedFormat;
    wxButton* m_modify;
    wxChoice* m_charset;
    CFileTitleComboBox* m_database;
    wxButton* m_transfer;
    DelimitedImportSettings m_delimited;
};

} // namespace qx
