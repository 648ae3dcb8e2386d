#pragma once
// Local identifiers as the platform writes them: a random UUID followed by
// a short kind suffix ("/L0/001" items, "/L0/040" albums).

#include <string>
#include <string_view>

namespace photos {

std::string newAssetIdentifier();
std::string newAlbumIdentifier();
// The fixed identifier of the smart album with the given subtype number.
std::string smartAlbumIdentifier(int subtype);

}  // namespace photos
