/*
 * Adds a stage key-down listener that opens the leaderboard on L, right away when signed in and
 * otherwise once sign-in completes.
 */
#include "game/app/LeaderboardKey.h"

#include "extension/facade/GCExtension.h"
#include "game/app/Main.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/ui/Keyboard.h"

void openLeaderboardOnKey(rt::Stage& stage) {
    stage.addEventListener(
        rt::KeyboardEvent::KEY_DOWN, rt::Listener([](rt::Event& event) {
            if (static_cast<rt::KeyboardEvent&>(event).keyCode != rt::Keyboard::L)
                return;
            if (ext::GCExtension::isAuthenticated()) {
                Main::showLeaderBoard();
                return;
            }
            // The one-shot handler is registered before sign-in starts, so the completion is
            // caught.
            ext::GCExtension::localPlayerAuthenticated.addOnce(
                rt::Function([] { Main::showLeaderBoard(); }));
            ext::GCExtension::authenticateLocalPlayer();
        }));
}
