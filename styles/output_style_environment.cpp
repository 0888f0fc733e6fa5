/*
 * Packs the workform rules and list folders into the environment that style documents read with.
 * The functions hold a reference to the workform list, so the list must outlive every copy of the
 * environment.
 */
#include "styles/output_style_environment.h"

#include "database/fields/workform_list.h"

namespace qx {

OutputStyleEnvironment MakeOutputStyleEnvironment(const WorkformList& workforms,
                                                  std::string listFolders)
{
    OutputStyleEnvironment environment;
    environment.listFolders = std::move(listFolders);
    environment.needsField9To10Move = [&workforms](ReferenceType type) {
        return workforms.NeedsField9To10Move(static_cast<int16_t>(type));
    };
    environment.needsField10Move = [&workforms](ReferenceType type) {
        return workforms.NeedsField10Move(static_cast<int16_t>(type));
    };
    // Read once here, so later changes to the list do not reach it, unlike the answers of the
    // functions.
    environment.field10MoveTarget = workforms.GetField10MoveTarget(kDefaultWorkformId);
    environment.defaultWorkformLabel = [&workforms](int field) {
        return std::string(workforms.GetDefaultDefinition()->GetFieldLabel(field));
    };
    return environment;
}

} // namespace qx
