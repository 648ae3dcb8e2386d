/*
 * Builds font files in memory for the registry tests: renamed copies of installed fonts, edited
 * name tables, and fonts wrapped as a collection or a .dfont. All of it works on raw bytes held in
 * std::string, with big-endian numbers read and written by small helpers. The helpers check no
 * bounds and recompute no checksums, so the input has to be a complete font.
 */
#include "tests/platform/graphics/FontTestFiles.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace graphics::testfonts {

namespace fs = std::filesystem;

const std::filesystem::path kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& data) {
    std::ofstream out(p, std::ios::binary);
    out << data;
}

// Replaces the name wherever it occurs in the file, not only in the name table. Both names must
// have the same length, or every table behind the first replacement would move away from its
// recorded offset.
std::string renamedFont(const fs::path& source, const std::string& from, const std::string& to) {
    std::string data = readAll(source);
    auto replaceAll = [&](const std::string& a, const std::string& b) {
        // The search goes on behind the inserted text, so a new name that contains the old one is
        // not replaced again without end.
        for (size_t at = data.find(a); at != std::string::npos; at = data.find(a, at + b.size()))
            data.replace(at, a.size(), b);
    };
    auto utf16 = [](const std::string& s) {
        std::string out;
        // Puts a zero byte before each character, so "De" becomes 00 44 00 65. This is right for
        // ASCII names only.
        for (char c : s) out += std::string(1, '\0') + c;
        return out;
    };
    replaceAll(from, to);
    replaceAll(utf16(from), utf16(to));
    return data;
}

namespace {
// Each byte goes through uint8_t first, because a plain char above 0x7F may be negative and would
// spill ones into the higher bits.
uint32_t be32(const std::string& d, size_t at) {
    return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
           (uint32_t(uint8_t(d[at + 2])) << 8) | uint8_t(d[at + 3]);
}
void putBe32(std::string& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = char((v >> (24 - 8 * i)) & 0xff);
}

uint16_t be16(const std::string& d, size_t at) { return uint16_t((uint8_t(d[at]) << 8) | uint8_t(d[at + 1])); }
void putBe16(std::string& d, size_t at, uint16_t v) {
    d[at] = char(v >> 8);
    d[at + 1] = char(v & 0xff);
}

}  // namespace

uint32_t be32At(const std::string& data, size_t at) { return be32(data, at); }
void putBe32At(std::string& data, size_t at, uint32_t value) { putBe32(data, at, value); }

// The table count is at byte 4 and the 16-byte records start at 12, so record 2 is at 44. Returns
// npos when no record has the tag.
size_t tableRecord(const std::string& font, const char* tag) {
    unsigned tables = be16(font, 4);
    for (unsigned t = 0; t < tables; ++t) {
        size_t record = 12 + 16 * t;
        if (font.compare(record, 4, tag) == 0) return record;
    }
    return std::string::npos;
}

// The font must have a name table, as the result of tableRecord() is used unchecked. Edits can
// change record fields and overwrite stored strings but not resize anything, which keeps the
// storage pointer valid.
std::string withNameRecords(std::string font, const std::function<void(NameRecord&, char* storage)>& edit) {
    size_t table = be32(font, tableRecord(font, "name") + 8);
    unsigned count = be16(font, table + 2);
    char* storage = font.data() + table + be16(font, table + 4);
    for (unsigned i = 0; i < count; ++i) {
        size_t at = table + 6 + 12 * i;
        NameRecord r{be16(font, at), be16(font, at + 2), be16(font, at + 4),
                     be16(font, at + 6), be16(font, at + 8), be16(font, at + 10)};
        edit(r, storage);
        // The order must match that of the reads above, since each value goes back to the next two
        // bytes.
        for (uint16_t v : {r.platform, r.encoding, r.language, r.nameId, r.length, r.offset}) {
            putBe16(font, at, v);
            at += 2;
        }
    }
    return font;
}

std::string collectionOf(const std::vector<std::string>& fonts) {
    std::string out = "ttcf";
    out += std::string("\0\1\0\0", 4);
    out += std::string(4, '\0');
    putBe32(out, 8, uint32_t(fonts.size()));
    // Twelve fixed bytes and one 4-byte offset a font, so two fonts give a header of 20 bytes and
    // the first one starts there.
    size_t header = out.size() + 4 * fonts.size();
    out.resize(header, '\0');
    for (size_t i = 0; i < fonts.size(); ++i) {
        while (out.size() % 4) out += '\0';
        size_t base = out.size();
        putBe32(out, 12 + 4 * i, uint32_t(base));
        std::string font = fonts[i];
        unsigned tables = (uint8_t(font[4]) << 8) | uint8_t(font[5]);
        for (unsigned t = 0; t < tables; ++t) {
            size_t record = 12 + 16 * t + 8;
            // Table offsets in a collection count from the start of the whole file, so each grows
            // by the position of its font.
            putBe32(font, record, be32(font, record) + uint32_t(base));
        }
        out += font;
    }
    return out;
}

std::string dfontOf(const std::string& font) {
    auto be16 = [](uint16_t v) { return std::string{char(v >> 8), char(v & 0xff)}; };
    auto be32s = [](uint32_t v) { return std::string{char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)}; };
    const uint32_t dataOffset = 256;
    std::string data = be32s(uint32_t(font.size())) + font;
    // The map: a 16-byte header copy (zeros), next-map handle, file reference,
    // attributes, type list and name list offsets; one type 'sfnt' with one
    // resource (id 128, no name, data at offset 0).
    std::string typeList = be16(0) + "sfnt" + be16(0) + be16(2 + 8);
    // Counts in a resource map are stored less one, so the zeros above mean one type and one
    // resource. The type list is 2 + 8 = 10 bytes long, which is also the offset from its start to
    // this reference list.
    std::string refList = be16(128) + be16(0xFFFF) + be32s(0) + be32s(0);
    const uint16_t typeListOffset = 28;
    std::string map = std::string(16, '\0') + be32s(0) + be16(0) + be16(0) + be16(typeListOffset);
    // The name list would begin at 28 + 10 + 12 = 50, which is exactly where the map ends, as the
    // resource has no name.
    map += be16(uint16_t(typeListOffset + typeList.size() + refList.size()));
    map += typeList + refList;
    uint32_t mapOffset = dataOffset + uint32_t(data.size());
    std::string header = be32s(dataOffset) + be32s(mapOffset) + be32s(uint32_t(data.size())) + be32s(uint32_t(map.size()));
    // Pads the 16 header bytes to 256, so that the data really starts at dataOffset.
    header.resize(dataOffset, '\0');
    return header + data + map;
}

}  // namespace graphics::testfonts
