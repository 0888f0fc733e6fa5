/*
 * Builds the dialog for one field-format command and runs it over a copy of a format set.
 * MakeSheet() picks the pages by the command's kind, and each page binds its controls to members
 * of the set by reference. The set must therefore outlive the sheet. RunFieldFormatSheet() sees to
 * this with a local copy, which it assigns back only on OK. Rows must be added to a page before
 * AddFormPage(), which loads the page's values into its controls.
 */
#include "output/style_editor/field_format_sheets_ui.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>

#include <filesystem>
#include <system_error>

#include "foundation/file_kind_folders.h"
#include "foundation/text/text_edge_ui.h"
#include "output/style_editor/form_page_ui.h"

namespace qx {

namespace {

constexpr int kSeparatorChars = 63;
constexpr int kLongTextChars = 255;
constexpr std::int32_t kBibliographyMaxCount = 32768;
constexpr std::int32_t kCitationMaxCount = 32000;

// The position of an item is the value stored, here and in the lists below: "Headline" is stored
// as 3. Reordering or inserting items would change the meaning of formats already saved.
const std::vector<const char*> kCaseItems = {"Unchanged", "Uppercase", "Lowercase", "Headline",
                                             "Sentence"};
const std::vector<const char*> kNameOrderItems = {"First Middle Last", "Last, First Middle",
                                                  "Last First Middle", "Last"};
const std::vector<const char*> kInitialsItems = {"First Middle", "First M.", "F. M. ",
                                                 "F.M.",         "F M",      "FM"};
const std::vector<const char*> kUpperCaseItems = {"N&one", "&Last Name Only", "En&tire Name"};

// The labels read on from row to row. With a threshold of 4 and a first count of 1 the page says:
// if 4 or more authors, list the first 1. The largest count is a parameter because bibliographies
// and citations have different limits: 32001 is accepted in a bibliography and refused in a
// citation.
void AddAbbreviation(FormPage& page, AuthorAbbreviation& abbreviation, std::int32_t maxCount)
{
    page.AddCheck("Abbreviated Author &List", abbreviation.abbreviate);
    page.AddNumber("I&f", abbreviation.threshold, 0, maxCount);
    page.AddNumber("or more authors, list the fi&rst:", abbreviation.listFirstCount, 0, maxCount);
    page.AddStyledText("A&bbreviate with:", abbreviation.text, kLongTextChars);
}

// The mode is stored as 0, 1 or 2 in the order of the buttons. The unlabelled text row below them
// belongs to the last choice, but it is loaded and saved whatever the mode.
void AddEmptyAuthor(FormPage& page, EmptyAuthorSubstitution& empty)
{
    page.AddRadio(
        "Anonymous works:", empty.mode,
        {"&No Substitution", "&Move Corresponding Title to Author Position", "&Print Text:"});
    page.AddStyledText("", empty.text, kLongTextChars);
}

// The bibliography form of the page adds the treatment of repeated authors to the two groups it
// shares with citations. Overload resolution on the type of the list picks between this function
// and the next one.
FormPage* MakeListPage(wxWindow* book, AuthorListPage& list)
{
    auto* page = new FormPage(book);
    AddAbbreviation(*page, list.abbreviation, kBibliographyMaxCount);
    AddEmptyAuthor(*page, list.emptyAuthor);
    page->AddRadio("Repeated authors:", list.repeatedAuthorMode,
                   {"Print the &Author List as Defined Above",
                    "Replace Repeated Authors &With:", "&Suppress the Author List"});
    page->AddStyledText("", list.repeatedAuthorText, kLongTextChars);
    return page;
}

FormPage* MakeListPage(wxWindow* book, CitationAuthorListPage& list)
{
    auto* page = new FormPage(book);
    AddAbbreviation(*page, list.abbreviation, kCitationMaxCount);
    AddEmptyAuthor(*page, list.emptyAuthor);
    return page;
}

// Works for both author formats, because only the list page differs between them and
// MakeListPage() is chosen by the type of authors.authorList. The other three pages need the same
// member names in both types.
template <class Sheet> void AddAuthorPages(FormSheetDialog& sheet, Sheet& authors)
{
    wxWindow* book = sheet.GetBookCtrl();
    sheet.AddFormPage(MakeListPage(book, authors.authorList), "Author List");

    auto* separators = new FormPage(book);
    separators->AddStyledText("Between &two authors:", authors.separators.twoAuthorSeparator,
                              kSeparatorChars);
    separators->AddStyledText("Between &several authors:", authors.separators.separator,
                              kSeparatorChars);
    separators->AddStyledText("Before the &last author:", authors.separators.lastSeparator,
                              kSeparatorChars);
    sheet.AddFormPage(separators, "Separators");

    auto* names = new FormPage(book);
    // This is a reference, not a copy: the controls write through it into the caller's format set.
    AuthorNamesPage& n = authors.names;
    names->AddHeading("First Author");
    names->AddChoice("Name &order:", n.firstNameOrder, kNameOrderItems);
    names->AddChoice("&Initials:", n.firstInitials, kInitialsItems);
    names->AddRadio("Capitalization:", n.firstUpperCase, kUpperCaseItems);
    names->AddHeading("Other Authors");
    names->AddChoice("Name o&rder:", n.otherNameOrder, kNameOrderItems);
    names->AddChoice("I&nitials:", n.otherInitials, kInitialsItems);
    names->AddRadio("Capitalization:", n.otherUpperCase, kUpperCaseItems);
    sheet.AddFormPage(names, "Names");

    auto* text = new FormPage(book);
    AuthorTextPage& t = authors.text;
    text->AddHeading("Single Author");
    text->AddStyledText("&Preceding:", t.singlePreceding, kSeparatorChars);
    text->AddStyledText("&Following:", t.singleFollowing, kSeparatorChars);
    text->AddHeading("Multiple Authors");
    text->AddStyledText("P&receding:", t.multiplePreceding, kSeparatorChars);
    text->AddStyledText("F&ollowing:", t.multipleFollowing, kSeparatorChars);
    sheet.AddFormPage(text, "Text");
}

// The ".qjl" files of the list-file folders and their subfolders.
std::vector<std::filesystem::path> JournalListFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& folder : GetFileKindFolders(FileKind::List).GetFolders()) {
        std::error_code error;
        // The error_code forms do not throw. A folder that cannot be opened or read on ends its
        // own scan, and the loop goes on with the next folder.
        for (std::filesystem::recursive_directory_iterator it(folder, error), end;
             !error && it != end; it.increment(error)) {
            std::string extension = it->path().extension().string();
            // Lower case makes "Medicine.QJL" match as well. The cast to unsigned char is needed
            // because std::tolower is undefined for negative values other than EOF, which a plain
            // char above 127 can give.
            for (char& c : extension)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (extension == ".qjl" && it->is_regular_file(error))
                files.push_back(it->path());
        }
    }
    return files;
}

