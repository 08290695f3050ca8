/*
 * Builds two full-screen game-service panels: a leaderboard with three time-scope tabs over a list
 * of ranked rows, and a list of achievements with their percents. Both get their dark title bar
 * and Done button from panel(). Done reaches its controller through a weak pointer, which then
 * tells its delegate if one still exists. The leaderboard rebuilds its rows in fill(), both at
 * load and on each tab tap once the view exists. The achievement screen builds its rows once in
 * loadView. Each screen also records a plain text line per entry in rowTexts_.
 */
#include "device/gameservice/StandardScreens.h"

#include <chrono>
#include <cmath>

#include "device/system/Calendar.h"
#include "device/ui/TapGestureRecognizer.h"
#include "device/ui/TitledPage.h"

namespace dev::gamekit {

namespace {

const Color kBackground = Color::rgb(236, 239, 244);
const Color kBar = Color::rgb(40, 48, 66);
const Color kRow = Color::white();
// Background for the local player's leaderboard row and for achievements at 100 percent or more.
const Color kMine = Color::rgb(255, 243, 196);
const Color kText = Color::rgb(30, 30, 36);
const Color kDimText = Color::rgb(110, 116, 128);
const Color kAccent = Color::rgb(0, 122, 255);
constexpr double kTabHeight = 36;
constexpr double kRowHeight = 34;

// The full-screen panel with its dark bar: the title in the middle, a blue Done on the right.
std::shared_ptr<View> panel(const std::string& title, std::shared_ptr<Label>& titleLabel,
                            std::shared_ptr<View>& doneButton, std::function<void()> onDone) {
    const TitleBarStyle style{.page = kBackground,
                              .bar = kBar,
                              .rule = std::nullopt,
                              .titleColor = Color::white(),
                              .titleSize = 18,
                              .doneColor = Color::white(),
                              .doneSize = 16,
                              .doneFill = kAccent,
                              .followsWidth = false};
    // The page hands back its view, title label and Done button; the leaderboard keeps the title
    // so fill() can swap in the board's own title.
    TitledPage page = makeTitledPage(title, style, std::move(onDone));
    titleLabel = page.title;
    doneButton = page.done;
    return page.view;
}

}  // namespace

void LeaderboardViewController::loadView() {
    // The callbacks live in the view's buttons and gestures, so they capture a weak pointer and do
    // nothing once the controller is gone.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto view = panel("Leaderboard", title_, done_, [weak] {
        if (auto self = std::static_pointer_cast<LeaderboardViewController>(weak.lock()))
            self->done();
    });
    const double width = view->bounds().size.width;
    const char* names[] = {"Today", "This Week", "All Time"};
    // Tabs are at most 140 wide and centred: a width of 320 gives (320-40)/3 ≈ 93.3 each with left
    // = 20, and a width of 768 gives 140 each with left = 174.
    const double tabWidth = std::min(140.0, (width - 40) / 3);
    const double left = (width - 3 * tabWidth) / 2;
    for (int i = 0; i < 3; ++i) {
        auto tab = styledLabel(
            Rect{{left + i * tabWidth, kTitleBarHeight + 6}, {tabWidth, kTabHeight - 8}}, names[i],
            14, true, kAccent, TextAlignment::Center);
        tab->setCornerRadius(5);
        tab->setUserInteractionEnabled(true);
        // The tab's index is cast straight to TimeScope, so names[] must follow the enum's order.
        tab->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weak, i](auto&) {
            if (auto self = std::static_pointer_cast<LeaderboardViewController>(weak.lock()))
                self->showTimeScope(static_cast<TimeScope>(i));
        }));
        view->addSubview(tab);
        tabs_.push_back(tab);
    }
    // The list fills the height below the bar and tabs; it clips so rows at its edge don't draw
    // outside it.
    list_ = std::make_shared<View>(
        Rect{{0, kTitleBarHeight + kTabHeight + 4},
             {width, view->bounds().size.height - kTitleBarHeight - kTabHeight - 4}});
    list_->setClipsToBounds(true);
    view->addSubview(list_);
    setView(view);
    // Runs after setView, once title_, tabs_ and list_ all exist.
    fill();
}

void LeaderboardViewController::showTimeScope(TimeScope scope) {
    timeScope = scope;
    // Before the view loads, only the scope is stored; loadView's fill() applies it.
    if (isViewLoaded())
        fill();
}

