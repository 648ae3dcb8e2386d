#pragma once
// Unicode-aware case changes and case-insensitive search over UTF-8 text,
// done with GLib's Unicode tables (full case mappings, so "ß" upper-cases
// to "SS" and folds to "ss").
//
// Input that is not well-formed UTF-8 has its bad bytes
// (and NUL characters) replaced by U+FFFD first, so the results are always
// well-formed UTF-8.

#include <string>
#include <string_view>

namespace foundation {

// Every character in upper case ("straße" -> "STRASSE").
std::string uppercased(std::string_view text);
// Every character in lower case.
std::string lowercased(std::string_view text);
// Each word's first character in title case and the rest in lower case
// ("MultiEdit" -> "Multiedit", "POP ART" -> "Pop Art"). Words are runs of
// characters between white space (blanks, tabs, line ends); everything
// else, punctuation included, belongs to a word. White space is kept as is.
std::string capitalized(std::string_view text);
// Whether `needle` occurs in `text` ignoring case (case-folded, and both
// in the same normal form, so a composed "é" finds a decomposed one). An
// empty needle is found nowhere.
bool containsIgnoringCase(std::string_view text, std::string_view needle);

}  // namespace foundation
