#pragma once

#include <vector>

#include "game/level/groundEntry.h"

namespace rt {
class MovieClip;
}

class biker;

// The play screen as the rider and the level objects see it: the rider, the level's lines, the
// layer they ride on, and what they report back (points, tokens, checkpoints, the finish, a
// crash, a sound). GAMESCREEN implements it; the objects and the rider know only this, so the
// screen can build them without the screen and its objects including each other.
class PlayScreen {
  public:
    virtual ~PlayScreen() = default;

    virtual biker* bike() const = 0;
    // The layer the rider and the level objects are drawn on (GAMESCREEN's gameArea).
    virtual rt::MovieClip& rideArea() const = 0;
    virtual const std::vector<groundEntry>& collisionPoint() const = 0;
    virtual const std::vector<railLine>& railPoint() const = 0;
    // Level x of the rider's current restart spot.
    virtual double spawnX() const = 0;

    virtual void getScore(int points) = 0;
    virtual void getCollectable() = 0;
    virtual void addTrickText(int trick) = 0;
    // Adds a checkpoint mark to the minimap at level x.
    virtual void addCheckpointer(double x) = 0;
    virtual void updateSpawnPoint(double x, double y) = 0;
    virtual void finish() = 0;
    virtual void doDead() = 0;
    // One of soundHandler's effect identifiers.
    virtual void playSound(int id) = 0;
};
