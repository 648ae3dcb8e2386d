#pragma once
// A category of the sample template catalogue that exists for searching:
// "Bday", kCount plain templates (a photo slot in a white frame and a
// caption in the fallback face), so that a search for "bday" finds more than two pages of 14.

#include "resources/packs/TemplateSamples.h"

namespace packs {

class TemplateSearchSamples {
public:
    static constexpr int kCount = 30;
    static constexpr int kFirstId = 1401;
    static TemplateCategorySample bday();
};

}  // namespace packs
