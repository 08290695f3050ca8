// The rating prompt: an alert in the user's language asking for a rating of the game.
#include "device/threads/MainRunLoop.h"
#include "extension/native/DialogDelegate.h"
#include "extension/native/Language.h"

namespace ext::native {

namespace {

struct RatingTexts {
    const char* title;
    const char* fiveStars;  // the message while the server asks for five stars
    const char* plain;
    const char* cancel;
    const char* other;
};

// The Chinese commas are U+FF0C FULLWIDTH COMMA; "?" and "!" are ASCII.
RatingTexts ratingTexts(Language language) {
    switch (language) {
        case Language::SimplifiedChinese:
            return {"好玩吗?", "如果您喜欢这个游戏\uFF0C请给它个五星吧!",
                    "如果您喜欢这个游戏\uFF0C请给它评价吧!", "下次吧", "喜欢"};
        case Language::TraditionalChinese:
            return {"好玩嗎?", "如果您喜歡這個遊戲\uFF0C請給它個五星吧!",
                    "如果您喜歡這個遊戲\uFF0C請給它評價吧!", "下次吧", "喜歡"};
        case Language::English:
            break;
    }
    return {"Having fun?", "loving this game? Please rate 5 star for it if you do.",
            "loving this game? Please rate for it if you do.", "No", "Yes"};
}

}  // namespace

bool ExtensionAdwhirl::showRateAlert() {
    if (state_.dialog.appRated)
        return true;
    later([](ExtensionAdwhirl& self) { self.showAlertView(); });
    return false;
}

void ExtensionAdwhirl::showAlertView() {
    const auto language = preferredLanguage();
    const RatingTexts texts = ratingTexts(language ? languageOf(*language) : Language::English);
    NativeState& state = state_;
    const char* message = state.dialog.rate5Star ? texts.fiveStars : texts.plain;
    // Never over a dialog that waits or shows.
    if (state.dialog.pendingUrl.get())
        return;
    send("showingDialog");
    auto alert = std::make_shared<dev::AlertView>(texts.title, message, delegate(), texts.cancel,
                                                  std::vector<std::string>{texts.other});
    alert->show();
}

}  // namespace ext::native
