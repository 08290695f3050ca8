/*
 * Builds the script side's player, score and leaderboard records. Each record is made by class
 * name with no constructor arguments, then given its properties one by one, and each step runs
 * only while `r` is FRE_OK. `*record` is written only when every step succeeds, so the caller gets
 * either a complete record or the pointer it passed in. A score record holds a nested player
 * record, made by FRENewObjectFromGKPlayer.
 */
#include "extension/native/GameCenterRecords.h"

#include "extension/native/FRETypeConversion.h"

namespace ext::native {

namespace {

FREResult newRecord(const char* className, FREObject* record) {
    return FRENewObject(reinterpret_cast<const uint8_t*>(className), 0, nullptr, record, nullptr);
}

}  // namespace

FREResult FRENewObjectFromGKLocalPlayer(const dev::gamekit::Player& player, FREObject* record) {
    FREObject made = nullptr;
    // The local player's record carries only the identifier and the alias, with no isFriend.
    FREResult r = newRecord("com.tovik.extensions.GCLocalPlayer", &made);
    if (r == FRE_OK)
        r = FRESetObjectPropertyString(made, "id", player.playerID);
    if (r == FRE_OK)
        r = FRESetObjectPropertyString(made, "alias", player.alias);
    if (r == FRE_OK)
        *record = made;
    return r;
}

FREResult FRENewObjectFromGKPlayer(const dev::gamekit::Player& player, FREObject* record) {
    FREObject made = nullptr;
    FREResult r = newRecord("com.tovik.extensions.GCPlayer", &made);
    if (r == FRE_OK)
        r = FRESetObjectPropertyString(made, "id", player.playerID);
    if (r == FRE_OK)
        r = FRESetObjectPropertyString(made, "alias", player.alias);
    if (r == FRE_OK)
        r = FRESetObjectPropertyBool(made, "isFriend", player.isFriend);
    if (r == FRE_OK)
        *record = made;
    return r;
}

FREResult FRENewObjectFromGKScore(const dev::gamekit::Score& score,
                                  const dev::gamekit::Player& player, FREObject* record) {
    FREObject made = nullptr;
    FREObject playerRecord = nullptr;
    FREResult r = newRecord("com.tovik.extensions.GCScore", &made);
    if (r == FRE_OK)
        r = FRESetObjectPropertyString(made, "category", score.category);
    // The script side's int holds the low 32 bits of the 64-bit value.
    if (r == FRE_OK)
        r = FRESetObjectPropertyInt(made, "value",
                                    static_cast<std::int32_t>(static_cast<std::uint32_t>(
                                        static_cast<std::uint64_t>(score.value))));
    if (r == FRE_OK)
        r = FRESetObjectPropertyString(made, "formattedValue", score.formattedValue);
    if (r == FRE_OK)
        r = FRESetObjectPropertyDate(made, "date", score.date);
    // The nested player record is built only after all the score's own fields, and a failure here
    // still leaves `*record` unset.
    if (r == FRE_OK)
        r = FRENewObjectFromGKPlayer(player, &playerRecord);
    if (r == FRE_OK)
        r = FRESetObjectProperty(made, reinterpret_cast<const uint8_t*>("player"), playerRecord,
                                 nullptr);
    if (r == FRE_OK)
        r = FRESetObjectPropertyInt(made, "rank", score.rank);
    if (r == FRE_OK)
        *record = made;
    return r;
}

FREResult FRENewObjectFromGKLeaderboard(const dev::gamekit::Leaderboard& leaderboard,
                                        bool withRange, FREObject* record) {
    FREObject made = nullptr;
    FREResult r = newRecord("com.tovik.extensions.GCLeaderboard", &made);
    if (r == FRE_OK)
        r = FRESetObjectPropertyInt(made, "timeScope", static_cast<int>(leaderboard.timeScope));
    if (r == FRE_OK)
        r = FRESetObjectPropertyInt(made, "playerScope", static_cast<int>(leaderboard.playerScope));
    if (r == FRE_OK)
        r = FRESetObjectPropertyString(made, "category", leaderboard.category);
    if (r == FRE_OK)
        r = FRESetObjectPropertyString(made, "title", leaderboard.title);
    if (r == FRE_OK)
        r = FRESetObjectPropertyInt(made, "rangeMax", leaderboard.maxRange);
    // The two range properties are set only for boards loaded with a range; a local-score board
    // leaves them unset.
    if (withRange && r == FRE_OK)
        r = FRESetObjectPropertyInt(made, "rangeStart", leaderboard.rangeStart);
    if (withRange && r == FRE_OK)
        r = FRESetObjectPropertyInt(made, "rangeLength", leaderboard.rangeLength);
    if (r == FRE_OK)
        *record = made;
    return r;
}

}  // namespace ext::native
