#pragma once
// One order of the marketplace, as its order list shows it. `url` names a
// picture among the app's resources; `date` is display text.

#include <cstdint>
#include <string>

namespace velta {

struct MarketPlaceOrder {
    std::string orderId, name, detail, userId, notes, url, date;
    int64_t price = 0;
    int64_t status = 0;
};

}  // namespace velta
