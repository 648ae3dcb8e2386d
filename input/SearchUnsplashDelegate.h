#pragma once
// What the free-photo search tells the screen that pushed it. Both answers
// are optional (empty default bodies); the `respondsTo...` queries say
// whether a presenter takes them. The search never pops itself after a
// pick: the receiver does.

#include <memory>

#include "platform/graphics/Image.h"

namespace velta {

class SearchUnSplashViewController;

class SearchUnsplashDelegate {
public:
    virtual ~SearchUnsplashDelegate() = default;
    virtual void searchingDidCompleteWithImage(const graphics::ImagePtr& /*image*/,
                                               SearchUnSplashViewController& /*controller*/) {}
    virtual bool respondsToSearchingDidComplete() const { return true; }
    virtual void searchingDidCancelWithController(SearchUnSplashViewController& /*controller*/) {}
    virtual bool respondsToSearchingDidCancel() const { return true; }
};

}  // namespace velta
