#include "platform/graphics/FontFileCheck.h"

#include <cstdint>

namespace graphics {

namespace {

// Far above any real font (a few dozen tables, a few faces per file).
constexpr uint32_t kMaxTables = 512;
constexpr uint32_t kMaxFonts = 256;

constexpr uint32_t tag(const char (&t)[5]) {
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8) |
           uint8_t(t[3]);
}

// Big-endian reads with every range checked against the bytes at hand.
class Bytes {
public:
    explicit Bytes(std::string_view data) : data_(data) {}
    uint64_t size() const { return data_.size(); }
    bool holds(uint64_t at, uint64_t length) const { return at <= data_.size() && length <= data_.size() - at; }
    uint8_t u8(uint64_t at) const { return uint8_t(byte(at)); }
    uint16_t u16(uint64_t at) const { return uint16_t((byte(at) << 8) | byte(at + 1)); }
    uint32_t u24(uint64_t at) const { return (uint32_t(byte(at)) << 16) | (uint32_t(byte(at + 1)) << 8) | byte(at + 2); }
    uint32_t u32(uint64_t at) const { return (uint32_t(u16(at)) << 16) | u16(at + 2); }
    Bytes part(uint64_t at, uint64_t length) const { return Bytes(data_.substr(at, length)); }

private:
    uint32_t byte(uint64_t at) const { return uint8_t(data_[at]); }
    std::string_view data_;
};

bool isSfntVersion(uint32_t version) {
    return version == 0x00010000 || version == tag("true") || version == tag("OTTO") || version == tag("typ1");
}

// One string or tag record: `length` bytes at `offset` into the storage.
std::string stringFault(uint64_t storage, uint64_t tableLength, uint32_t offset, uint32_t length) {
    if (storage + offset + length > tableLength) return "a name string lies outside the name table";
    return {};
}

// The names fontconfig reads to describe a face: families, styles, full
// and PostScript names.
bool isDescribingName(uint16_t nameId) {
    switch (nameId) {
        case 1: case 2: case 4: case 6: case 16: case 17: case 18: case 21: case 22: return true;
        default: return false;
    }
}

// fontconfig trims leading white space off a face's names with a copy onto
// itself: a name that starts with a tab, a line break or any other control
// character is refused before it gets there. No real font's name does.
bool startsWithControl(const Bytes& table, uint64_t record, uint64_t at) {
    uint16_t platform = table.u16(record), encoding = table.u16(record + 2), length = table.u16(record + 8);
    bool utf16 = platform == 0 || (platform == 3 && (encoding == 0 || encoding == 1 || encoding == 10));
    if (length < (utf16 ? 2 : 1)) return false;
    uint32_t first = utf16 ? table.u16(at) : table.u8(at);
    return first < 0x20 || first == 0x7f;
}

// The name table: its records, the language tags of format 1, and every
// string inside the storage that follows them.
std::string nameTableFault(const Bytes& table) {
    if (!table.holds(0, 6)) return "the name table is too short";
    uint16_t format = table.u16(0), count = table.u16(2);
    uint64_t storage = table.u16(4);
    uint64_t headerEnd = 6 + 12 * uint64_t(count);
    if (!table.holds(0, headerEnd)) return "the name records run past the name table";
    uint64_t langTags = 0;
    if (format == 1) {
        if (!table.holds(headerEnd, 2)) return "the name table's language tags run past it";
        langTags = table.u16(headerEnd);
        headerEnd += 2 + 4 * langTags;
        if (!table.holds(0, headerEnd)) return "the name table's language tags run past it";
    }
    if (storage < headerEnd || storage > table.size()) return "the name strings do not follow the name records";
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t record = 6 + 12 * i, offset = table.u16(record + 10);
        if (auto fault = stringFault(storage, table.size(), offset, table.u16(record + 8)); !fault.empty())
            return fault;
        if (isDescribingName(table.u16(record + 6)) && startsWithControl(table, record, storage + offset))
            return "a name of the font starts with a control character";
    }
    for (uint64_t i = 0; i < langTags; ++i) {
        uint64_t record = 6 + 12 * uint64_t(count) + 2 + 4 * i;
        if (auto fault = stringFault(storage, table.size(), table.u16(record + 2), table.u16(record)); !fault.empty())
            return fault;
    }
    return {};
}

