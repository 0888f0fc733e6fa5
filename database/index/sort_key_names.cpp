/*
 * Turns sort key codes into the text shown to the user. A single code gives a resource string or a
 * field label, and a whole order is built by naming its keys in turn.
 */
#include "database/index/sort_key_names.h"

#include "foundation/messages/messages.h"
#include "resources/strings_database_window.h"

namespace qx {

std::string GetSortKeyName(uint8_t code, const SortSpec& spec, const WorkformListBase& workforms)
{
    switch (code) {
    case kSortKeyRecordId:
        return LoadResourceString(IDS_SORT_KEY_RECORD_ID);
    case kSortKeyAuthorTitle:
        return LoadResourceString(IDS_SORT_KEY_AUTHOR_TITLE);
    case kSortKeyWorkform:
        return LoadResourceString(IDS_SORT_KEY_WORKFORM);
    case kSortKeyDate:
        return LoadResourceString(IDS_SORT_KEY_DATE);
    case kSortKeyTitle:
        return LoadResourceString(IDS_SORT_KEY_TITLE);
    case kSortKeyAuthor:
        // Both options together are tested first, because either single test below would also
        // match them.
        if (spec.firstAuthorOnly && spec.lastNameOnly)
            return LoadResourceString(IDS_SORT_KEY_FIRST_AUTHOR_LAST_NAME);
        if (spec.firstAuthorOnly)
            return LoadResourceString(IDS_SORT_KEY_FIRST_AUTHOR);
        if (spec.lastNameOnly)
            return LoadResourceString(IDS_SORT_KEY_AUTHOR_LAST_NAME);
        return LoadResourceString(IDS_SORT_KEY_AUTHOR);
    default:
        break;
    }
    // Code 0 and the pseudo-fields have returned above, so only real field numbers get as far as a
    // label.
    if (code >= 1 && code <= kWorkformFieldCount)
        return workforms.GetDefaultDefinition()->GetFieldLabel(code);
    return {};
}

std::string FormatSortSpec(const SortSpec& spec, const WorkformListBase& workforms)
{
    std::string text;
    // keyCount is a public member, so the slot count bounds the loop as well. An ascending key A
    // and a descending key B give A, "/", B and the descending suffix.
    for (int k = 0; k < spec.keyCount && k < kMaxSortKeys; ++k) {
        const SortSpecKey& key = spec.keys[static_cast<size_t>(k)];
        if (k > 0)
            text += '/';
        text += GetSortKeyName(key.keyCode, spec, workforms);
        if (!key.ascending)
            text += LoadResourceString(IDS_SORT_DESCENDING);
    }
    return text;
}

} // namespace qx
