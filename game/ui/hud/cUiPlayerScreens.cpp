/*
 * Implements the player-screen interface with the concrete HUD classes, so callers need only
 * cPlayerScreens. One file-local object without data members is handed out by getInstance, and the
 * screens themselves hang on the cPlayer passed in.
 */
#include "cPlayerScreens.h"

#include "cPlayer.h"
#include "uIdCockpit00.h"
#include "uIdCockpit01.h"
#include "uIdMessage00.h"
#include "uIdPda00.h"

namespace {

/// A player slot's screens, made by the screens' folders.
class cUiPlayerScreens final : public cPlayerScreens {
public:
    void create(cPlayer& player) override {
        // The cockpit's constructor reads the player's controller, so one that is not set yet
        // leaves the cockpit without it.
        player.mpCockpit = new uIdCockpit00(&player);
        player.mpCockpit2 = new uIdCockpit01(&player);
        player.mpPda = new uIdPda00(&player);
        player.mpMessage = new uIdMessage00;
    }
    std::array<cUnit*, ScreenNum> getUnits(const cPlayer& player) override {
        return {player.mpCockpit, player.mpCockpit2, player.mpPda, player.mpMessage};
    }
    cCharacterCockpit* getCharacterCockpit(const cPlayer& player) override { return player.mpCockpit; }
    bool isOpen(const uIdPda00& pda) override { return pda.isOpen(); }
    void setLockMark(uIdCockpit00& cockpit, u32 group, u32 index, const ZeVector3& position) override {
        cockpit.setLockMark(group, index, position);
    }
};

cUiPlayerScreens sPlayerScreens;

}  // namespace

cPlayerScreens& cPlayerScreens::getInstance() { return sPlayerScreens; }
