/*
 * Each accessor returns one function-local static slot, built on the first call, so whoever
 * installs an answer and whoever asks share the same object.
 */
#include "editing/record_window_askers.h"

namespace qx {

ServiceSlot<GoToRecordAsker>& GoToRecordSlot()
{
    static ServiceSlot<GoToRecordAsker> slot("goToRecord");
    return slot;
}

ServiceSlot<RecordTermAsker>& RecordTermsSlot()
{
    static ServiceSlot<RecordTermAsker> slot("recordTerms");
    return slot;
}

ServiceSlot<RecordCopier>& RecordCopierSlot()
{
    static ServiceSlot<RecordCopier> slot("copyRecords");
    return slot;
}

} // namespace qx
