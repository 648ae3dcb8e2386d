#pragma once
// One offer of the marketplace: a name, its details, the name of a picture
// among the app's resources, a price, and the picture's height over width.

#include <cstdint>
#include <string>

namespace velta {

struct MarketPlace {
    std::string name;
    std::string detail;
    std::string strUrl;
    int64_t price = 0;
    double imageRatio = 1;
};

}  // namespace velta
