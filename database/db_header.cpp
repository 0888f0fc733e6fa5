#include "database/db_header.h"

namespace qx {

DataHeaderLayout DataHeaderLayoutFor(uint16_t version)
{
    DataHeaderLayout layout;
    if (version >= kDatabaseVersion)
        return layout;
    if (version == 1029) {
        layout.countedSortIndexes = true;
        layout.duplicateOptionsInHeader = true;
        return layout;
    }
    if (version >= 1025) {
        layout.fixedSortIndexes = 8;
        layout.discardedNinthSortIndex = true;
        layout.duplicateOptionsInHeader = true;
        return layout;
    }
    if (version == 1024) {
        layout.fixedSortIndexes = 8;
        layout.duplicateTree = false;
        return layout;
    }
    if (version >= 784) {
        layout.journalIndex = false;
        layout.fixedSortIndexes = 7;
        layout.duplicateTree = false;
        return layout;
    }
    if (version == kDatabaseVersion769) {
        layout.journalIndex = false;
        layout.wordPrefixTree = false;
        layout.discardedTermTree = true;
        layout.fixedSortIndexes = 7;
        layout.numberingAsU32 = true;
        layout.reservedWord = false;
        layout.duplicateTree = false;
        layout.writable = false;
        return layout;
    }
    DataHeaderLayout bare;
    bare.treesBeyondField3 = false;
    bare.journalIndex = bare.wordPrefixTree = bare.reservedWord = bare.duplicateTree = false;
    return bare;
}

DataVersionAction ClassifyDataVersion(uint16_t version)
{
    if (version > kDatabaseVersion)
        return DataVersionAction::TooNew;
    if (version == kDatabaseVersion)
        return DataVersionAction::Current;
    if (version >= kDatabaseFirstUpdatableVersion)
        return DataVersionAction::Update;
    return DataVersionAction::Convert;
}

KeyFileAction ClassifyKeyFile(uint16_t keyFileVersion, uint16_t storedCollationVersion,
                              uint16_t currentCollationVersion)
{
    if (keyFileVersion < kKeyFileVersion)
        return KeyFileAction::Update;
    return storedCollationVersion == currentCollationVersion ? KeyFileAction::Current
                                                             : KeyFileAction::CollationChanged;
}

}  // namespace qx
