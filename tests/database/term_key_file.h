// Test helper: a key file holding one term tree the way a database keeps its trees in it (the
// tree's header after the key file's own fields), with leaf-count index 0 attached to it.
#pragma once

#include "database/storage/key_file.h"
#include "database/storage/text_key_tree.h"
#include "platform/archive.h"

namespace qx::test {

class TermKeyFile : public KeyFile {
public:
    explicit TermKeyFile(uint16_t version = kKeyFileVersion) : KeyFile(kKeyFileKind, version)
    {
        terms.SetLeafCountIndex(&GetLeafCountIndex(0));
    }
    void SerializeHeader(CArchive& ar) override
    {
        KeyFile::SerializeHeader(ar);
        terms.Serialize(ar);
    }
    void InitHeader() override
    {
        terms.Attach(this);
        KeyFile::InitHeader();
    }
    void ReadHeader() override
    {
        terms.Attach(this);
        KeyFile::ReadHeader();
    }

    TextKeyTree terms;
};

} // namespace qx::test