// One font whose table directory starts at `at`; its table offsets count
// from the start of `file`.
std::string sfntFault(const Bytes& file, uint64_t at) {
    if (!file.holds(at, 12)) return "the font's table directory is cut short";
    if (!isSfntVersion(file.u32(at))) return "not a TrueType or OpenType font";
    uint32_t tables = file.u16(at + 4);
    if (tables == 0 || tables > kMaxTables) return "the font has " + std::to_string(tables) + " tables";
    if (!file.holds(at + 12, 16 * uint64_t(tables))) return "the font's table directory is cut short";
    for (uint32_t i = 0; i < tables; ++i) {
        uint64_t record = at + 12 + 16 * uint64_t(i);
        uint32_t offset = file.u32(record + 8), length = file.u32(record + 12);
        if (!file.holds(offset, length)) return "a table lies outside the file";
        if (file.u32(record) != tag("name")) continue;
        if (auto fault = nameTableFault(file.part(offset, length)); !fault.empty()) return fault;
    }
    return {};
}

// A collection: a header with the offsets of its fonts' directories.
std::string collectionFault(const Bytes& file) {
    if (!file.holds(0, 12)) return "the collection header is cut short";
    uint32_t fonts = file.u32(8);
    if (fonts == 0 || fonts > kMaxFonts) return "the collection holds " + std::to_string(fonts) + " fonts";
    if (!file.holds(12, 4 * uint64_t(fonts))) return "the collection header is cut short";
    for (uint32_t i = 0; i < fonts; ++i) {
        if (auto fault = sfntFault(file, file.u32(12 + 4 * uint64_t(i))); !fault.empty()) return fault;
    }
    return {};
}

std::string sfntOrCollectionFault(const Bytes& file) {
    if (file.holds(0, 4) && file.u32(0) == tag("ttcf")) return collectionFault(file);
    return sfntFault(file, 0);
}

// A resource fork: a header, the resources' data and a map whose type list
// leads to the 'sfnt' resources, each a font of its own.
std::string resourceForkFault(const Bytes& file) {
    constexpr const char* kNotAFont = "not a font file";
    if (!file.holds(0, 16)) return kNotAFont;
    uint32_t dataAt = file.u32(0), mapAt = file.u32(4), dataLength = file.u32(8), mapLength = file.u32(12);
    if (!file.holds(dataAt, dataLength) || !file.holds(mapAt, mapLength) || mapLength < 30) return kNotAFont;
    Bytes data = file.part(dataAt, dataLength), map = file.part(mapAt, mapLength);
    uint64_t typeList = map.u16(24);
    if (!map.holds(typeList, 2)) return kNotAFont;
    uint64_t types = uint64_t(map.u16(typeList)) + 1, fonts = 0;
    if (!map.holds(typeList + 2, 8 * types)) return kNotAFont;
    for (uint64_t t = 0; t < types; ++t) {
        uint64_t entry = typeList + 2 + 8 * t;
        if (map.u32(entry) != tag("sfnt")) continue;
        uint64_t count = uint64_t(map.u16(entry + 4)) + 1, refs = typeList + map.u16(entry + 6);
        if (!map.holds(refs, 12 * count)) return "the font resources lie outside the file";
        for (uint64_t r = 0; r < count; ++r) {
            uint64_t resource = map.u24(refs + 12 * r + 5);
            if (++fonts > kMaxFonts) return "the file holds more than " + std::to_string(kMaxFonts) + " fonts";
            if (!data.holds(resource, 4) || !data.holds(resource + 4, data.u32(resource)))
                return "a font resource lies outside the file";
            if (auto fault = sfntOrCollectionFault(data.part(resource + 4, data.u32(resource))); !fault.empty())
                return fault;
        }
    }
    return fonts == 0 ? kNotAFont : "";
}

}  // namespace

std::string fontFileFault(std::string_view data) {
    Bytes file(data);
    if (file.holds(0, 4) && (file.u32(0) == tag("ttcf") || isSfntVersion(file.u32(0))))
        return sfntOrCollectionFault(file);
    return resourceForkFault(file);
}

}  // namespace graphics
