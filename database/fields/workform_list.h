// The workforms known to the program: one WorkformDefinition per workform file read at
// start-up, in the order they were added, plus the built-in "<Default>" definition that every
// look-up falls back to (windows fill combo boxes from it with FillWorkformComboBox,
// field_pickers_ui.h). Record editors, record lists, output styles, search, sort, import
// and the automation objects ask it; converter libraries receive it as WorkformListBase.
//
// Definitions stay owned by the list: callers keep a pointer only until the next update of
// the same id. Definitions are never removed one by one.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "database/fields/workform_definition.h"

namespace qx {

class CWorkformDoc;

// The interface converter libraries call; the order of the operations is fixed. It has no
// destructor of its own: libraries never delete the list.
class WorkformListBase {
public:
    virtual int GetCount() const = 0;
    virtual const WorkformDefinition* GetAt(int index) const = 0;
    virtual int16_t GetIdAt(int index) const = 0;
    virtual const char* GetNameAt(int index) const = 0;
    // Appends every name in list order; answers the number of names appended.
    virtual int GetNames(std::vector<std::string>& names) const = 0;
    virtual const WorkformDefinition* GetDefaultDefinition() const = 0;
    // The first definition whose name equals `name` ignoring case, else "<Default>".
    virtual const WorkformDefinition* FindByName(std::string_view name) const = 0;
    // The first definition with that id, else "<Default>".
    virtual const WorkformDefinition* FindById(int16_t id) const = 0;
    virtual const char* GetName(int16_t id) const = 0;
    // A workform letter ("A"-"T", either case) gives 0-19; any other text the id that
    // FindByName gives, so -1 when no workform has that name.
    virtual int16_t GetIdByNameOrLetter(std::string_view text) const = 0;
    virtual const char* GetFieldLabel(int16_t id, int n) const = 0;
    virtual bool IsFieldUsed(int16_t id, int n) const = 0;
    // TRUE when the text is one character from "A" to "T" or "a" to "t".
    virtual bool IsWorkformLetter(std::string_view text) const = 0;

protected:
    ~WorkformListBase() = default;
};

class WorkformList : public WorkformListBase {
public:
    // The generator of new ids is seeded once, here.
    WorkformList();
    explicit WorkformList(uint32_t seed);
    ~WorkformList();
    WorkformList(const WorkformList&) = delete;
    WorkformList& operator=(const WorkformList&) = delete;

    int GetCount() const override;
    const WorkformDefinition* GetAt(int index) const override;
    int16_t GetIdAt(int index) const override;
    const char* GetNameAt(int index) const override;
    int GetNames(std::vector<std::string>& names) const override;
    const WorkformDefinition* GetDefaultDefinition() const override;
    const WorkformDefinition* FindByName(std::string_view name) const override;
    const WorkformDefinition* FindById(int16_t id) const override;
    const char* GetName(int16_t id) const override;
    int16_t GetIdByNameOrLetter(std::string_view text) const override;
    const char* GetFieldLabel(int16_t id, int n) const override;
    bool IsFieldUsed(int16_t id, int n) const override;
    bool IsWorkformLetter(std::string_view text) const override;

    // TRUE when some definition (not "<Default>") has the id.
    bool Exists(int16_t id) const;

    // Journal-title rules of old styles and databases, for the workform FindById gives:
    // field 9 moves to 10 when the workform uses 10 and not 9; field 10 moves (to
    // GetField10MoveTarget, always 7) for workform 8 when it uses 7 and not 11.
    bool NeedsField9To10Move(int16_t id) const;
    bool NeedsField10Move(int16_t id) const;
    int GetField10MoveTarget(int16_t id) const;

    // An id for a new workform (26-32767): never a built-in id (0-25), never one of the ids
    // the journal title upgrade treats specially, never one in the list or handed out before
    // by this list.
    int16_t NewWorkformId();

    // Appends the definition when no definition has its id; answers whether it was added.
    bool Add(std::unique_ptr<WorkformDefinition> definition);
    // Replaces the first definition with the same id in its list position, or appends it.
    void Update(std::unique_ptr<WorkformDefinition> definition);
    // The same with the definition a workform document describes: AddFromDocument for every
    // workform file read at start-up, UpdateFromDocument after a workform is saved.
    bool AddFromDocument(CWorkformDoc& doc);
    void UpdateFromDocument(CWorkformDoc& doc);

private:
    int IndexOfId(int16_t id) const;

    std::vector<std::unique_ptr<WorkformDefinition>> m_definitions;
    std::mt19937 m_random;
    std::set<int16_t> m_handedOut;
};

// The process-wide list: constructed on first use, before any workform is read.
WorkformList& TheWorkformList();

// The 45 lines "(01) Author, Analytic" to "(45) Keywords" of a field picker, each cut to 255
// characters.
std::vector<std::string> FieldPickerLines(const WorkformDefinitionBase& definition);

} // namespace qx
