/*
 * Reads a picture's pixel size, orientation and capture date from its header, without decoding the
 * pixels where it can. fromFile loads a growing piece of the file and passes it to fromBytes,
 * which picks a reader by the sniffed format. For a JPEG, segments are walked in file order: an
 * EXIF segment fills in orientation and date, and the frame header that follows supplies the size
 * and ends the walk. Only when a megabyte is not enough does fromFile fall back to a full decode.
 */
#include "platform/photos/PictureInfo.h"

#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

#include "platform/graphics/ImageCodec.h"

namespace photos {
namespace {

constexpr size_t kFirstBytes = 64 << 10;
constexpr size_t kHeadBytes = 1 << 20;

uint32_t be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t be32(const uint8_t* p) { return (be16(p) << 16) | be16(p + 2); }

// A bounds-checked view over a TIFF structure (the EXIF payload).
class Tiff {
public:
    Tiff(const uint8_t* data, size_t size) : d_(data), n_(size) {
        if (n_ >= 8 && std::memcmp(d_, "II*\0", 4) == 0) ok_ = true, little_ = true;
        if (n_ >= 8 && std::memcmp(d_, "MM\0*", 4) == 0) ok_ = true, little_ = false;
    }
    bool ok() const { return ok_; }
    // Reads past the end give 0 instead of failing. forEachEntry treats offset 0 as no directory,
    // so a truncated pointer simply yields no entries.
    uint32_t u16(size_t at) const {
        if (at + 2 > n_) return 0;
        return little_ ? (uint32_t(d_[at + 1]) << 8 | d_[at]) : be16(d_ + at);
    }
    uint32_t u32(size_t at) const {
        if (at + 4 > n_) return 0;
        return little_ ? (u16(at + 2) << 16 | u16(at)) : be32(d_ + at);
    }
    // Calls fn(tag, type, count, entryOffset) for each entry of the IFD at `ifd`.
    template <typename Fn>
    void forEachEntry(size_t ifd, Fn fn) const {
        // A directory is a two-byte count followed by 12-byte entries, so entry 2 of a directory
        // at offset 8 starts at 8 + 2 + 24 = 34. The limit of 512 bounds the work when the count
        // is corrupt.
        if (ifd == 0 || ifd + 2 > n_) return;
        uint32_t count = u16(ifd);
        for (uint32_t i = 0; i < count && i < 512; ++i) {
            size_t e = ifd + 2 + size_t(i) * 12;
            if (e + 12 > n_) return;
            fn(u16(e), u16(e + 2), u32(e + 4), e);
        }
    }
    const uint8_t* at(size_t offset, size_t length) const {
        // The second test catches a sum that wraps round where size_t is 32 bits wide.
        return offset + length <= n_ && offset + length >= offset ? d_ + offset : nullptr;
    }

private:
    const uint8_t* d_;
    size_t n_;
    bool ok_ = false, little_ = true;
};

void readExif(const uint8_t* payload, size_t size, PictureInfo& info) {
    Tiff tiff(payload, size);
    if (!tiff.ok()) return;
    // Stays 0 when the first directory has no pointer to the EXIF one, which makes the second walk
    // below do nothing.
    size_t exifIfd = 0;
    tiff.forEachEntry(tiff.u32(4), [&](uint32_t tag, uint32_t, uint32_t, size_t e) {
        if (tag == 0x0112) {
            uint32_t o = tiff.u16(e + 8);
            if (o >= 1 && o <= 8) info.orientation = int(o);
        } else if (tag == 0x8769) {
            exifIfd = tiff.u32(e + 8);
        }
    });
    tiff.forEachEntry(exifIfd, [&](uint32_t tag, uint32_t type, uint32_t count, size_t e) {
        // The date must be ASCII (type 2) with at least the 19 characters of "YYYY:MM:DD
        // HH:MM:SS". That is too long for the entry's own four value bytes, so they hold an offset
        // from the start of the TIFF data.
        if (tag != 0x9003 || type != 2 || count < 19) return;
        const uint8_t* text = count <= 4 ? tiff.at(e + 8, count) : tiff.at(tiff.u32(e + 8), count);
        if (text) info.dateTimeOriginal = PictureInfo::parseExifDate(reinterpret_cast<const char*>(text), 19);
    });
}

std::optional<PictureInfo> readJpeg(const uint8_t* d, size_t n) {
    PictureInfo info;
    // Skips the two-byte start marker; from here on, i stands on the 0xFF of a marker.
    size_t i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xFF) return std::nullopt;
        uint8_t marker = d[i + 1];
        // Extra 0xFF bytes may pad the space before a marker.
        if (marker == 0xFF) { ++i; continue; }
        // These markers stand alone, with no length field after them.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { i += 2; continue; }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header before the scan
        size_t length = be16(d + i + 2);
        if (length < 2) return std::nullopt;
        const uint8_t* seg = d + i + 4;
        size_t segSize = length - 2;
        // The segment is cut off by the end of the buffer. fromFile responds to the empty result
        // by trying again with more bytes.
        if (i + 2 + length > n) return std::nullopt;
        if (marker == 0xE1 && segSize > 6 && std::memcmp(seg, "Exif\0\0", 6) == 0) readExif(seg + 6, segSize - 6, info);
        // Frame headers use C0 to CF, apart from C4, C8 and CC, which mark other things such as
        // Huffman tables.
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof && segSize >= 5) {
            int h = int(be16(seg + 1)), w = int(be16(seg + 3));
            if (w <= 0 || h <= 0) return std::nullopt;
            // Orientations 5 to 8 include a quarter turn, so the sides are swapped to give the
            // size as shown: 4032 x 3024 with orientation 6 becomes 3024 x 4032.
            bool quarter = info.orientation >= 5;
            info.pixelWidth = quarter ? h : w;
            info.pixelHeight = quarter ? w : h;
            return info;
        }
        // The length counts its own two bytes but not the marker's, so a length of 16 moves i on
        // by 18.
        i += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<foundation::Date> PictureInfo::parseExifDate(const char* text, size_t size) {
    if (size < 19) return std::nullopt;
    std::tm tm{};
    int fields[6];
    // Digits are taken from fixed positions and the separators between them are not checked.
    const int starts[6] = {0, 5, 8, 11, 14, 17}, lengths[6] = {4, 2, 2, 2, 2, 2};
    for (int f = 0; f < 6; ++f) {
        int v = 0;
        for (int k = 0; k < lengths[f]; ++k) {
            char c = text[starts[f] + k];
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        fields[f] = v;
    }
    // Also turns away the all-zero date some cameras write when their clock is unset. Second 60
    // allows for a leap second.
    if (fields[0] < 1900 || fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31 ||
        fields[3] > 23 || fields[4] > 59 || fields[5] > 60)
        return std::nullopt;
    tm.tm_year = fields[0] - 1900;
    tm.tm_mon = fields[1] - 1;
    tm.tm_mday = fields[2];
    tm.tm_hour = fields[3];
    tm.tm_min = fields[4];
    tm.tm_sec = fields[5];
    // The text carries no time zone, so mktime reads it as local time; -1 lets it work out whether
    // daylight saving applied.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == std::time_t(-1)) return std::nullopt;
    return foundation::Date::fromUnixTime(double(t));
}

std::optional<PictureInfo> PictureInfo::fromBytes(const uint8_t* data, size_t size) {
    switch (graphics::ImageCodec::sniff(data, size)) {
        case graphics::ImageFormat::JPEG:
            return readJpeg(data, size);
        case graphics::ImageFormat::PNG: {
            if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
            PictureInfo info;
            // PNG sizes are big-endian: bytes 00 00 07 80 give 1920. Values too large for an int
            // turn negative and are rejected below.
            info.pixelWidth = int(be32(data + 16));
            info.pixelHeight = int(be32(data + 20));
            if (info.pixelWidth <= 0 || info.pixelHeight <= 0) return std::nullopt;
            return info;
        }
        case graphics::ImageFormat::GIF: {
            if (size < 10) return std::nullopt;
            PictureInfo info;
            // GIF sizes are little-endian: bytes 80 02 give 640.
            info.pixelWidth = int(data[6] | (data[7] << 8));
            info.pixelHeight = int(data[8] | (data[9] << 8));
            if (info.pixelWidth <= 0 || info.pixelHeight <= 0) return std::nullopt;
            return info;
        }
        default:
            return std::nullopt;
    }
}

std::optional<PictureInfo> PictureInfo::fromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Most headers fit in the first 64 KB; large EXIF blocks need more.
    std::vector<uint8_t> head;
    // The second pass keeps the bytes already read and appends up to a megabyte in total.
    for (size_t want : {kFirstBytes, kHeadBytes}) {
        size_t had = head.size();
        head.resize(want);
        in.read(reinterpret_cast<char*>(head.data() + had), std::streamsize(want - had));
        head.resize(had + size_t(in.gcount()));
        if (auto info = fromBytes(head.data(), head.size())) return info;
        // The whole file is already in memory, so more reading cannot help: a 100 KB file ends
        // here on the second pass.
        if (head.size() < want) return std::nullopt;
    }
    // A JPEG whose frame header comes after a megabyte of other segments.
    auto decoded = graphics::ImageCodec::decodeFile(path);
    if (!decoded) return std::nullopt;
    PictureInfo info;
    // These sizes already take the orientation into account, so they are not swapped again.
    info.pixelWidth = decoded.image->orientedPixelWidth();
    info.pixelHeight = decoded.image->orientedPixelHeight();
    info.orientation = int(decoded.image->orientation());
    return info;
}

}  // namespace photos
