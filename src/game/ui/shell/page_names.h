#pragma once

#include <string_view>

// The names of the pages and popups the code looks up, opens and compares. They are the names of the objects in the
// scenes and stand in saved data, so their texts never change; code names a page or popup only through these.

// Pages.
inline constexpr std::string_view kStartPage = "StartPage";
inline constexpr std::string_view kGaragePage = "GaragePage";
inline constexpr std::string_view kTrucksPage = "TrucksPage";
inline constexpr std::string_view kInAppPage = "InAppPage";
inline constexpr std::string_view kRankingsPage = "RankingsPage";
inline constexpr std::string_view kMissionsPage = "MissionsPage";
inline constexpr std::string_view kIngamePage = "IngamePage";
inline constexpr std::string_view kRewardPage = "RewardPage";

// Tokens a page change passes that are no objects (see `TorvaneUITransitionManager`): a run starts or ends (the HUD
// object itself is `kIngamePage`), the very first run starts, and the first arrival at the start page.
inline constexpr std::string_view kRunToken = "InGamePage";
inline constexpr std::string_view kFirstRunToken = "InGamePageDirectly";
inline constexpr std::string_view kFirstArrivalToken = "init";

// Menu popups.
inline constexpr std::string_view kWheelPopup = "WheelPopup";
inline constexpr std::string_view kWheelFeedbackPopup = "WheelFeedbackPopup";
inline constexpr std::string_view kNoMoreSpinsPopup = "NoMoreSpinsPopup";
inline constexpr std::string_view kOptionsPopup = "OptionsPopup";
inline constexpr std::string_view kCurrencyPopup = "CurrencyPopup";
inline constexpr std::string_view kFBFriendsPopup = "FBFriendsPopup";
inline constexpr std::string_view kFBGiftReceivedPopup = "FBGiftReceivedPopup";
inline constexpr std::string_view kFBFeedbackPopup = "FBFeedbackPopup";
inline constexpr std::string_view kFacebookLoginPopup = "FacebookLoginPopup";
inline constexpr std::string_view kFacebookLoggedPopup = "FacebookLoggedPopup";
inline constexpr std::string_view kDailyBonusPopup = "DailyBonusPopup";
inline constexpr std::string_view kDailyBonusSequencePopup = "DailyBonusSequencePopup";
inline constexpr std::string_view kHighscoresPopup = "HighscoresPopup";
inline constexpr std::string_view kPlatformsPopup = "PlatformsPopup";
inline constexpr std::string_view kRatePopup = "RatePopup";
inline constexpr std::string_view kHelpPopup = "HelpPopup";

// Popups of the garage and the shops.
inline constexpr std::string_view kBuyConfirmPopup = "BuyConfirmPopup";
inline constexpr std::string_view kReachRankPopup = "ReachRankPopup";
inline constexpr std::string_view kTrucksAdvisePopup = "TrucksAdvisePopup";
inline constexpr std::string_view kFuelGiftPopup = "FuelGiftPopup";
inline constexpr std::string_view kFuelRefillPopup = "FuelRefillPopup";
inline constexpr std::string_view kBoostDescriptionPopup = "BoostDescriptionPopup";
inline constexpr std::string_view kInAppPopup = "InAppPopup";

// Popups of a run and its end.
inline constexpr std::string_view kPausePopup = "PausePopup";
inline constexpr std::string_view kSaveMePopup = "SaveMePopup";
inline constexpr std::string_view kAreYouSurePopup = "AreYouSurePopup";
inline constexpr std::string_view kTutorialPopup = "TutorialPopup";
inline constexpr std::string_view kInitialTutorialPopup = "InitialTutorialPopup";
inline constexpr std::string_view kSkipMissionPopup = "SkipMissionPopup";
inline constexpr std::string_view kRankFeedbackPopup = "RankFeedbackPopup";
inline constexpr std::string_view kRankBarPopup = "RankBarPopup";

// Message and waiting popups.
inline constexpr std::string_view kLoadingPopup = "LoadingPopup";
inline constexpr std::string_view kSinglePopup = "SinglePopup";
inline constexpr std::string_view kMsgPopup = "MsgPopup";
inline constexpr std::string_view kSingleButtonPopup = "SingleButtonPopup";
inline constexpr std::string_view kSingleButtonFeedbackPopup = "SingleButtonFeedbackPopup";
inline constexpr std::string_view kVideoFeedbackPopup = "VideoFeedbackPopup";
inline constexpr std::string_view kVideoPlaceholderPopup = "VideoPlaceholderPopup";
