#pragma once
// Font files for tests: fonts no one has installed, made from installed ones.

#include <filesystem>
#include <string>
#include <vector>

namespace graphics::testfonts {

extern const std::filesystem::path kDejaVu;
extern const std::filesystem::path kDejaVuBold;

std::string readAll(const std::filesystem::path& p);
void writeAll(const std::filesystem::path& p, const std::string& data);
// A copy of a font with every occurrence of `from` (ASCII and UTF-16BE, as
// the name table stores them) replaced by `to` of the same length.
std::string renamedFont(const std::filesystem::path& source, const std::string& from, const std::string& to);
// A TrueType collection holding the given fonts.
std::string collectionOf(const std::vector<std::string>& fonts);
// A resource-fork font file (".dfont") holding one font as its 'sfnt' resource.
std::string dfontOf(const std::string& font);

}  // namespace graphics::testfonts
