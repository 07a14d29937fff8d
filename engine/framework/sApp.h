#pragma once
// The application object: single-instance guard, main window and message loop, and the settings items.
#include "cSystem.h"

class ZeProperty;
class rConfig;
class sMain;

class sApp : public cSystem {
    ZE_CLASS(sApp, cSystem)
public:
    class Item;

    /// Settings section bits.
    enum Section : u16 {
        SectionGame = 0x01,
        SectionGraphics = 0x02,
        SectionSounds = 0x04,
        SectionDisplay = 0x08,
        SectionEtc = 0x10,
        SectionDevelop = 0x20,
        SectionCpu = 0x40,
        SectionJoypad = 0x80,
    };
    static constexpr u32 kSectionNum = 8;
    static constexpr u32 kItemMax = 256;
    static constexpr u32 kVariantMax = 512;  // bytes of a section's variant text, terminator included

    struct Size {
        s32 mWidth = 0;
        s32 mHeight = 0;
    };
    struct Rect {
        s32 mLeft = 0;
        s32 mTop = 0;
        s32 mRight = 0;
        s32 mBottom = 0;
    };

    /// Reads "DISPLAY"/"Resolution" from the settings store and places the window rectangle.
    sApp();
    /// Writes the settings items a last time, then deletes them and the main object.
    ~sApp() override;

    /// Takes the single-instance mutex named after `mainClass`, opens the window, creates the main object
    /// and reads and writes back the settings items. False when another instance runs, the window cannot
    /// be created or the main class makes no main system.
    bool init(const wchar_t* title, const wchar_t* className, const ZeClassInfo* mainClass, void* instance,
              const char* commandLine, s32 showCommand);
    /// The message loop; returns the exit code that ended it.
    s32 run();

    void registerProperties(ZePropertyList& list) override;
    /// The "Config" page: one page per section that holds items.
    void registerSystemMenu(ZePropertyList& list) override;

    void setBackgroundMove(bool on) { mBackgroundMove = on; }
    /// Follows a new back-buffer size: in full screen only the records, windowed the window itself.
    void setWindowSize(const Size& size);
    /// Puts the window into the renderer's full-screen or windowed style.
    void applyWindowStyle();

    /// A new item over a copy of `property`; null when the table is full.
    Item* addItem(const ZeProperty& property, u8 kind, u16 section, bool (*enable)(ZeObject* owner) = nullptr,
                  u8 extra = 0);
    Item* getItem(u32 n) const { return n < mItemNum ? mpItem[n] : nullptr; }
    u32 getItemNum() const { return mItemNum; }
    /// Reads every item from the settings store, section by section.
    void readItems();
    /// Writes every item to the settings store, in one replacement of the file.
    void writeItems() const;
    /// Copies `text` into the variant text of every section in `mask`.
    void setSectionVariant(const char* text, u16 mask);
    const char* getSectionVariant(u16 section) const;
    /// Gives the item its configured default, when the configuration resource holds one.
    void applyConfigDefault(Item& item);
    void reapplyJoypadItems();

    /// The fatal-error handler: a message box once the main system exists.
    static void showFatalError(const char* text, uintptr_t user);
    /// The window procedure of the registered class.
    static intptr_t windowProc(void* window, u32 message, uintptr_t wParam, intptr_t lParam);

    /// The resolution rule: "Unknown" or empty keeps `size`; otherwise width "x" height, a width above the
    /// screen becomes the screen width with a 16:9 height, a height above the screen the screen height,
    /// both rounded up to multiples of 8. Pieces that are not positive numbers keep their value.
    static void applyResolution(const char* text, const Size& screen, Size& size);
    /// Window and back-buffer sides are whole multiples of 8 pixels.
    static constexpr s32 roundUp8(s32 value) { return (value + 7) & ~7; }

    bool isActive() const { return mIsActive != 0; }
    bool isBackgroundMove() const { return mBackgroundMove != 0; }
    bool isMinimized() const { return mIsMinimized != 0; }
    /// In a menu loop, or left one since the last frame.
    bool isMenuLoop() const { return mInMenuLoop != 0 || mMenuLoopEnded != 0; }
    /// In a size-or-move loop, or left one since the last frame.
    bool isSizeMove() const { return mInSizeMove != 0 || mSizeMoveEnded != 0; }
    /// The last cursor hit-test code of the frame (2: the caption).
    u32 getCursorHitTest() const { return mCursorHitTest; }
    bool isFramedStyle() const { return mIsFramedStyle != 0; }
    const Rect& getWindowRect() const { return mWindowRect; }
    const Size& getWindowSize() const { return mWindowSize; }
    const Size& getScreenSize() const { return mScreenSize; }
    sMain* getMain() const { return mpMain; }
    rConfig* getConfig() const { return mpConfig; }

    /// The application; set by the constructor.
    static sApp* spInstance;
    /// The main window and the program instance, set when the window exists.
    static void* spMainWindow;
    static void* spInstanceHandle;

private:
    struct SectionInfo {
        const char* mpName;
        u16 mMask;
    };
    static const SectionInfo kSection[kSectionNum];

    /// Calls `visit(item)` for every item with a bit of `mask`, in registration order.
    template <class F>
    void forEachItem(u16 mask, F visit) const;
    bool createWindow(const wchar_t* title, const wchar_t* className);
    /// After the window: the main object, the configuration resource, the settings items and the
    /// window's place; false without a main object.
    bool createMain(const ZeClassInfo* mainClass);
    /// Writes the settings items, then releases them, the configuration resource and the main object.
    void releaseObjects();
    /// The placement rule: the window rectangle for `mWindowSize`, centred and 16 pixels below centre.
    void placeWindow();
    /// One frame of the loop.
    void runFrame();
    intptr_t handleMessage(void* window, u32 message, uintptr_t wParam, intptr_t lParam);
    /// The program gains (`active`) or loses the focus: full screen, shortcut keys, screen saver, pads.
    void onActivateApp(void* window, bool active);
    /// The frame's activation in full screen: its loss marks the program inactive (Direct3D 9) or
    /// minimises the window (Direct3D 10), where its return takes the full-screen style back.
    intptr_t onNcActivate(void* window, u32 message, uintptr_t wParam, intptr_t lParam);
    void onSizeOrMove(u32 message, uintptr_t wParam);
    void onSizing(uintptr_t edge, Rect& proposed);
    intptr_t onSysKeyDown(void* window, u32 message, uintptr_t wParam, intptr_t lParam);
    /// The configuration resource's value for an item in a section, chosen by the section's variant text;
    /// false without the resource or without a value.
    bool findConfigValue(const char* section, const char* key, const char* variant, char* value,
                         u32 size) const;

    u8 mIsActive = 0;
    u8 mBackgroundMove = 0;
    u8 mSizeMoveEnded = 0;
    u8 mMenuLoopEnded = 0;
    u8 mInSizeMove = 0;
    u8 mInMenuLoop = 0;
    Rect mWindowRect;  // screen coordinates
    Size mWindowSize;  // client size
    u32 mWindowStyle = 0;
    Size mMinTrackSize;
    Size mMaxTrackSize;  // client size
    Size mScreenSize;
    void* mhMutex = nullptr;
    u8 mIsMinimized = 0;
    u8 mIsFramedStyle = 1;
    u32 mCursorHitTest = 0;
    u32 mNcButtonDown = 0;
    Item* mpItem[kItemMax] = {};
    u32 mItemNum = 0;
    char mSectionVariant[kSectionNum][kVariantMax] = {};
    rConfig* mpConfig = nullptr;  // the configuration "default", held while the application lives
    sMain* mpMain = nullptr;
};
