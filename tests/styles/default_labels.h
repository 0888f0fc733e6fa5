// Field labels of the "<Default>" workform for template tests.
#pragma once

#include <string>

namespace qx::test {

// Entries stand in field order, but fields count from 1 and the array from 0, so field 20, "Date
// of Publication", is at index 19. The position is what identifies a field, not the text: "Author
// Role" stands for fields 2, 8 and 17, "Medium Designator" for 5 and 14, and "Connective Phrase"
// for 6 and 36. Inserting or removing a line shifts the labels after it. The fixed size of 45
// rejects an extra entry at compile time, but a missing one would leave a null pointer at the end.
inline const char* const kDefaultLabels[45] = {"Author, Analytic",
                                               "Author Role",
                                               "Author Affiliation",
                                               "Title, Analytic",
                                               "Medium Designator",
                                               "Connective Phrase",
                                               "Author, Monographic",
                                               "Author Role",
                                               "Title, Monographic",
                                               "Journal Title",
                                               "Title",
                                               "Reprint Status",
                                               "Place of Meeting",
                                               "Medium Designator",
                                               "Edition",
                                               "Author, Subsidiary",
                                               "Author Role",
                                               "Place of Publication",
                                               "Publisher Name",
                                               "Date of Publication",
                                               "Date of Copyright",
                                               "Volume ID",
                                               "Report ID",
                                               "Issue ID",
                                               "Location in Work",
                                               "Extent of Work",
                                               "Packaging Method",
                                               "Size",
                                               "Reproduction Ratio",
                                               "Series Editor",
                                               "Series Editor Role",
                                               "Series Title",
                                               "Series Volume ID",
                                               "Series Issue ID",
                                               "Document Type",
                                               "Connective Phrase",
                                               "Availability",
                                               "Location/URL",
                                               "CODEN",
                                               "ISSN",
                                               "ISBN",
                                               "Notes",
                                               "Abstract",
                                               "Call Number",
                                               "Keywords"};

// Valid for fields 1 to 45; there is no range check, so 0 or 46 would read outside the array. The
// label comes back as a std::string, which lets a test join it to other text with a plus sign.
// DefaultLabel(4) reads index 3 and gives "Title, Analytic".
inline std::string DefaultLabel(int field)
{
    return kDefaultLabels[field - 1];
}

} // namespace qx::test
