#pragma once
// The lobby's stage panel: the picture of the session rule's stage while the host edits the rule, with the
// backdrop's globe turned toward it.
#include "uSprLayout.h"

class uIdNetLobby01;

class uIdNetStgSelect : public uSprLayout {
    ZE_CLASS(uIdNetStgSelect, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 102;
    static constexpr f32 kSwapTime = 8.0f;  // frames

    /// Layout 102; no backdrop, stage 0.
    uIdNetStgSelect();
    ~uIdNetStgSelect() override = default;

    /// Drops the backdrop once it is neither active nor waiting.
    void move3() override;
    bool setup() override;
    void onFirstFrame() override;
    void update() override;

    /// Each frame with `open` while the rule editor runs; once without it when the editor closes.
    void updatePanel(bool open);
    /// Stages 2-21 have a picture.
    static bool hasPicture(s32 stage) { return stage >= 2 && stage <= 21; }

    uIdNetLobby01* mpBackdrop = nullptr;  // set by the lobby
    s32 mShownStage = 0;
    f32 mSwapTimer = 0.0f;  // set to kSwapTime by the lobby's stage cursor
};
