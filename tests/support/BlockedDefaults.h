#pragma once
// Makes every write of the standard user defaults fail while it lives, the
// way a full or broken disk would: a folder stands where the defaults file
// is renamed to. What the file held is put back when it ends.
//
//   {
//       testsupport::BlockedDefaults blocked;
//       EXPECT_FALSE(foundation::UserDefaults::standard().setBool("k", true));
//   }

#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/UserDefaults.h"

namespace testsupport {

class BlockedDefaults {
public:
    BlockedDefaults() : file_(foundation::UserDefaults::standard().file()) {
        std::error_code ec;
        saved_ = foundation::readFile(file_);
        std::filesystem::remove(file_, ec);
        std::filesystem::create_directories(file_ / "in-the-way", ec);
    }
    ~BlockedDefaults() {
        std::error_code ec;
        std::filesystem::remove_all(file_, ec);
        if (saved_) foundation::writeFileAtomically(file_, *saved_);
    }
    BlockedDefaults(const BlockedDefaults&) = delete;
    BlockedDefaults& operator=(const BlockedDefaults&) = delete;

private:
    std::filesystem::path file_;
    std::optional<std::string> saved_;
};

}  // namespace testsupport
