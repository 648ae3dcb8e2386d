/*
 * Saves and restores one draft through the keyed archive; both methods must use the same key and
 * type for each field, while their order may differ because values are looked up by key.
 */
#include "model/Draft.h"

#include "model/ArchiveForms.h"

namespace velta {

void Draft::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    encodeString(coder, "draftName", draftName);
    // A draft without a date stores an empty value under the key rather than leaving it out.
    coder.encodeObject("draftDate", draftDate ? foundation::ArchiveValue(*draftDate) : foundation::ArchiveValue());
    coder.encodeInt64("draftType", static_cast<int64_t>(draftType));
    encodeString(coder, "draftPath", draftPath);
    encodeString(coder, "draftThumbPath", draftThumbPath);
    coder.encodeObject("draftImage", draftImage);
    coder.encodeObject("draftVideo", draftVideo);
    coder.encodeObject("draftCollage", draftCollage);
    coder.encodeObject("draftTemplate", draftTemplate);
}

void Draft::initWithCoder(foundation::KeyedUnarchiver& coder) {
    draftName = coder.decodeString("draftName");
    draftType = static_cast<uint64_t>(coder.decodeInt64("draftType"));
    draftDate = coder.decodeDate("draftDate");
    draftPath = coder.decodeString("draftPath");
    draftThumbPath = coder.decodeString("draftThumbPath");
    // All four editor records are read whatever draftType is, so nothing here ties the type to the
    // record present.
    draftImage = coder.decodeObjectOfClass<ImageEditor>("draftImage");
    draftVideo = coder.decodeObjectOfClass<VideoEditor>("draftVideo");
    draftCollage = coder.decodeObjectOfClass<Collage>("draftCollage");
    draftTemplate = coder.decodeObjectOfClass<TemplateEditor>("draftTemplate");
}

}  // namespace velta
