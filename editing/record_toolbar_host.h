// RecordToolbarHost: what a record view asks of the window around it, the record toolbar with
// the record's workform and record ID. The record window's frame is the host; a view in any
// other frame has none and keeps its record's own workform and ID.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qx {

class DBRecord;

class RecordToolbarHost {
public:
    // The toolbar shows the record's workform and record ID.
    virtual void ShowRecord(const DBRecord& record) = 0;
    // Shows or hides the toolbar.
    virtual void ShowRecordToolbar(bool show) = 0;
    // The workform chosen in the toolbar (its id, whatever its name); none when nothing is.
    virtual std::optional<int16_t> GetChosenWorkform() const = 0;
    virtual std::string GetRecordIdText() const = 0;
    // Shows the toolbar and selects the record ID's text for typing.
    virtual void FocusRecordId() = 0;

protected:
    ~RecordToolbarHost() = default;
};

} // namespace qx
