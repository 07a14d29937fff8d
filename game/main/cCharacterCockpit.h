#pragma once
// What the characters and their controllers ask of the local player's cockpit: the radar and damage marks,
// the white flash, the boss gauge and the life bar's snap. The cockpit (game/ui) implements it.
#include "ZeVector.h"
#include "cPlayer.h"
#include "cPlayerScreens.h"

class uCharacter;

class cCharacterCockpit {
public:
    /// The local player's cockpit; null without a local player or cockpit.
    static cCharacterCockpit* getLocal() {
        const cPlayer* local = cPlayer::getLocal();
        return local ? cPlayerScreens::getInstance().getCharacterCockpit(*local) : nullptr;
    }

    /// One enemy mark of this frame.
    virtual void addEnemyMark(u8 kind, u8 group, u8 flag, const ZeVector3& position, u8 number) = 0;
    /// The signal of team-mate slot `slot` (0-15) at `position`.
    virtual void setTeamMark(const ZeVector3& position, u8 slot) = 0;
    /// The damage marks of a hit from the direction `vector` with `power`.
    virtual void setDamageMark(const ZeVector3& vector, s32 power) = 0;
    /// The white flash for `frames` frames.
    virtual void startFlash(u8 frames) = 0;
    /// The boss gauge shows `boss` this frame.
    virtual void showBoss(uCharacter* boss) = 0;
    /// The boss gauge shakes for `frames` frames.
    virtual void shakeBoss(f32 frames) = 0;
    /// The life lag bar takes the bar's width this frame.
    virtual void snapGauge() = 0;

protected:
    ~cCharacterCockpit() = default;
};
