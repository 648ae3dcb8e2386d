#pragma once
// Pack zips that an installer must refuse, for tests that serve them from
// the local back end (BackendProcess::addPack) or hand them to an installer:
//
//   WrongTopFolder  a well-formed sticker pack whose top folder is not the
//                   pack's name
//   ParentEntry     a pack whose entries include "<pack>/../../escaped.txt"
//   AbsoluteEntry   a pack with an entry "/tmp/velta-escaped.txt"
//   Truncated       a well-formed pack cut off half way
//   Bomb            a pack of 11 pictures of 100 MiB of zeros each (1.1 GiB
//                   inflated, about 1 MB of zip), over any sane size cap
//
// The well-formed parts are laid out as a sticker pack: <pack>/<pack>.png,
// Thumb/1.png and Main/1.png (a 1 x 1 PNG each).

#include <filesystem>
#include <string>

namespace testsupport {

enum class HostileZip { WrongTopFolder, ParentEntry, AbsoluteEntry, Truncated, Bomb };

class HostileZips {
public:
    // Writes the zip to `path`; throws std::runtime_error when it cannot.
    static void write(HostileZip kind, const std::string& packName, const std::filesystem::path& path);
    // A well-formed sticker pack zip of that layout, for comparison.
    static void writeGood(const std::string& packName, const std::filesystem::path& path);
    static const char* name(HostileZip kind);
};

}  // namespace testsupport
