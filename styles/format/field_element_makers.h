// Connects the names, date and page-number elements to template compilation: the makers give
// the compiler the element of an author (1, 7, 16, 30), date (12, 20, 21) or page-number (25)
// field with the options of its field format.
#pragma once

#include "styles/format/compiled_template.h"
#include "styles/records/format_sets.h"

namespace qx {

// Sets `options.specialFieldElement` for bibliography entries of the format set. The maker
// keeps its own copy of the field formats, so the format set need not outlive it.
void SetFieldElementMakers(ElementOptions& options, const BibliographyEntryFormat& format);

// The same for in-text citations: author fields print as citation names.
void SetCitationFieldElementMakers(ElementOptions& options, const CitationFormat& format);

}  // namespace qx
