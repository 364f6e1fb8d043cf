#pragma once

namespace app {

/// The driver's fields over ads, the rating prompt and notifications: `plays`, `rateChecks`, `ratePopup`,
/// `notifications`, `notificationsScheduled`, `notificationsCancelled`, `videosToday`, `saveMeVideosToday`,
/// `boosterVideosToday`, `surprisePacks` and `surpriseEquipped`.
void AddServicesDriverFields();

}  // namespace app
