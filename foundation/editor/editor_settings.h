// The editor's settings record and its profile section (default "ScriptEditor"):
//
//   value            form
//   (empty name)     "1": the section holds saved settings
//   "Font"           "%s,%d"  face, font height (negative: pixels of the character height)
//   "TabSize", "Autoindent", "KeywordCase", "SyntaxColoring"   integers (string values)
//   "Color0".."Color9"  "0x%08x,%d,%d"  COLORREF 0x00BBGGRR, bold, italic
//
// Loading is forgiving: a value that does not parse leaves the setting as it was.
#pragma once

#include <string>

#include "foundation/editor/colour_classes.h"

namespace qx {

inline constexpr const char* kScriptEditorSection = "ScriptEditor";
inline constexpr const char* kDefaultEditorFace = "Courier New";
inline constexpr int kDefaultEditorFontHeight = -13;
inline constexpr int kDefaultTabSize = 4;
inline constexpr int kMaxTabSize = 20;
inline constexpr int kMaxFaceLength = 31;

struct KxEditorSettings {
    std::string face = kDefaultEditorFace;
    int fontHeight = kDefaultEditorFontHeight;
    int tabSize = kDefaultTabSize; // 1..kMaxTabSize
    bool autoIndent = true;
    bool keywordCase = true;
    bool colouring = true;
    KxColorClasses classes = KxBuiltInColorClasses();
    bool operator==(const KxEditorSettings&) const = default;
};

// Whether a tab size may be used (1..20; 0 would count tabs as no columns).
inline bool IsValidTabSize(int size)
{
    return size >= 1 && size <= kMaxTabSize;
}

// Reads the section into `settings`. False (settings untouched) when the section is not
// marked as holding saved settings.
bool LoadEditorSettings(KxEditorSettings& settings,
                        const std::string& section = kScriptEditorSection);
// Writes every value and the mark; false when the settings file could not be written.
bool SaveEditorSettings(const KxEditorSettings& settings,
                        const std::string& section = kScriptEditorSection);

// The text forms, shared by load and save.
std::string FormatEditorFont(const std::string& face, int height);
std::string FormatColourClass(const KxColorClass& colourClass);
// Applies a "Color<n>" text to the class; false (class unchanged) when it has no comma.
bool ParseColourClass(const std::string& text, KxColorClass& colourClass);
// Applies a "Font" text; false (unchanged) unless a comma follows its first character.
bool ParseEditorFont(const std::string& text, std::string& face, int& height);

} // namespace qx
