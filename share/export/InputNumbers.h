#pragma once
// Numbers read from a hand-over's JSON, checked against the range the
// export works in before anything uses them. A number outside its range,
// or a value that is no number, is refused by a std::invalid_argument
// naming the key: a transition of 1e30 or a clip end of 1e300 s never
// reaches a conversion it would overflow.
//
//   kSecondsRange   0 .. 86400     clip starts and ends, music offset, transition length
//   kFactorRange    0 .. 1000      volumes, zoom, intensity, blur radius
//   kSpeedRange     0.01 .. 100    a clip's speed
//   kPointRange     -1e6 .. 1e6    rectangles, points and sizes in points
//   kTypeRange      0 .. 1000      whole numbers naming a kind (transitions)

#include <string_view>
#include <vector>

#include "platform/foundation/Json.h"

namespace velta {

struct NumberRange {
    double low, high;
};

inline constexpr NumberRange kSecondsRange{0, 86400};
inline constexpr NumberRange kFactorRange{0, 1000};
inline constexpr NumberRange kSpeedRange{0.01, 100};
inline constexpr NumberRange kPointRange{-1e6, 1e6};
inline constexpr NumberRange kTypeRange{0, 1000};

// `value` when it is a number within `range`.
double checkedNumber(const foundation::Json& value, std::string_view key, NumberRange range);
// The number under `key` of `object`; `fallback` when the key is absent.
double numberOr(const foundation::Json& object, std::string_view key, double fallback, NumberRange range);
// A whole number within `range`.
int checkedWholeNumber(const foundation::Json& value, std::string_view key, NumberRange range);
// An array of exactly `count` numbers within `range`.
std::vector<double> checkedNumbers(const foundation::Json& value, std::string_view key, size_t count,
                                   NumberRange range);

}  // namespace velta
