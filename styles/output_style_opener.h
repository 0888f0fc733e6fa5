// Opening an output style to format with: the document the program has open for that file, so
// that a style open in its editor is the one used, unsaved edits included, and is never opened
// a second time against its own lock. The program installs the opener (styles_services.h);
// tools read the file on its own, read-only and without a window.
#pragma once

#include <functional>
#include <string>

#include "foundation/file_based_document.h"
#include "platform/service_slot.h"

namespace qx {

class COutputStyleDoc;

// Answers a hold on the style document of `path`, or an empty hold when it cannot be opened
// (the opener has said why).
using OutputStyleOpener = std::function<DocumentRef(const std::string& path)>;
ServiceSlot<OutputStyleOpener>& OutputStyleOpenerSlot();

// The style of `path` read from its file alone, read-only: an empty hold when it cannot be
// read.
DocumentRef ReadOutputStyleAlone(const std::string& path);

// Holds the style of `path` and sets `style` to it; an empty hold and a null `style` when the
// path is empty or the style cannot be opened. Errors of reading the file are reported through
// the prompt service.
DocumentRef OpenOutputStyleToFormat(const std::string& path, COutputStyleDoc*& style);

} // namespace qx
