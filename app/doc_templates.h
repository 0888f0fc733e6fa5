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
    CDocTemplate::ViewFactory database;
    CDocTemplate::ViewFactory outputStyle;
    CDocTemplate::ViewFactory workform;
    CDocTemplate::ViewFactory importFile;
    CDocTemplate::ViewFactory list;
};

// Adds the program's document templates to `manager`, in the order it asks them: database
// (129, file kind 0x8002 up to version 1030), output style (135, 0x8005 up to 0x0500) and
// workform (136, 0x8004 up to 0x0300), journal list (133, 0x8007 up to 0x0301) and term list
// (134, 0x8006 up to 0x0301), then the import window's text files (132, ".txt"). The remote
// searches come with their documents.
void RegisterDocTemplates(CDocManager& manager, const DocViewFactories& views = {});

// Gives every output style document its environment: the workform rules and "<Default>"
// labels of `workforms` (which must live as long as any style document) and the folders of
// the list-file kind as they stand now.
void InstallOutputStyleEnvironment(const WorkformList& workforms);

} // namespace qx
