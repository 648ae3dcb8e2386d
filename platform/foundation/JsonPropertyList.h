#pragma once
// Conversion between JSON values and property-list values, so that answers
// read as JSON can be kept in the user defaults and read back.
//
// JSON to property list: objects become dictionaries, arrays arrays,
// strings strings, true/false booleans; integers stay integers and other
// numbers become reals. Nulls have no property-list form: a null member of
// an object or element of an array is left out, at any depth. An unsigned
// integer above the largest signed 64-bit value becomes the nearest real
// (a property-list integer is signed). Text that is not well-formed UTF-8
// has its bad bytes replaced by U+FFFD.
//
// Property list to JSON: the reverse, with booleans, integers and reals
// kept apart. Values JSON has no form for (data, dates, archive UIDs,
// nulls, and reals that are not finite) are left out of their dictionary or
// array; such a value at the top gives nothing. Strings and keys come out
// as well-formed UTF-8.
//
// Trees deeper than PropertyList::kMaxDepth are refused either way.

#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace foundation {

// Nothing, with the reason in `error`, for a null at the top or a tree too deep.
std::optional<PropertyList> propertyListFromJson(const Json& value, std::string* error = nullptr);
// Nothing, with the reason in `error`, for a value JSON has no form for at
// the top or a tree too deep.
std::optional<Json> jsonFromPropertyList(const PropertyList& value, std::string* error = nullptr);

}  // namespace foundation