// Offers the journal lists that were found, but the combo box also takes a typed path or one
// picked with the browse button. The path is checked only when the page is saved.
void AddJournalPage(FormSheetDialog& sheet, JournalFormatPage& journal)
{
    auto* page = new FormPage(sheet.GetBookCtrl());
    page->AddChoice("Journal title &case:", journal.titleCase, kCaseItems);

    auto* combo = new wxComboBox(page, 2310, wxEmptyString, wxDefaultPosition, wxSize(260, -1));
    for (const auto& file : JournalListFiles())
        combo->Append(FileNameToWx(file));
    auto* browse = new wxButton(page, 2176, wxS("..."), wxDefaultPosition, wxSize(32, -1));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(combo, 1, wxEXPAND | wxRIGHT, 4);
    row->Add(browse, 0);
    browse->Bind(wxEVT_BUTTON, [page, combo](wxCommandEvent&) {
        const std::filesystem::path current = WxToFileName(combo->GetValue());
        // The dialog's start folder is worked out from the folder of the path now in the box:
        // "/lists/med.qjl" hands on "/lists", and an empty box hands on an empty path.
        const std::filesystem::path folder =
            StartFolderOfKind(FileKind::List, current.parent_path());
        wxFileDialog dialog(page, wxS("Journal List"), FileNameToWx(folder), wxEmptyString,
                            wxS("Journal Lists (*.qjl)|*.qjl;*.QJL"),
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        // Cancelling leaves the box as it was. A picked path goes only into the box and reaches
        // the format set when the page is saved.
        if (dialog.ShowModal() == wxID_OK)
            combo->SetValue(dialog.GetPath());
    });
    // The row sizer holds both the box and the button, so the box is passed separately as the
    // control that gets the focus after a refusal.
    page->AddCustom("&Journal list:", row, combo,
                    [combo, &journal](bool save) -> std::optional<std::string> {
                        if (!save) {
                            const wxString path = FileNameToWx(journal.journalListPath);
                            // A stored path outside the scanned folders is not in the list yet, so
                            // it is added to stay selectable.
                            if (!path.empty() && combo->FindString(path) == wxNOT_FOUND)
                                combo->Append(path);
                            combo->SetValue(path);
                            return std::nullopt;
                        }
                        const std::filesystem::path path = WxToFileName(combo->GetValue());
                        std::error_code error;
                        // An empty box is accepted and clears the path. Any other text must name
                        // an existing regular file. The error_code form turns a failed lookup into
                        // the same refusal instead of an exception.
                        if (!path.empty() && !std::filesystem::is_regular_file(path, error))
                            return "The journal list " + FileNameToUtf8(path) + " does not exist.";
                        journal.journalListPath = path.string();
                        return std::nullopt;
                    });
    sheet.AddFormPage(page, "Journals");
}

// The three order choices share one item list, so Month is 0, Day 1, Year 2 and None 3 in each of
// them. The items for month, day and year are samples of one date, 5 September 1976: picking "IX"
// stores 4 as the month format.
void AddDatePage(FormSheetDialog& sheet, DateFormatPage& date)
{
    const std::vector<const char*> components = {"Month", "Day", "Year", "None"};
    auto* page = new FormPage(sheet.GetBookCtrl());
    page->AddCheck("&Enable Date Formatting", date.enable);
    page->AddChoice("&First:", date.firstComponent, components);
    page->AddStyledText("Se&parator:", date.firstSeparator, kSeparatorChars);
    page->AddChoice("&Second:", date.secondComponent, components);
    page->AddStyledText("Sepa&rator:", date.secondSeparator, kSeparatorChars);
    page->AddChoice("&Third:", date.thirdComponent, components);
    page->AddChoice("&Month:", date.monthFormat, {"September", "Sept.", "Sep", "9", "IX"});
    page->AddChoice("&Day:", date.dayFormat, {"5", "V"});
    page->AddChoice("&Year:", date.yearFormat, {"1976", "76", "MCMLXXVI"});
    page->AddCheck("&Pad Numeric Components with Leading Zeros", date.pad);
    sheet.AddFormPage(page, "Dates");
}

void AddPageNumbersPage(FormSheetDialog& sheet, PageNumberFormatPage& pages)
{
    auto* page = new FormPage(sheet.GetBookCtrl());
    page->AddHeading("Single Page");
    page->AddStyledText("&Preceding:", pages.singlePreceding, kSeparatorChars);
    page->AddStyledText("&Following:", pages.singleFollowing, kSeparatorChars);
    page->AddHeading("Page Range");
    page->AddStyledText("P&receding:", pages.rangePreceding, kSeparatorChars);
    page->AddStyledText("F&ollowing:", pages.rangeFollowing, kSeparatorChars);
    // Stored as 0 to 4 in this order. The samples show how much of the second number is kept:
    // 101-104 becomes 101-4 when abbreviated and 101-04 in the MLA form.
    page->AddRadio("Range format:", pages.rangeFormat,
                   {"F&ull (52-53, 101-104)", "&Abbreviated (52-3, 101-4)",
                    "&Chicago (52-53, 101-4)", "&MLA (52-53, 101-04)",
                    "&Start Page Only (52, 101)"});
    sheet.AddFormPage(page, "Page Numbers");
}

// One body serves both format sets: it relies on their having the same member names, and
// AuthorFormat(), TitleFormat() and DateFormat() pick the record of the command's field. These
// must return references into the set, since the controls keep writing to them after this function
// returns.
template <class Formats>
std::unique_ptr<FormSheetDialog> MakeSheet(wxWindow* parent, const std::string& caption,
                                           const FieldFormatCommand& command, Formats& formats)
{
    auto sheet = std::make_unique<FormSheetDialog>(parent, caption);
    wxWindow* book = sheet->GetBookCtrl();
    switch (command.kind) {
    case FieldFormatKind::Author:
        AddAuthorPages(*sheet, formats.AuthorFormat(command.field));
        break;
    case FieldFormatKind::Title: {
        auto* page = new FormPage(book);
        page->AddChoice("Title &case:", formats.TitleFormat(command.field).titleCase, kCaseItems);
        sheet->AddFormPage(page, "Titles");
        break;
    }
    case FieldFormatKind::Journal:
        AddJournalPage(*sheet, formats.journal);
        break;
    case FieldFormatKind::Date:
        AddDatePage(*sheet, formats.DateFormat(command.field));
        break;
    case FieldFormatKind::PageNumbers:
        AddPageNumbersPage(*sheet, formats.pageNumbers);
        break;
    case FieldFormatKind::Keywords: {
        auto* page = new FormPage(book);
        page->AddStyledText("&Keyword separator:", formats.keywords.separator, kSeparatorChars);
        sheet->AddFormPage(page, "Keywords");
        break;
    }
    }
    // Comes after the pages, because the dialog is laid out around what the book then holds.
    sheet->Finish();
    return sheet;
}

} // namespace

