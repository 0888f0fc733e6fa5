// The two script languages of the editor: generic formaters (generic_formater.h) with their
// tables filled, and the few operations where the language differs.
//
// VBScript: not case sensitive; "'" and REM comments; double-quoted strings with a backslash
// escape (colouring only: a string ending in a backslash runs to the end of its line);
// "&H" hexadecimal numbers; keywords, named constants, operator words and the built-in
// functions with their signatures; keyword case (Dim, Xor, vbRed).
// JScript: case sensitive; "//" and "/* */" comments; "0x" hexadecimal numbers; "@" starts
// identifiers (the conditional-compilation words).
#pragma once

#include "foundation/editor/generic_formater.h"

namespace qx {

class CKxVBScriptFormater : public CKxGenericFormater {
public:
    CKxVBScriptFormater();

    // Only keywords, operator words and named constants (0x1, 0x8, 0x100) are corrected:
    // every character lower case except one upper: the third for a constant typed as "vb..."
    // (lower-case v and b), else the first. True when any character changed.
    bool MatchKeywordCase(std::string& word, std::uint16_t flags) override;
    // "ByVal " when by value, the name, then " As " and the type name when typed (or when the
    // formater types all parameters).
    std::string FormatParameter(const std::string& name, std::uint32_t type, bool byValue,
                                std::int32_t reserved, bool typed) override;
    // By the low 16 bits of an automation type code: Integer, Long, Single, Double, String,
    // Object, Boolean, Variant, else "Unknown".
    std::string GetTypeName(std::uint32_t type) override;
    // "&H" hexadecimal with an optional trailing "&"; a lone "&" is an operator.
    std::uint16_t ScanNumber(const KxChar* text, int length, int& tokenStart,
                             int& position) override;

    void SetTypedParameters(bool on) { m_typedParameters = on; }

private:
    bool m_typedParameters = false;
};

class CKxJScriptFormater : public CKxGenericFormater {
public:
    CKxJScriptFormater();

    // "0x" hexadecimal; other numbers by the generic rule.
    std::uint16_t ScanNumber(const KxChar* text, int length, int& tokenStart,
                             int& position) override;
};

} // namespace qx
