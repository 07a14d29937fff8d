#pragma once
// A settings item: one property of a system made a user setting, kept in config.ini under its sections.
#include "ZeProperty.h"
#include "sApp.h"

class sApp::Item : public ZeObject {
    ZE_CLASS(Item, ZeObject)
public:
    enum Kind : u8 {
        KindChoice = 1,
        KindFlagChoice = 2,
        KindFloat = 3,
        KindInteger = 4,
        KindOnOff = 5,
    };
    /// One entry of a choice table; a table ends with a null name.
    struct Choice {
        const char* mpName;
        u32 mValue;
    };
    using ChoiceMaskFunc = u32 (*)(ZeObject* owner);
    using EnableFunc = bool (*)(ZeObject* owner);
    static constexpr u32 kTextMax = 256;

    Item() = default;
    Item(const ZeProperty& property, u8 kind, u16 section, EnableFunc enable, u8 extra);

    void registerProperties(ZePropertyList& list) override;
    /// The tool menu's entries: a page of choices for a choice item, else the item's property.
    virtual void registerMenu(ZePropertyList& list);

    bool isEnabled() const;
    u32 getChoiceCount() const;
    const Choice& getChoice(u32 n) const { return mpChoice[n]; }
    /// The name of the first choice with the current value; "Unknown" when none has it.
    const char* getChoiceName() const;
    s32 getInteger() const;
    /// Stores the value when `isAllowed` accepts it.
    void setInteger(s32 value);
    f32 getFloat() const;
    /// Float items only: stores the value when enabled and within the range.
    void setFloat(f32 value);
    u8 getByte() const;
    /// Stores the value when enabled.
    void setByte(u8 value);
    bool isAllowed(s32 value) const;
    /// The current value as text into `buffer` (`size` bytes).
    void toText(char* buffer, u32 size) const;
    /// Sets the item from a text; a text the item cannot take changes nothing.
    void fromText(const char* text);

    void setChoices(const Choice* choices) { mpChoice = choices; }
    void setChoiceMask(ChoiceMaskFunc mask) { mpChoiceMask = mask; }
    void setEnable(EnableFunc enable) { mpEnable = enable; }
    void setRange(s32 min, s32 max) {
        mMin.mInteger = min;
        mMax.mInteger = max;
    }
    void setRange(f32 min, f32 max) {
        mMin.mFloat = min;
        mMax.mFloat = max;
    }

    s32 getIntegerMin() const { return mMin.mInteger; }
    s32 getIntegerMax() const { return mMax.mInteger; }
    f32 getFloatMin() const { return mMin.mFloat; }
    f32 getFloatMax() const { return mMax.mFloat; }
    u16 getSection() const { return mSection; }
    u8 getKind() const { return mKind; }
    u8 getExtra() const { return mExtra; }
    const char* getName() const { return mProperty.getName(); }
    const ZeProperty& getProperty() const { return mProperty; }

private:
    union Bound {
        s32 mInteger;
        f32 mFloat;
    };

    u16 mSection = 0;
    u8 mKind = 0;
    u8 mExtra = 0;  // kept for the option screens
    ZeProperty mProperty;
    ChoiceMaskFunc mpChoiceMask = nullptr;
    EnableFunc mpEnable = nullptr;
    Bound mMin{0};
    Bound mMax{0};
    const Choice* mpChoice = nullptr;
};
