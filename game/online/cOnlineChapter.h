#pragma once
// What the online screens and messages ask of the running online chapter: where its match stands and the
// player's record. The online chapter (cChapter0E) implements it.
#include "ZeTypes.h"

class cOnlineChapter {
public:
    /// The online chapter of the running game, or null.
    static const cOnlineChapter* getRunning();
    /// `isPreviewHidden` of the running chapter; false without one.
    static bool isRunningPreviewHidden() {
        const cOnlineChapter* chapter = getRunning();
        return chapter && chapter->isPreviewHidden();
    }

    /// The match's network-error step at sub-step 3 or 4, which hides the lobby's previews.
    virtual bool isPreviewHidden() const = 0;
    /// The match phase at step 7 or 10.
    virtual bool isBattleRunning() const = 0;
    /// The match's mission holds the time limit open.
    virtual bool isTimeHeld() const = 0;
    virtual s32 getWinStreak() const = 0;
    virtual s32 getMatchCount() const = 0;
    virtual s32 getWinCount() const = 0;

protected:
    ~cOnlineChapter() = default;
};
