#include "model/CollageObject.h"

#include "model/ArchiveForms.h"

namespace velta {

void CollageObject::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeInt64("type", static_cast<int64_t>(type));
    encodeFileURL(coder, "mainURL", mainURL);
    coder.encodeString("strFilterLUTPath", strFilterLUTPath);
    coder.encodeString("originalVideoSize", originalVideoSize);
    coder.encodeInt64("videoOrientation", videoOrientation);
    encodeMediaTime(coder, "videoStartTime", videoStartTime);
    encodeMediaTime(coder, "videoEndTime", videoEndTime);
    coder.encodeDouble("videoVolume", videoVolume);
}

void CollageObject::initWithCoder(foundation::KeyedUnarchiver& coder) {
    type = static_cast<uint64_t>(coder.decodeInt64("type"));
    mainURL = decodeFileURL(coder, "mainURL");
    strFilterLUTPath = coder.decodeString("strFilterLUTPath").value_or("");
    originalVideoSize = coder.decodeString("originalVideoSize").value_or("");
    videoOrientation = coder.decodeInt64("videoOrientation");
    videoStartTime = decodeMediaTime(coder, "videoStartTime");
    videoEndTime = decodeMediaTime(coder, "videoEndTime");
    videoVolume = coder.decodeDouble("videoVolume");
    filteredURL.reset();
}

}  // namespace velta
