#pragma once
// Told by the invitation sheet that an invitation went out.

namespace velta {

class InviteFriendDelegate {
public:
    virtual ~InviteFriendDelegate() = default;
    virtual void invitingFriendIsCompleted(bool /*completed*/) {}
};

}  // namespace velta
