#pragma once

#include <optional>
#include <string>

#include "device/app/Application.h"

namespace ext::native {

// The user-info "id" that marks the game's reminder among the scheduled notifications. It has
// the form of an AdMob ad unit id, as the extension's other identifiers do.
inline constexpr const char* REMINDER_TAG = "ca-app-pub-5180263749013562/9044182130";
// The reminder first fires two days after it is scheduled.
inline constexpr double REMINDER_DELAY_SECONDS = 172800.0;

// Replaces the reminder with one that fires two days from now and then every `unit`. Without a
// text it says a line in the user's language. False when the platform has no local notifications.
bool registerLocalNotification(const std::optional<std::string>& text, dev::CalendarUnit unit);
// Cancels the reminder if one is scheduled; false when the platform has no local notifications.
bool cancelLocalNotification();

}  // namespace ext::native