std::unique_ptr<FormSheetDialog> MakeFieldFormatSheet(wxWindow* parent, const std::string& caption,
                                                      const FieldFormatCommand& command,
                                                      BibliographyEntryFormat& formats)
{
    return MakeSheet(parent, caption, command, formats);
}

std::unique_ptr<FormSheetDialog> MakeFieldFormatSheet(wxWindow* parent, const std::string& caption,
                                                      const FieldFormatCommand& command,
                                                      CitationFormat& formats)
{
    return MakeSheet(parent, caption, command, formats);
}

template <class Formats>
bool RunFieldFormatSheet(wxWindow* parent, const std::string& caption,
                         const FieldFormatCommand& command, Formats& formats)
{
    // Pages write into the set as they are saved, one after the other. If the second page refuses
    // its input, the first has already been written, and a Cancel after that must still leave the
    // caller's formats untouched. The copy is declared before the sheet so that it is destroyed
    // after the controls bound to it.
    Formats copy = formats;
    const auto sheet = MakeFieldFormatSheet(parent, caption, command, copy);
    if (sheet->ShowModal() != wxID_OK)
        return false;
    formats = copy;
    return true;
}

// The template's body is visible only in this source file, so each format set that callers use
// must be instantiated here. A new set also needs its own MakeFieldFormatSheet() overload.
template bool RunFieldFormatSheet(wxWindow*, const std::string&, const FieldFormatCommand&,
                                  BibliographyEntryFormat&);
template bool RunFieldFormatSheet(wxWindow*, const std::string&, const FieldFormatCommand&,
                                  CitationFormat&);

} // namespace qx
