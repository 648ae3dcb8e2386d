#pragma once
// Helpers shared by the fuzz targets (tests/fuzz/*Fuzz.cpp). Each target
// defines LLVMFuzzerTestOneInput; it is linked either with libFuzzer or
// with FuzzDriver.cpp, which runs it over the saved inputs.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzzsupport {

// The input as text.
inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Silences the log: the readers log a line for most bad inputs.
void quietLogs();

// An empty folder of this process's own under the temporary folder, made
// on first use and removed at exit.
const std::filesystem::path& scratchFolder();

// Quiet logs and the app's container in the scratch folder, set up on the
// first call; the run ends when the container cannot be made.
void useScratchContainer();

// Removes everything inside `folder`, keeping the folder.
void emptyFolder(const std::filesystem::path& folder);

// Ends the run with a message when a property that must hold does not;
// `detail` (a reason the code gave) is printed after it.
[[noreturn]] void violated(const char* what, std::string_view detail = {});

}  // namespace fuzzsupport
