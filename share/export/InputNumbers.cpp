/*
 * Checks JSON numbers against a range and throws on the first one that fails. The whole-number,
 * optional and array readers all go through checkedNumber(), so the type test and the range test
 * live in one place.
 */
#include "share/export/InputNumbers.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace velta {

namespace {

[[noreturn]] void refuse(std::string_view key, NumberRange range) {
    throw std::invalid_argument("\"" + std::string(key) + "\" must be a number from " +
                                foundation::Json(range.low).dump() + " to " + foundation::Json(range.high).dump());
}

}  // namespace

double checkedNumber(const foundation::Json& value, std::string_view key, NumberRange range) {
    if (!value.is_number()) refuse(key, range);
    double v = value.get<double>();
    if (!(v >= range.low && v <= range.high)) refuse(key, range);  // NaN fails too
    return v;
}

double numberOr(const foundation::Json& object, std::string_view key, double fallback, NumberRange range) {
    // Only an absent key gives the fallback; a key that is present with a null or a string is
    // refused.
    auto it = object.find(std::string(key));
    return it == object.end() ? fallback : checkedNumber(*it, key, range);
}

int checkedWholeNumber(const foundation::Json& value, std::string_view key, NumberRange range) {
    double v = checkedNumber(value, key, range);
    // 3.0 passes and gives 3, while 2.5 is refused. The range is tested before the cast, so it
    // must itself fit an int.
    if (v != std::trunc(v)) refuse(key, range);
    return static_cast<int>(v);
}

std::vector<double> checkedNumbers(const foundation::Json& value, std::string_view key, size_t count,
                                   NumberRange range) {
    // The count is tested before the elements, so a short array is reported by its length.
    if (!value.is_array() || value.size() != count)
        throw std::invalid_argument("\"" + std::string(key) + "\" must hold " + std::to_string(count) + " numbers");
    std::vector<double> out;
    for (const auto& v : value) out.push_back(checkedNumber(v, key, range));
    return out;
}

}  // namespace velta
