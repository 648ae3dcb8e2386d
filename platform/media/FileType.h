#pragma once
// Container kinds a movie or sound can be written as.

#include <string>

namespace media {

enum class FileType { QuickTimeMovie, MPEG4, AppleM4A };

// The FFmpeg muxer that writes the type.
inline const char* containerName(FileType t) {
    switch (t) {
        case FileType::MPEG4: return "mp4";
        case FileType::AppleM4A: return "ipod";
        default: return "mov";
    }
}

}  // namespace media