// The rows of the service's ranking now, as many as the screen holds.
void LeaderboardViewController::fill() {
    // Highlights the chosen tab: accent fill with white text, the others clear with accent text.
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        const bool chosen = i == static_cast<int>(timeScope);
        tabs_[i]->setBackgroundColor(chosen ? kAccent : Color::clear());
        tabs_[i]->setTextColor(chosen ? Color::white() : kAccent);
    }
    // Iterates over a copy because removeFromSuperview changes the subviews list.
    for (const auto& row : std::vector<std::shared_ptr<View>>(list_->subviews()))
        row->removeFromSuperview();
    rowTexts_.clear();
    // Without a service the list stays empty, with neither rows nor a "No scores" label.
    const auto service = GameService::shared();
    if (!service)
        return;
    Leaderboard request;
    // With no category set, the service's first category is used.
    request.category = category.value_or(service->firstCategory());
    request.timeScope = timeScope;
    request.rangeStart = 1;
    request.rangeLength = 100;
    const Leaderboard board = service->ranked(request, currentDate());
    title_->setText(board.title.empty() ? "Leaderboard" : board.title);
    const std::string me = service->localPlayer().playerID;
    const double width = list_->bounds().size.width;
    // Rows are at most 560 wide and centred: width 320 gives margin 12 and rows 296 wide, width
    // 1024 gives margin 232 and rows 560 wide.
    const double margin = std::max(12.0, (width - 560) / 2);
    const double rowWidth = width - 2 * margin;
    // Each row takes 34 plus a 2 gap, so a height of 400 fits 11 rows.
    const int fits = static_cast<int>(list_->bounds().size.height / (kRowHeight + 2));
    if (!board.scores) {
        list_->addSubview(styledLabel(Rect{{margin, 20}, {rowWidth, kRowHeight}}, "No scores", 16,
                                      false, kDimText, TextAlignment::Center));
        return;
    }
    // Looks up every ranked player in one call, so aliases come from a single query.
    const auto players = service->players([&] {
        std::vector<std::string> ids;
        for (const Score& s : *board.scores)
            ids.push_back(s.playerID);
        return ids;
    }());
    int shown = 0;
    for (const Score& score : *board.scores) {
        // Falls back to the player ID when no player matches; if several match, the last one's
        // alias wins.
        std::string alias = score.playerID;
        for (const Player& p : players)
            if (p.playerID == score.playerID)
                alias = p.alias;
        const bool mine = score.playerID == me;
        rowTexts_.push_back(std::to_string(score.rank) + " " + alias + " " + score.formattedValue +
                            (mine ? " *" : ""));
        // Continues rather than breaks, so rowTexts_ covers every score even when only the first
        // `fits` rows are drawn.
        if (shown >= fits)
            continue;
        auto row = std::make_shared<View>(
            Rect{{margin, 4 + shown * (kRowHeight + 2)}, {rowWidth, kRowHeight}});
        row->setBackgroundColor(mine ? kMine : kRow);
        row->setCornerRadius(4);
        row->addSubview(styledLabel(Rect{{8, 0}, {44, kRowHeight}}, std::to_string(score.rank), 15,
                                    true, kDimText, TextAlignment::Right));
        // The alias column spans from 64 to 150 short of the right edge; the score sits in the
        // last 150. The local player's text is bold.
        row->addSubview(
            styledLabel(Rect{{64, 0}, {rowWidth - 64 - 150, kRowHeight}}, alias, 15, mine, kText));
        row->addSubview(styledLabel(Rect{{rowWidth - 150, 0}, {140, kRowHeight}},
                                    score.formattedValue, 15, mine, kText, TextAlignment::Right));
        list_->addSubview(row);
        ++shown;
    }
}

void LeaderboardViewController::done() {
    // Done does nothing when no delegate is set or it has been destroyed.
    if (auto delegate = delegate_.lock())
        delegate->leaderboardViewControllerDidFinish(*this);
}

void AchievementViewController::loadView() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    std::shared_ptr<Label> title;
    // The title label stays local: this screen never changes its title.
    auto view = panel("Achievements", title, done_, [weak] {
        if (auto self = std::static_pointer_cast<AchievementViewController>(weak.lock()))
            self->done();
    });
    const auto service = GameService::shared();
    const double width = view->bounds().size.width;
    const double margin = std::max(12.0, (width - 560) / 2);
    const double rowWidth = width - 2 * margin;
    int i = 0;
    if (service) {
        for (const auto& [id, name] : service->achievementList()) {
            // An achievement with no percent counts as 0.
            const double percent = service->achievementPercent(id).value_or(0);
            // The label rounds, but the highlight below tests the unrounded value, so 99.6 shows
            // "100%" on a plain row.
            const std::string text = std::to_string(static_cast<int>(std::round(percent))) + "%";
            rowTexts_.push_back(name + " " + text);
            auto row = std::make_shared<View>(Rect{
                {margin, kTitleBarHeight + 12 + i * (kRowHeight + 2)}, {rowWidth, kRowHeight}});
            row->setBackgroundColor(percent >= 100 ? kMine : kRow);
            row->setCornerRadius(4);
            row->addSubview(
                styledLabel(Rect{{12, 0}, {rowWidth - 110, kRowHeight}}, name, 15, false, kText));
            row->addSubview(styledLabel(Rect{{rowWidth - 90, 0}, {80, kRowHeight}}, text, 15, true,
                                        kDimText, TextAlignment::Right));
            view->addSubview(row);
            ++i;
        }
    }
    setView(view);
}

void AchievementViewController::done() {
    if (auto delegate = delegate_.lock())
        delegate->achievementViewControllerDidFinish(*this);
}

}  // namespace dev::gamekit
