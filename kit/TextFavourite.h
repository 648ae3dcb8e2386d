#pragma once
// A saved text style (a favourite): the text, its whole style (TextStyle,
// archived under the same keys as a text layer's) and a thumbnail under
// "thumb".

#include <memory>
#include <string>

#include "model/TextStyle.h"
#include "platform/foundation/Archivable.h"
#include "platform/graphics/Image.h"

namespace velta {

class TextFavourite : public foundation::Archivable, public TextStyle {
public:
    static constexpr const char* kClassName = "TextFavourite";

    graphics::ImagePtr thumb;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

using TextFavouritePtr = std::shared_ptr<TextFavourite>;

}  // namespace velta
