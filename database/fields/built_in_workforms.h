// The workforms that ship with the program: ids 0-19, the reference types researchers cite
// most. The build writes each into a .qwf file of the program's workform folder with the
// program's own workform document (program/make_workforms.cpp); at start-up they are read
// like any other workform file, so a user may edit or replace them.
//
// Ids 0-8 keep the names that record data and output styles of earlier versions name them by
// ("Journal, Article" ... "Letter (Correspondence)"); the workform letters "A"-"T" stand for
// ids 0-19.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/fields/workform_definition.h"

namespace qx {

struct BuiltInWorkform {
    int16_t id;
    std::string_view name;
    std::string_view fileName; // in the workform folder
    // The used fields, each with its label here; an empty label takes the
    // field's built-in name.
    std::vector<std::pair<int, std::string_view>> fields;
};

// Ids 0-19 in order.
std::span<const BuiltInWorkform> BuiltInWorkforms();

// The labels of a built-in workform: its own for the fields it uses, the built-in field names
// for the others (a workform file holds all 45).
WorkformLabels BuiltInWorkformLabels(const BuiltInWorkform& workform);

// Writes every built-in workform into `folder` (created when missing) through the workform
// document, replacing files of the same names; the ids are kept as they stand. Answers false
// at the first file that cannot be written (reported through the document's host).
bool WriteBuiltInWorkforms(const std::filesystem::path& folder);

} // namespace qx
