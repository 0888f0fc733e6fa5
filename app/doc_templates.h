// The document kinds the program opens through its document manager, and the environment
// their documents read and write with. Both are set up once at start-up, before any document
// is opened.
#pragma once

#include "platform/docview/doc_template.h"

namespace qx {

class CDocManager;
class WorkformList;

// The views the program's windows show, by document kind (none without a display).
struct DocViewFactories {
    CDocTemplate::ViewFactory outputStyle;
};

// Adds the program's document templates to `manager`, in the order it asks them; the output
// style template (resource 135, file kind 0x8005 up to version 0x0500) among them.
void RegisterDocTemplates(CDocManager& manager, const DocViewFactories& views = {});

// Gives every output style document its environment: the workform rules and "<Default>"
// labels of `workforms` (which must live as long as any style document) and the folders of
// the list-file kind as they stand now.
void InstallOutputStyleEnvironment(const WorkformList& workforms);

} // namespace qx
