// Faces and character sets: the script-suffixed face names that older systems listed
// ("Arial CE" for Arial in set 238), whether a face exists in a set, and the set a keyboard
// types in.
//
// Fonts on this system are Unicode and have no script-suffixed families, so the maps of
// suffixed names stay empty and GetScriptFace always answers false; GetPlainFace still strips
// a known suffix, so documents written elsewhere name the installed family. The character
// set of typed text is chosen per character (stored_text.h), not from the keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qx {

// The script-suffixed name of the face in the set; false for sets 0, 1 and 2 and when the
// screen lists no such pair (always, here). A suffixed face is first made plain.
bool GetScriptFace(std::string& name, const std::string& face, std::uint8_t charSet);

// The face without its script suffix and true when `name` ends in a blank and a known suffix
// ("Times New Roman Cyr" gives "Times New Roman", and 204 in `charSet` when given); otherwise
// the name itself and false.
bool GetPlainFace(std::string& face, const std::string& name, std::uint8_t* charSet = nullptr);

// True for set 1; set 2 only for symbol faces and other sets only for other faces (fonts here
// cover the code pages through Unicode).
bool FaceHasCharset(const std::string& face, std::uint8_t charSet);

// The set of the first bit of a locale's code-page bits, in the order the system tests them
// (bit 0 gives 0, bit 1 238, ... bit 31 2); nothing when no listed bit is set.
std::optional<std::uint8_t> CharsetFromCodePageBits(std::uint32_t bits);

// The set the current keyboard layout types in. There is no such set here (the control picks
// one per typed character), so this answers false and leaves `charSet` alone.
bool GetKeyboardCharset(std::uint8_t& charSet);

} // namespace qx
