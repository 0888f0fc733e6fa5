/*
 * Holds the constant table of workforms with ids 0 to 19 and turns it into label arrays and files
 * on disk. A table row lists the fields the workform uses; an empty label there means "keep the
 * built-in field name", and BuiltInWorkformLabels is where that rule is carried out.
 * WriteBuiltInWorkforms walks the table in order, fills a fresh document from each row, with its
 * labels taken from BuiltInWorkformLabels, and saves it under the row's file name. The table is
 * never changed after start-up, so the functions share no mutable state.
 */
#include "database/fields/built_in_workforms.h"

#include <system_error>

#include "database/fields/workform_doc.h"

namespace qx {
namespace {

// Fields every shipped workform ends with: the reprint row and the researcher's own notes.
#define QX_OWN_FIELDS                                                                              \
    {12, ""}, {42, ""}, {43, ""}, {44, ""},                                                        \
    {                                                                                              \
        45, ""                                                                                     \
    }

// clang-format off
const std::vector<BuiltInWorkform> kBuiltInWorkforms = {
    {0, "Journal, Article", "journal-article.qwf",
     {{1, "Authors"}, {3, ""}, {4, "Article Title"}, {10, ""}, QX_OWN_FIELDS, {20, ""},
      {22, "Volume"}, {24, "Issue"}, {25, "Pages"}, {38, ""}, {40, ""}}},
    {1, "Book, Whole", "book-whole.qwf",
     {{7, "Authors"}, {8, ""}, {9, "Book Title"}, QX_OWN_FIELDS, {15, ""}, {18, ""}, {19, ""},
      {20, ""}, {26, "Pages"}, {32, ""}, {33, "Series Volume"}, {38, ""}, {41, ""}}},
    {2, "Journal, Long Form", "journal-long-form.qwf",
     {{1, "Authors"}, {2, ""}, {3, ""}, {4, "Article Title"}, {5, ""}, {10, ""}, QX_OWN_FIELDS,
      {20, ""}, {22, "Volume"}, {24, "Issue"}, {25, "Pages"}, {35, ""}, {37, ""}, {38, ""},
      {39, ""}, {40, ""}}},
    {3, "Journal, Short Form", "journal-short-form.qwf",
     {{1, "Authors"}, {4, "Article Title"}, {10, ""}, QX_OWN_FIELDS, {20, ""}, {22, "Volume"},
      {24, "Issue"}, {25, "Pages"}}},
    {4, "Book, Long Form", "book-long-form.qwf",
     {{7, "Authors"}, {8, ""}, {9, "Book Title"}, QX_OWN_FIELDS, {14, ""}, {15, ""},
      {16, "Translator/Illustrator"}, {17, ""}, {18, ""}, {19, ""}, {20, ""}, {21, ""},
      {26, "Pages"}, {30, ""}, {31, ""}, {32, ""}, {33, "Series Volume"}, {34, "Series Number"},
      {37, ""}, {38, ""}, {41, ""}}},
    {5, "Book, Short Form", "book-short-form.qwf",
     {{7, "Authors"}, {9, "Book Title"}, QX_OWN_FIELDS, {18, ""}, {19, ""}, {20, ""}}},
    {6, "Book, Chapter", "book-chapter.qwf",
     {{1, "Chapter Authors"}, {4, "Chapter Title"}, {6, ""}, {7, "Editors"}, {8, "Editor Role"},
      {9, "Book Title"}, QX_OWN_FIELDS, {15, ""}, {18, ""}, {19, ""}, {20, ""}, {25, "Pages"},
      {32, ""}, {33, "Series Volume"}, {38, ""}, {41, ""}}},
    {7, "Journal, Whole", "journal-whole.qwf",
     {{10, ""}, QX_OWN_FIELDS, {16, "Editors"}, {18, ""}, {19, ""}, {20, ""}, {22, "Volume"},
      {24, "Issue"}, {35, ""}, {38, ""}, {40, ""}}},
    {8, "Letter (Correspondence)", "letter.qwf",
     {{1, "Sender"}, {3, "Sender Affiliation"}, {4, "Subject"}, {7, "Recipient"}, QX_OWN_FIELDS,
      {18, "Place Written"}, {20, "Date Written"}, {26, "Pages"}, {37, "Held By"}, {38, ""}}},
    {9, "Thesis", "thesis.qwf",
     {{1, "Author"}, {4, "Thesis Title"}, {7, "Advisor"}, QX_OWN_FIELDS, {18, ""},
      {19, "University"}, {20, ""}, {26, "Pages"}, {35, "Degree"}, {37, ""}, {38, ""}}},
    {10, "Conference Paper", "conference-paper.qwf",
     {{1, "Authors"}, {3, ""}, {4, "Paper Title"}, {6, ""}, {7, "Editors"},
      {9, "Proceedings Title"}, {11, "Conference Name"}, QX_OWN_FIELDS, {13, ""}, {18, ""},
      {19, ""}, {20, ""}, {25, "Pages"}, {38, ""}, {41, ""}}},
    {11, "Audiovisual Material", "audiovisual.qwf",
     {{1, "Authors"}, {2, ""}, {4, "Title"}, {5, ""}, QX_OWN_FIELDS, {16, "Performers"},
      {17, "Performer Role"}, {18, ""}, {19, "Distributor"}, {20, ""}, {26, "Running Time"},
      {27, ""}, {28, "Format"}, {38, ""}}},
    {12, "Report", "report.qwf",
     {{1, "Authors"}, {3, ""}, {4, "Report Title"}, QX_OWN_FIELDS, {18, ""}, {19, "Institution"},
      {20, ""}, {23, "Report Number"}, {26, "Pages"}, {32, ""}, {35, "Report Type"}, {37, ""},
      {38, ""}}},
    {13, "Newspaper Article", "newspaper-article.qwf",
     {{1, "Authors"}, {4, "Article Title"}, {10, "Newspaper"}, QX_OWN_FIELDS, {15, ""}, {18, ""},
      {20, ""}, {25, "Section/Page"}, {38, ""}}},
    {14, "Map", "map.qwf",
     {{1, "Cartographer"}, {4, "Map Title"}, {5, ""}, QX_OWN_FIELDS, {15, ""}, {18, ""}, {19, ""},
      {20, ""}, {28, ""}, {29, "Scale"}, {32, ""}, {38, ""}}},
    {15, "Magazine Article", "magazine-article.qwf",
     {{1, "Authors"}, {4, "Article Title"}, {10, "Magazine"}, QX_OWN_FIELDS, {20, ""},
      {22, "Volume"}, {24, "Issue"}, {25, "Pages"}, {38, ""}, {40, ""}}},
    {16, "Patent", "patent.qwf",
     {{1, "Inventors"}, {3, "Assignee"}, {4, "Patent Title"}, QX_OWN_FIELDS, {18, "Country"},
      {20, "Date Issued"}, {21, "Date Filed"}, {23, "Patent Number"}, {35, ""}, {38, ""}}},
    {17, "Edited Book", "edited-book.qwf",
     {{7, "Editors"}, {8, "Editor Role"}, {9, "Book Title"}, QX_OWN_FIELDS, {15, ""}, {18, ""},
      {19, ""}, {20, ""}, {26, "Pages"}, {32, ""}, {33, "Series Volume"}, {38, ""}, {41, ""}}},
    {18, "Computer Program", "computer-program.qwf",
     {{1, "Authors"}, {4, "Program Title"}, {5, ""}, QX_OWN_FIELDS, {15, "Version"}, {18, ""},
      {19, ""}, {20, ""}, {35, "Platform"}, {38, ""}}},
    {19, "Web Page", "web-page.qwf",
     {{1, "Authors"}, {4, "Page Title"}, {9, "Site Title"}, QX_OWN_FIELDS, {19, ""}, {20, ""},
      {21, "Date Accessed"}, {38, "URL"}}},
};
// clang-format on

#undef QX_OWN_FIELDS

} // namespace

// The span views a constant vector with static storage, so it stays valid for the rest of the
// program and callers need not copy it. The vector is filled during start-up initialisation, so
// call this from main onwards and not from another file's static initialiser.
std::span<const BuiltInWorkform> BuiltInWorkforms()
{
    return kBuiltInWorkforms;
}

// Works in two passes: first every slot gets its default name, then the workform's own labels
// overwrite some of them. The result therefore has a label even for fields the workform does not
// use.
WorkformLabels BuiltInWorkformLabels(const BuiltInWorkform& workform)
{
    WorkformLabels labels;
    // Field numbers count from 1 and array slots from 0, so field 44 sits in slot 43.
    for (int n = 1; n <= kWorkformFieldCount; ++n)
        labels[n - 1] = BuiltInFieldNames[n - 1];
    // Only non-empty labels overwrite. In "Journal, Article" field 22 becomes "Volume", while
    // field 20 has an empty label and keeps its default. Field numbers are not range-checked, so a
    // new table row must stay within 1 to kWorkformFieldCount.
    for (const auto& [n, label] : workform.fields)
        if (!label.empty())
            labels[n - 1] = label;
    return labels;
}

// Stops at the first failed save. Files written before that point stay in the folder, so false can
// mean a partly filled folder.
bool WriteBuiltInWorkforms(const std::filesystem::path& folder)
{
    // The error_code overload keeps a failed creation from throwing. The code is not examined
    // here; the answer rests on what the saves report.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const BuiltInWorkform& workform : kBuiltInWorkforms) {
        // A new document for each row, so that the field set of one workform cannot carry over
        // into the next.
        CWorkformDoc doc;
        // An MFC document with this flag set deletes itself in OnCloseDocument. This one lives on
        // the stack, so the flag must be cleared before the close below.
        doc.m_bAutoDelete = false;
        doc.SetTitleString(std::string(workform.name));
        doc.m_workformId = workform.id;
        doc.m_labels = BuiltInWorkformLabels(workform);
        // Only the numbers matter here; they mark which fields are in use. The labels were already
        // set for all fields above.
        for (const auto& field : workform.fields)
            doc.m_fieldSet.Set(field.first);
        const bool saved = doc.SaveWorkform(folder / workform.fileName, false);
        // Close before looking at the result, so the document is also closed when the save failed.
        doc.OnCloseDocument();
        if (!saved)
            return false;
    }
    return true;
}

} // namespace qx
