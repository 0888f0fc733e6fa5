// What a record window asks of the database window's dialogs, which it cannot reach itself:
// Go to Record, Insert Term and the formatted copy of records. The program installs them
// through editing_services.h; tools install answers that ask nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/service_slot.h"

class wxWindow;

namespace qx {

class CStyledString;
class DBDocument;
class RecordSet;

// Asks for Go to Record's key text (UTF-8) and sort order, preset with the window's; false when
// cancelled.
using GoToRecordAsker =
    std::function<bool(wxWindow& parent, DBDocument& doc, std::string& text, unsigned& order)>;
ServiceSlot<GoToRecordAsker>& GoToRecordSlot();

// Runs the Insert Term dialog for a record window: its choices remembered under `listKey` in
// "Edit Record Options", the record's database the default source, `defaultKind` the Terms
// box's default; each chosen term goes to `insert`.
using RecordTermAsker = std::function<void(
    wxWindow& parent, DBDocument& doc, const std::string& listKey, const std::string& defaultKind,
    const std::function<void(const CStyledString& term)>& insert)>;
ServiceSlot<RecordTermAsker>& RecordTermsSlot();

// Copies records formatted (or their in-text citations) with the database's copy special
// settings.
using RecordCopier = std::function<void(DBDocument& doc, const RecordSet& records, bool citations)>;
ServiceSlot<RecordCopier>& RecordCopierSlot();

} // namespace qx
