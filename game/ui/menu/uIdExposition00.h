#pragma once
// The explanation window of single-player play: it pauses the game to explain one topic over the
// controller picture with labelled bars (kinds 1-9), or shows the controller picture alone (kind 0).
// Requests come through the game info's exposition channel.
#include "uSprLayout.h"

class rTexture;

class uIdExposition00 : public uSprLayout {
    ZE_CLASS(uIdExposition00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 87;
    static constexpr s32 kKindNum = 10;
    static constexpr u32 kBarNum = 9;

    enum Phase : u32 { PhaseStart, PhaseDelay, PhaseShow, PhaseOpen, PhaseClose };

    /// Fixed: the kill requests of area changes leave it.
    uIdExposition00();
    /// Tells the game info that the screen is gone and releases the picture.
    ~uIdExposition00() override;

    void registerProperties(ZePropertyList& list) override;
    bool setup() override;
    /// The texts, the dark cover and the picture while a kind 0-9 is shown and nothing pauses it.
    bool canDraw(cTrans* context) override;
    /// The screen fill of the game-over menu while a window of kinds 1-9 is shown.
    void drawExtra(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    /// A sound of "SYSTEM\SYSTEM_00\SYSTEM_00".
    virtual void playSound(s32 number);
    /// Message 950 + `offset` of set 2 at (x, y).
    virtual void drawText(cTrans* context, s32 offset, f32 x, f32 y, u32 flags);

    /// A shown window asked to hide closes at once.
    void setRequest(s32 kind, bool show, bool fromPda);
    /// Back to idle: the request cleared, the picture released and the pause undone.
    void reset();
    u32 getPhase() const { return getRnoByte(1); }
    /// The controller picture of a language slot; null for slot 0.
    static const char* getControllerPicture(u32 language);

    s32 Kind = -1;  // -1 none
    s32 KindOld = -1;
    bool mIsDisp = false;
    bool mIsDispMess = false;
    bool mIsSetFromPda = false;
    f32 mNoDispTimer = 0.0f;    // frames
    f32 mTimer = 0.0f;          // frames
    rTexture* mpTex = nullptr;  // one reference

private:
    void setPhase(u32 phase) { setRnoByte(1, phase); }
    void runPhases();
    /// The background and the kind's group shown, every other item hidden.
    void showWindow();
    void hideItems();
    void pauseGame();
    void undoPause();
    /// Hides the window after the pause; the kind goes to the PDA's log unless the PDA asked.
    void closeWindow();
    void releaseTexture();
    void drawTexts(cTrans* context);
    void drawPicture(cTrans* context);
};
