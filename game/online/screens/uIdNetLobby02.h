#pragma once
// The online character and pattern select: eleven human characters over a scheduled background, turned
// with the right stick and shown in the pattern under the cursor; the choice confirmed, stored in the game
// info and saved. The lobby polls `mResult`.
#include "uCharacter.h"
#include "uSprLayout.h"

class rTexture;
class uIdNetLobbyPattern;
class uScheduler;

/// For rectangles {x, y, width, height} in layout units: when the mouse is the current input or moved,
/// `index` takes the last rectangle holding the mouse and the answer is true; otherwise false and `index`
/// is left.
bool hitTestMouseRects(s32& index, const f32 (*rects)[4], u32 count);

class uIdNetLobby02 : public uSprLayout {
    ZE_CLASS(uIdNetLobby02, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 81;
    static constexpr u32 kCharNum = 11;
    static constexpr u32 kPatternNum = 4;
    static constexpr u32 kNoPatternIndex = 9;  // the character without a pattern choice
    static constexpr u32 kPreviewLine = 13;
    static constexpr u32 kPatternLine = 28;
    static constexpr u32 kSchedulerLine = 2;

    enum Result : u8 { ResultCreated, ResultActive, ResultCancelled, ResultDecided };
    enum Step : u8 { StepChoose, StepConfirm, StepSave, StepNotice };

    /// One preview character of a selectable model.
    class uSelectModel : public uCharacter {
        ZE_CLASS(uSelectModel, uCharacter)
    public:
        static constexpr u32 kTextureNum = 12;  // 4 patterns x 3 texture parts

        uSelectModel() = default;
        /// Class bytes group 1, id `modelNo`; the part table of the human class of that model.
        explicit uSelectModel(u32 modelNo);
        /// The textures let go.
        ~uSelectModel() override;

        /// The old state, the pre-update (with the update), the motion, the move, the draw flags and the
        /// transform only.
        void move() override;
        /// The character's material set-up, then the current pattern's part textures.
        void applyMaterial(cTrans* ctx, cMaterial* material) override;
        /// The model and its textures for the model number, and the shared motion list; an unknown model
        /// number loads only the motion list.
        bool bindResources() override;
        /// The start, then the weapon, the motion, the place, the turn and the model's effect.
        void init() override;
        /// The right-stick turn and the visible flag.
        /// Straight to the update routine.
        void initRoutine() override;
        void update() override;

        void setVisible(bool visible);

        u32 mModelNo = 0;
        s32 mPattern = 0;  // 0-3
        u8 mIsVisible = 0;
        rTexture* mpBaseTex[kTextureNum] = {};  // by pattern x 3 + part; one reference each
        rTexture* mpNormalTex[2] = {};          // model 100: "_NM" and "_NM_A"
    };

    /// Layout 81, the background and the "etc\online\char" timeline, camera 0 moved to the preview; the
    /// eleven previews and the pattern layout.
    uIdNetLobby02();
    /// Camera 0 back where it was; the background let go.
    ~uIdNetLobby02() override;

    /// Forgets the children that are gone.
    void move3() override;
    /// Unless fixed: kill requested and the children killed.
    void kill() override;
    bool setup() override;
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    /// Preview `index` visible in `pattern`, every other one hidden.
    void showModel(s32 index, s32 pattern);

    /// The model number of character `index` (0 past the table).
    static u32 getModelNo(u32 index);
    /// The first sprite of character `index`'s pattern pictures.
    static u32 getPatternBase(u32 index);
    /// Pattern `pattern` of character `index` is open in the game info.
    static bool isPatternOpen(u32 index, u32 pattern);
    /// A character is new while a new pattern comes before its first open pattern that is not new.
    bool isCharNew(u32 index) const;

    u32 getStep() const { return getRnoByte(1); }

    u8 mResult = ResultCreated;
    u8 mSubStep = 0;
    u8 mFocusRow = 0;  // 0 model row, 1 pattern row
    s32 mModelCursor = 0;
    s32 mPatternCursor = 0;
    s32 mBlinkAlpha = 191;
    s8 mBlinkVal = 8;
    bool mIsLeftClick = false;
    bool mIsRightClick = false;
    bool mIsEnter = false;
    bool mIsBackspace = false;
    bool mIsMouseOver = false;
    u8 mNewMark[kCharNum][kPatternNum] = {};
    f32 mGlowRect[4] = {};  // layout units
    s32 mGlowPrio = 71;
    bool mIsGlow = false;
    bool mIsOverYes = false;
    bool mIsOverNo = false;
    s32 mHoverMessage = -1;       // the bottom text under the mouse last frame, for the hover sound
    rTexture* mpTexBG = nullptr;  // one reference
    uSelectModel* mpModel[kCharNum] = {};
    uIdNetLobbyPattern* mpPattern = nullptr;
    uScheduler* mpScheduler = nullptr;
    f32 mSavedCamera[6] = {};  // camera 0's position and target before the screen

protected:
    virtual void playSound(s32 number);

private:
    void setStep(u32 step) { setRnoByte(1, step); }
    void readInput();
    /// The hover glow over message `message` drawn at (x, y) with `flags`; true with the mouse on it.
    bool hoverMessage(s32 message, f32 x, f32 y, u32 flags, s32 priority);
    void stepChoose();
    void stepConfirm();
    void stepSave();
    void stepNotice();
    void modelInput(s32 direction);
    void patternInput(s32 direction);
    void updateBlink();
    void updateArrows();
    void updateNewMarkers();
    void updatePatternBoxes();
    void placeRowCursor();
    void showWindow(bool shown);
};
