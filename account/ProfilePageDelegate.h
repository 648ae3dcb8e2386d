#pragma once
// What the profile pager tells the profile screen: the page now shown
// and, through the pages, where the header now sits (0 or negative).

#include <cstddef>

#include "home/DraftViewController.h"

namespace velta {

class ProfilePageDelegate : public DraftPageDelegate {
public:
    virtual void pageChangedatIndex(size_t /*index*/) {}
    void topSapcingChanged(double /*constant*/) override {}
};

}  // namespace velta
