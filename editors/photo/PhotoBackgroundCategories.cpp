/*
 * Builds the photo editor's category rules on the first call and returns that same object
 * afterwards.
 */
#include "editors/photo/PhotoBackgroundCategories.h"

namespace velta {

const BackgroundCategories& PhotoBackgroundCategories::rules() {
    static const BackgroundCategories categories({kBlur, kPolka, kColor, kUnsplash});
    return categories;
}

}  // namespace velta
