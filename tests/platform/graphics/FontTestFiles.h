#pragma once
// Font files for tests: fonts no one has installed, made from installed ones.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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

// Where the directory record of table `tag` starts in a single font
// (tag, checksum, offset, length); npos when it has none.
size_t tableRecord(const std::string& font, const char* tag);
uint32_t be32At(const std::string& data, size_t at);
void putBe32At(std::string& data, size_t at, uint32_t value);
// One record of a font's name table, as the font stores it.
struct NameRecord {
    uint16_t platform, encoding, language, nameId, length, offset;
};
// A copy of a font whose name records went through `edit`; `storage` is
// the font's bytes from the start of the name strings on, to edit as well.
std::string withNameRecords(std::string font, const std::function<void(NameRecord&, char* storage)>& edit);

}  // namespace graphics::testfonts
