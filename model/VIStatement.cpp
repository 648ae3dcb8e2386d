/*
 * Builds the one-line text that describes a prepared statement from its address, use count and
 * query.
 */
#include "model/VIStatement.h"

#include "platform/foundation/Format.h"

namespace velta {

std::string VIStatement::description() const {
    // The %p conversion expects a void pointer, hence the cast.
    return foundation::stringWithFormat("<VIStatement: %p> %d hit(s) for query %s", static_cast<const void*>(this),
                                        useCount, query.c_str());
}

}  // namespace velta
