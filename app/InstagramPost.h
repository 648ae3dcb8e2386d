#pragma once
// One scheduled Instagram post, kept in the keyed archive of the list under
// the user default "ScheduledPost" (ScheduledPostStore). Every field is
// archived as an object under its own name; a missing key decodes as
// nothing. `notificationId` is the record's identity and the "uid" of its
// reminder. `isPosted` is not archived.

#include <optional>
#include <string>

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Date.h"

namespace velta {

class InstagramPost : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "InstagramPost";

    std::optional<std::string> assetIdentifier;
    std::optional<std::string> caption;
    std::optional<foundation::Date> dateToSchedule;
    std::optional<std::string> notificationId;
    bool isPosted = false;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;

    // Registers the class with the unarchiver; safe to call again.
    static void registerClass();
};

}  // namespace velta
