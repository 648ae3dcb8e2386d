#pragma once
// The notification names the app posts and observes, and their userInfo keys.

#include <string_view>

namespace foundation::notifications {

// App life cycle.
inline constexpr std::string_view kApplicationWillResignActive = "ApplicationWillResignActive";
inline constexpr std::string_view kApplicationDidBecomeActive = "ApplicationDidBecomeActive";
inline constexpr std::string_view kApplicationDidEnterBackground = "ApplicationDidEnterBackground";
inline constexpr std::string_view kApplicationWillEnterForeground = "ApplicationWillEnterForeground";
inline constexpr std::string_view kApplicationWillTerminate = "ApplicationWillTerminate";

// Keyboard. userInfo: kKeyboardFrameEndKey (Rect, screen points) and
// kKeyboardAnimationDurationKey (double, seconds).
inline constexpr std::string_view kKeyboardWillShow = "KeyboardWillShow";
inline constexpr std::string_view kKeyboardWillHide = "KeyboardWillHide";
inline constexpr std::string_view kKeyboardFrameEndKey = "KeyboardFrameEnd";
inline constexpr std::string_view kKeyboardAnimationDurationKey = "KeyboardAnimationDuration";

// Network reachability changed; the sender is the monitor.
inline constexpr std::string_view kReachabilityChanged = "ReachabilityChanged";

// The audio session's output volume moved (the volume keys); userInfo:
// kAudioSessionOutputVolumeKey (double, 0 to 1).
inline constexpr std::string_view kAudioSessionOutputVolumeDidChange = "AudioSessionOutputVolumeDidChange";
inline constexpr std::string_view kAudioSessionOutputVolumeKey = "outputVolume";

// A player's item reached its end; the sender is the item.
inline constexpr std::string_view kPlayerItemDidPlayToEndTime = "PlayerItemDidPlayToEndTime";

// The app's own names.
inline constexpr std::string_view kReloadDrafts = "ReloadDrafts";
inline constexpr std::string_view kReloadSchedulePost = "ReloadSchedulePost";
inline constexpr std::string_view kAppHomeViewController = "AppHomeViewController";
inline constexpr std::string_view kArrTemplateNotification = "arrTemplateNotification";

}  // namespace foundation::notifications
