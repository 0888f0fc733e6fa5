// The values of the Configure Edit Record page and where each lands: the "Edit Record Options"
// settings ("Font Name", "Font Size", "Show Invisibles", "Show Field Numbers", "Show Empty
// Fields", "Show List Buttons", "Show Record Toolbar") and the record ID increment, which is
// both the "Database Settings" default and the value the record's database keeps.
#pragma once

#include <cstdint>
#include <string>

namespace qx {

// The page's ranges: point sizes and record ID increments outside them are refused.
inline constexpr int kMinEditRecordFontSize = 6;
inline constexpr int kMaxEditRecordFontSize = 72;

struct EditRecordOptions {
    std::string fontName; // stored 8-bit text
    int fontSize = 10;
    bool showInvisibles = false;
    bool showFieldNumbers = true;
    bool showEmptyFields = true;
    bool showListButtons = true;
    bool showRecordToolbar = true;
    int64_t recordIdIncrement = 10;

    // The settings as they stand, with the increment of the record's database.
    static EditRecordOptions FromSettings(int64_t databaseIncrement);
    // Writes the seven "Edit Record Options" values and "Record ID Increment" (the database's
    // own increment is its owner's to write).
    void Store() const;
};

} // namespace qx
