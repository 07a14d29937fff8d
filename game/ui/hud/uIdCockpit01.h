#pragma once
// The scope of the local player: the scope ring around the aiming point with four black masks.
#include "cResMan.h"
#include "uSprLayout.h"

class cPlayer;

class uIdCockpit01 : public uSprLayout {
    ZE_CLASS(uIdCockpit01, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 84;
    static constexpr u32 kItemNum = 6;
    /// The items in order: the scope, the top, right, bottom and left masks, the centre circle.
    enum Item : u32 { ItemScope, ItemTop, ItemRight, ItemBottom, ItemLeft, ItemCircle };
    /// The masks' distances from the scope in order: top, right, bottom, left.
    enum Offset : u32 { OffsetTop, OffsetRight, OffsetBottom, OffsetLeft, OffsetNum };

    uIdCockpit01() : uIdCockpit01(nullptr) {}
    /// The class's resources and layout 84 set up.
    explicit uIdCockpit01(cPlayer* player);
    /// Releases the class's resources.
    ~uIdCockpit01() override;

    void registerProperties(ZePropertyList& list) override;
    bool setup() override;
    /// Places the shown items on the aiming point; false without a layout or a slot.
    bool canDraw(cTrans* context) override;
    /// The items found, hidden, and the masks' authored distances taken from the scope.
    void onFirstFrame() override;
    /// The items shown while the camera's zoom control shows the scope.
    void update() override;

    static cResMan sResMan;

    cPlayer* mpPlayer = nullptr;
    s32 mOffset[OffsetNum][2] = {};  // the distance and 0
    uSprMap* mpItem[kItemNum] = {};
};
