#pragma once
// Checks the structure of a font file before any font library reads it.
// Fonts come in packs and templates from outside, and the font libraries
// trust a file more than they should: fontconfig copies a face's name onto
// itself when the name starts with a control character, and tables or name
// strings that point past their bounds make a reader go where it must not.
//
// Accepted are the formats packs bring, each holding sfnt fonts (TrueType
// or OpenType): a single font, a collection ("ttcf") and a resource-fork
// font (".dfont"). In every font the table directory must be sane (a
// bounded number of tables, each inside the file) and the name table's
// records and strings must lie inside the table's string storage, and no
// name that describes the face (family, style, full or PostScript name) may
// start with a control character.

#include <string>
#include <string_view>

namespace graphics {

// Empty when `data` is a well-formed font file; otherwise why it is not.
std::string fontFileFault(std::string_view data);

}  // namespace graphics
