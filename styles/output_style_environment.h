// What reading and writing an output style needs of the rest of the program: where the program
// and the list files live (journal list paths) and the workform rules that upgrade the field
// tokens of old styles. Tests build their own; the program builds one from its workform list
// and file-kind folders.
#pragma once

#include <functional>
#include <string>

#include "styles/templates/template_codes.h"

namespace qx {

class WorkformList;

struct OutputStyleEnvironment {
    // Folders (";"-separated) searched with their subfolders for a journal list that has
    // moved: the folders of the list-file kind. Stored paths are relative to the program
    // folder (GetProgramFolder).
    std::string listFolders;

    // Workform rules for styles older than 0x0400 (none needed when absent).
    std::function<bool(ReferenceType)> needsField9To10Move;
    std::function<bool(ReferenceType)> needsField10Move;
    int field10MoveTarget = 7;

    // Field labels of the "<Default>" workform, for the template of a new style.
    std::function<std::string(int field)> defaultWorkformLabel;
};

// The program's environment: the workform rules and the "<Default>" labels are asked of
// `workforms` each time a style is read or made, so workforms read or saved later count; the
// list must outlive every style document. `listFolders` as in OutputStyleEnvironment.
OutputStyleEnvironment MakeOutputStyleEnvironment(const WorkformList& workforms,
                                                  std::string listFolders);

} // namespace qx
