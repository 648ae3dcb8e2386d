/*
 * Builds sticker pack zips that are either well formed or broken in one chosen way. Each kind
 * starts from the same good layout and then gets a different top folder, one entry with an
 * escaping path, a cut in the middle or a set of hugely inflating entries. Entries go through a
 * small writer over minizip, which either stores bytes as they are or takes data deflated
 * beforehand. That second way lets the large entries share a single compressed buffer and
 * checksum.
 */
#include "tests/support/HostileZips.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// A 1 x 1 opaque white PNG.
const std::vector<unsigned char> kTinyPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xFF, 0xFF, 0xFF, 0x3F, 0x00, 0x05, 0xFE, 0x02, 0xFE,
    0xA7, 0x35, 0x81, 0x84, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// 100 << 20 is 104,857,600 bytes an entry; eleven of them inflate to 1,153,433,600 bytes.
constexpr uLong kBombEntryBytes = 100ul << 20;
constexpr int kBombEntries = 11;

// Owns the minizip handle. Call close() once the last entry is in: it reports a failure to finish
// the archive and clears the handle, while the destructor closes what an exception left open and
// ignores the result.
class ZipWriter {
public:
    explicit ZipWriter(const fs::path& path) : zip_(zipOpen64(path.c_str(), APPEND_STATUS_CREATE)) {
        if (!zip_) throw std::runtime_error("cannot create " + path.string());
    }
    ~ZipWriter() {
        if (zip_) zipClose(zip_, nullptr);
    }
    void add(const std::string& name, const std::vector<unsigned char>& bytes) {
        zip_fileinfo info{};
        // Method 0 stores the bytes without compression. A folder is an entry whose name ends in a
        // slash and which has no bytes, so the write is left out for it.
        if (zipOpenNewFileInZip64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1) != ZIP_OK ||
            (!bytes.empty() && zipWriteInFileInZip(zip_, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK) ||
            zipCloseFileInZip(zip_) != ZIP_OK)
            throw std::runtime_error("cannot add " + name);
    }
    // An entry whose deflated data is given whole, with its real size and CRC.
    void addRaw(const std::string& name, const std::vector<unsigned char>& deflated, uLong size, uLong crc) {
        zip_fileinfo info{};
        // The raw flag makes minizip write the bytes untouched. It then cannot work out the
        // inflated size and checksum by itself, which is why they are handed over when the entry
        // is closed.
        if (zipOpenNewFileInZip2_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1, 1) !=
                ZIP_OK ||
            zipWriteInFileInZip(zip_, deflated.data(), static_cast<unsigned>(deflated.size())) != ZIP_OK ||
            zipCloseFileInZipRaw64(zip_, size, crc) != ZIP_OK)
            throw std::runtime_error("cannot add " + name);
    }
    void close() {
        if (zipClose(zip_, nullptr) != ZIP_OK) throw std::runtime_error("cannot finish a zip");
        zip_ = nullptr;
    }

private:
    zipFile zip_;
};

void addPackFiles(ZipWriter& zip, const std::string& top) {
    zip.add(top + "/", {});
    zip.add(top + "/" + top + ".png", kTinyPng);
    zip.add(top + "/Thumb/", {});
    zip.add(top + "/Thumb/1.png", kTinyPng);
    zip.add(top + "/Main/", {});
    zip.add(top + "/Main/1.png", kTinyPng);
}

// Raw deflate of `size` zero bytes.
std::vector<unsigned char> deflatedZeros(uLong size) {
    z_stream s{};
    // The negative window size leaves out the zlib header and trailer, because a zip entry holds
    // bare deflate data.
    if (deflateInit2(&s, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
    std::vector<unsigned char> zeros(1 << 20, 0), out, chunk(1 << 16);
    uLong left = size;
    int flush = Z_NO_FLUSH;
    // Feeds at most 1 MiB a round, so 100 MiB takes 100 rounds, the last with Z_FINISH. A size of
    // 0 still runs one round and yields a valid empty stream.
    do {
        uLong now = std::min<uLong>(left, zeros.size());
        left -= now;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        s.next_in = zeros.data();
        s.avail_in = static_cast<uInt>(now);
        // A chunk filled to the brim may mean that more output is waiting, so deflate is called
        // again until it leaves room.
        do {
            s.next_out = chunk.data();
            s.avail_out = static_cast<uInt>(chunk.size());
            deflate(&s, flush);
            out.insert(out.end(), chunk.begin(), chunk.end() - s.avail_out);
        } while (s.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&s);
    return out;
}

// The checksum in a zip covers the inflated bytes, so it is taken over the zeros themselves and
// not over their deflated form. Going piece by piece gives the same value as one pass.
uLong crcOfZeros(uLong size) {
    std::vector<unsigned char> zeros(1 << 20, 0);
    uLong crc = crc32(0, nullptr, 0);
    for (uLong left = size; left > 0;) {
        uLong now = std::min<uLong>(left, zeros.size());
        crc = crc32(crc, zeros.data(), static_cast<uInt>(now));
        left -= now;
    }
    return crc;
}

}  // namespace

const char* HostileZips::name(HostileZip kind) {
    switch (kind) {
        case HostileZip::WrongTopFolder: return "WrongTopFolder";
        case HostileZip::ParentEntry: return "ParentEntry";
        case HostileZip::AbsoluteEntry: return "AbsoluteEntry";
        case HostileZip::Truncated: return "Truncated";
        case HostileZip::Bomb: return "Bomb";
    }
    return "?";
}

void HostileZips::writeGood(const std::string& packName, const fs::path& path) {
    ZipWriter zip(path);
    addPackFiles(zip, packName);
    zip.close();
}

void HostileZips::write(HostileZip kind, const std::string& packName, const fs::path& path) {
    switch (kind) {
        case HostileZip::WrongTopFolder:
            // For the pack "EVIL" the top folder becomes "EVIL OTHER", and the picture inside it
            // is renamed to match.
            writeGood(packName + " OTHER", path);
            return;
        case HostileZip::ParentEntry:
        case HostileZip::AbsoluteEntry: {
            ZipWriter zip(path);
            addPackFiles(zip, packName);
            // The bad entry comes after the good files, so an installer that checks entries only
            // as it unpacks them has already written some. In "EVIL/../../escaped.txt" the first
            // ".." leaves the pack's folder and the second leaves the folder it is unpacked into.
            zip.add(kind == HostileZip::ParentEntry ? packName + "/../../escaped.txt" : "/tmp/velta-escaped.txt",
                    {'e', 's', 'c', 'a', 'p', 'e', 'd'});
            zip.close();
            return;
        }
        case HostileZip::Truncated: {
            writeGood(packName, path);
            // The inner block closes the reader before the same file is opened again and emptied.
            std::vector<char> bytes;
            {
                std::ifstream in(path, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
            }
            // A zip keeps its central directory at the end, so the first half lacks it. An odd
            // size rounds down: 1001 bytes leave 500.
            std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size() / 2);
            return;
        }
        case HostileZip::Bomb: {
            const auto deflated = deflatedZeros(kBombEntryBytes);
            const uLong crc = crcOfZeros(kBombEntryBytes);
            ZipWriter zip(path);
            addPackFiles(zip, packName);
            // Numbering starts at 2 because Main/1.png is already there, so the entries run from
            // 2.png to 12.png.
            for (int i = 0; i < kBombEntries; ++i)
                zip.addRaw(packName + "/Main/" + std::to_string(i + 2) + ".png", deflated, kBombEntryBytes, crc);
            zip.close();
            return;
        }
    }
}

}  // namespace testsupport
