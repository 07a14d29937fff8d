#pragma once
// What the information manager asks of its loading, exposition and alert screens: making them, seeing them
// as units and setting up their sprite layouts. The menu screens (game/ui/menu) implement it.
#include "ZeTypes.h"

#include <array>

class cUnit;
class sInfoManager;

class cInfoScreens {
public:
    /// The screens in the order `getUnits` lists them.
    enum Screen : u32 { ScreenNowLoading, ScreenExposition, ScreenAlert, ScreenNum };

    /// The menu screens' side.
    static cInfoScreens& getInstance();

    /// Makes the three screens into the manager's fields.
    virtual void create(sInfoManager& info) = 0;
    /// The manager's screens as units; null for a screen it has not.
    virtual std::array<cUnit*, ScreenNum> getUnits(const sInfoManager& info) = 0;
    /// Sets up the layout of each of the manager's screens whose layout has no resource yet.
    virtual void setupLayouts(sInfoManager& info) = 0;
    /// True when the manager has an alert screen whose layout has its resource.
    virtual bool hasAlertLayout(const sInfoManager& info) = 0;

protected:
    ~cInfoScreens() = default;
};
