#pragma once
// Writes test archives with minizip's writer, including hostile ones:
// any entry name, Unix link entries, and sizes or checksums that lie.

#include <minizip/zip.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ziptest {

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool isLink = false;          // a Unix symbolic link whose target is `bytes`
    bool lieAboutSize = false;    // stored raw with a declared size of `declaredSize`
    uint64_t declaredSize = 0;
};

inline bool writeZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    zipFile zf = zipOpen64(path.c_str(), 0);
    if (!zf) return false;
    bool ok = true;
    for (const auto& e : entries) {
        zip_fileinfo info{};
        unsigned mode = e.isLink ? (S_IFLNK | 0777) : (e.name.back() == '/' ? (S_IFDIR | 0755) : (S_IFREG | 0644));
        info.external_fa = static_cast<uLong>(mode) << 16;
        uLong madeBy = (3u << 8) | 20;  // Unix, zip 2.0
        int raw = e.lieAboutSize ? 1 : 0;
        int method = e.lieAboutSize ? 0 : Z_DEFLATED;
        ok = ok && zipOpenNewFileInZip4_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                           Z_DEFAULT_COMPRESSION, raw, -MAX_WBITS, DEF_MEM_LEVEL,
                                           Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, 0, 1) == ZIP_OK;
        if (!e.bytes.empty())
            ok = ok && zipWriteInFileInZip(zf, e.bytes.data(), static_cast<unsigned>(e.bytes.size())) == ZIP_OK;
        if (e.lieAboutSize) {
            uLong crc = crc32(0, reinterpret_cast<const Bytef*>(e.bytes.data()), static_cast<uInt>(e.bytes.size()));
            ok = ok && zipCloseFileInZipRaw64(zf, e.declaredSize, crc) == ZIP_OK;
        } else {
            ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
        }
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

}  // namespace ziptest
