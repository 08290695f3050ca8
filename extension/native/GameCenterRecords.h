#pragma once

#include <map>
#include <memory>
#include <string>

#include "device/gameservice/GameService.h"
#include "runtime/extension/NativeExtension.h"

namespace ext::native {

// A loaded leaderboard with the players its scores name (player identifier to player).
struct LeaderboardWithNames {
    explicit LeaderboardWithNames(std::shared_ptr<dev::gamekit::Leaderboard> loaded)
        : leaderboard(std::move(loaded)) {}
    std::shared_ptr<dev::gamekit::Leaderboard> leaderboard;
    std::shared_ptr<std::map<std::string, dev::gamekit::Player>> names;
};

// The records of the script side, made by class name and filled property by property in the
// order the script side's classes list them. Each answers FRE_OK and the record, or the code of
// the first step that failed.
FREResult FRENewObjectFromGKLocalPlayer(const dev::gamekit::Player& player, FREObject* record);
FREResult FRENewObjectFromGKPlayer(const dev::gamekit::Player& player, FREObject* record);
FREResult FRENewObjectFromGKScore(const dev::gamekit::Score& score,
                                  const dev::gamekit::Player& player, FREObject* record);
// "timeScope", "playerScope", "category", "title", "rangeMax", then the range when asked for.
FREResult FRENewObjectFromGKLeaderboard(const dev::gamekit::Leaderboard& leaderboard,
                                        bool withRange, FREObject* record);

}  // namespace ext::native
