/*
 * Runs the application's window on Windows: it allows one instance, creates the window, pumps
 * messages and runs a frame whenever the queue is empty. Construction chooses the sizes and
 * position, init() makes the window and the main object, and run() loops until the quit message.
 * Window messages enter through a static procedure, which offers them to the live layer first and
 * then to the single application object. The renderer decides whether the program is full screen;
 * the code here makes the window's style, size and stacking follow it, and remembers the windowed
 * rectangle for the way back. Activation, minimising and sizing messages update the flags that the
 * loop and the later handlers test.
 */
#include "sApp.h"

#include "FwLive.h"
#include "ZeError.h"
#include "ZeRegistry.h"
#include "ZeText.h"
#include "cAppRenderer.h"
#include "rConfig.h"
#include "sAppItem.h"
#include "sKeyboard.h"
#include "sMain.h"
#include "sPad.h"
#include "sResource.h"

#include <windows.h>

#include <mmsystem.h>
#include <objbase.h>
#include <shellapi.h>

namespace {

// Has neither a sizing border nor a maximise box.
constexpr u32 kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
#if ZE_DX10
constexpr u32 kFullScreenStyle = WS_POPUP | WS_VISIBLE | WS_MAXIMIZE;
#else
constexpr u32 kFullScreenStyle = WS_POPUPWINDOW;
#endif
// Frames an inactive window still gets before the loop starts to sleep.
constexpr s32 kInactiveFrames = 3;

HWND mainWindow() { return static_cast<HWND>(sApp::spMainWindow); }

LRESULT CALLBACK windowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return sApp::windowProc(window, message, wParam, lParam);
}

/// Window size minus client size.
sApp::Size frameSize(HWND window) {
    RECT outer;
    RECT client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    return {(outer.right - outer.left) - (client.right - client.left),
            (outer.bottom - outer.top) - (client.bottom - client.top)};
}

/// Whether the resource system exists and is not loading.
bool resourcesIdle() { return sResource::spInstance && !sResource::spInstance->isLoading(); }

/// Applies full screen again at the given size, even when the renderer believes it is already there.
void reenterFullScreen(cAppRenderer& renderer, s32 width, s32 height) {
    renderer.clearFullScreenMode();
    renderer.changeDisplayMode(true, width, height, true);
}

void setScreenSaver(bool on) { SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, on, nullptr, 0); }

// Windows lets a background process take the foreground only under conditions. Sharing input state
// with the foreground thread and setting the lock timeout to zero gets round the refusal; both are
// undone at the end.
void bringToForeground(HWND window) {
    HWND foreground = GetForegroundWindow();
    const DWORD foregroundThread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    const DWORD thread = GetCurrentThreadId();
    // The foreground is already this thread's own, so it can be handed over directly.
    if (foregroundThread == thread) {
        SetForegroundWindow(window);
        return;
    }
    AttachThreadInput(thread, foregroundThread, TRUE);
    SetActiveWindow(window);
    DWORD timeout = 0;
    // Reading fills the variable through the pointer, while the two writes pass the value itself
    // in the pointer argument. The old value has to be read before it is set to zero.
    SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0);
    SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
    SetActiveWindow(window);
    SetForegroundWindow(window);
    SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, reinterpret_cast<void*>(uintptr_t(timeout)), 0);
    AttachThreadInput(thread, foregroundThread, FALSE);
}

}  // namespace

// Prepares everything the window needs but does not create it. Style and window size must be
// settled before placeWindow(), which derives the outer rectangle from them.
sApp::sApp() {
    spInstance = this;
    zeSetMessageHandler(kZeFatalHandler, showFatalError, 0);
    // Needed before COM is used on this thread; the destructor holds the matching call.
    CoInitialize(nullptr);
    mScreenSize = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    mMinTrackSize = {640, 360};
    mMaxTrackSize = {4096, 4096};
    mWindowSize = {1280, 720};
    mWindowStyle = kWindowedStyle;
    ZeText resolution;
    gZeRegistry.readString("Resolution", resolution, "DISPLAY", "");
    applyResolution(resolution.c_str(), mScreenSize, mWindowSize);
    placeWindow();
    setScreenSaver(false);
}

// Takes things down in reverse: the objects first, while window and COM still exist, then the
// window, COM and the instance mutex. spInstance is cleared last because DestroyWindow() sends
// messages that still go through handleMessage().
sApp::~sApp() {
    releaseObjects();
    setScreenSaver(true);
    if (spMainWindow) {
        // The window goes with the application; the quit message its destruction posts is not for a
        // later loop.
        DestroyWindow(mainWindow());
        MSG message;
        PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        spMainWindow = nullptr;
    }
    CoUninitialize();
    if (mhMutex) {
        ReleaseMutex(mhMutex);
        CloseHandle(mhMutex);
        mhMutex = nullptr;
    }
    zeSetMessageHandler(kZeFatalHandler, nullptr, 0);
    if (spInstance == this)
        spInstance = nullptr;
}

// Returns false without a main class, when another instance is running, or when the window or the
// main object cannot be made. The instance test comes first, so a second copy never shows a
// window.
bool sApp::init(const wchar_t* title, const wchar_t* className, const ZeClassInfo* mainClass, void* instance,
                const char*, s32) {
    if (!mainClass)
        return false;
#if ZE_DX10
    mhMutex = CreateMutexA(nullptr, TRUE, mainClass->getName());
#else
    // The Direct3D 9 program's instance is named after its window class.
    mhMutex = CreateMutexW(nullptr, TRUE, className);
#endif
    // For an existing name CreateMutex still returns a valid handle, so only the error code tells
    // the two cases apart. It has to be read before another system call replaces it.
    if (mhMutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        ReleaseMutex(mhMutex);
        CloseHandle(mhMutex);
        // Keeps the destructor from closing the handle a second time.
        mhMutex = nullptr;
        return false;
    }

    // createWindow() reads this, so it must be set before that call.
    spInstanceHandle = instance;
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcEntry;
    windowClass.hInstance = static_cast<HINSTANCE>(instance);
    // The icon is looked up in the program's resources under the window class name.
    windowClass.hIcon = LoadIconW(static_cast<HINSTANCE>(instance), className);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = className;
    // A failed registration shows up in the next step, because no window can be created from an
    // unknown class.
    RegisterClassExW(&windowClass);
    if (!createWindow(title, className))
        return false;

    return createMain(mainClass);
}

// The message loop: pending messages first, then a frame. An inactive window runs three more frames
// and then sleeps, unless it is set to move in the background. Returns the quit message's code.
s32 sApp::run() {
    // Raises the timer resolution to one millisecond, so that Sleep(1) in the loop really is
    // short. It must be paired with timeEndPeriod().
    timeBeginPeriod(1);
    s32 inactive = kInactiveFrames;
    MSG message = {};
    for (;;) {
        // Only looks; GetMessageW() then removes the message. With one already waiting, the
        // blocking call does not hold up the frames.
        if (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            // Zero is the quit message, whose code stays in `message` for the return value. A
            // negative result is an error and is skipped.
            if (got == 0)
                break;
            if (got > 0 && !fwLiveFilterMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            continue;
        }
        if (mIsActive) {
            // Reloaded in each active pass, so the countdown starts at 3 when the window loses
            // activation: it falls to 2, 1 and 0 with a frame each, and after that the loop
            // sleeps.
            inactive = kInactiveFrames;
        } else if (!mBackgroundMove) {
            if (inactive <= 0) {
                Sleep(1);
                continue;
            }
            --inactive;
        }
        runFrame();
    }
    timeEndPeriod(1);
    return s32(message.wParam);
}

// Full screen only records the new client size for later. A window is resized about its centre and kept
// on the screen.
void sApp::setWindowSize(const Size& size) {
    if (!mpMain || !spMainWindow)
        return;
    cAppRenderer* renderer = cAppRenderer::spInstance;
    if (renderer && renderer->isFullScreen()) {
        // The outer rectangle grows by the change in client size, which leaves the frame's share
        // alone: going from 1280 x 720 to 1920 x 1080 adds 640 and 360.
        mWindowRect.mRight += size.mWidth - mWindowSize.mWidth;
        mWindowRect.mBottom += size.mHeight - mWindowSize.mHeight;
        mWindowSize = size;
        return;
    }
    mWindowStyle = kWindowedStyle;
    // AdjustWindowRect() turns the client size into the outer size by adding caption and borders.
    RECT rect = {0, 0, size.mWidth, size.mHeight};
    AdjustWindowRect(&rect, mWindowStyle, FALSE);
    const s32 width = rect.right - rect.left;
    const s32 height = rect.bottom - rect.top;
    const s32 centreX = (mWindowRect.mLeft + mWindowRect.mRight) / 2;
    const s32 centreY = (mWindowRect.mTop + mWindowRect.mBottom) / 2;
    s32 left = centreX - width / 2;
    s32 top = centreY - height / 2;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    // Pushes the window back from the right edge, but not past the left one. On a 1920-wide
    // screen, a width of 1300 at 900 would end at 2200, so it moves to 620; a width of 2000 starts
    // at 0.
    if (left + width > mScreenSize.mWidth)
        left = mScreenSize.mWidth - width > 0 ? mScreenSize.mWidth - width : 0;
    if (top + height > mScreenSize.mHeight)
        top = mScreenSize.mHeight - height > 0 ? mScreenSize.mHeight - height : 0;
    // The new rectangle and client size are not stored here: the move sends WM_SIZE, and
    // onSizeOrMove() records them.
    MoveWindow(mainWindow(), left, top, width, height, TRUE);
}

// Makes the window match the mode the renderer is in. It does nothing until renderer, main system
// and window exist.
void sApp::applyWindowStyle() {
    cAppRenderer* renderer = cAppRenderer::spInstance;
#if ZE_DX10
    if (!renderer || !mpMain || !spMainWindow)
        return;
#else
    // The main system counts from its construction: the renderer it creates enters full screen at once.
    if (!renderer || !sMain::spInstance || !spMainWindow)
        return;
#endif
    HWND window = mainWindow();
    if (renderer->isFullScreen()) {
        mWindowStyle = kFullScreenStyle;
        SetWindowLongW(window, GWL_STYLE, LONG(mWindowStyle));
#if ZE_DX10
        // Covers the area of the back buffer and stays above other windows. SWP_FRAMECHANGED is
        // needed for the style set just before to take effect on the frame.
        SetWindowPos(window, HWND_TOPMOST, 0, 0, renderer->getBufferWidth(), renderer->getBufferHeight(),
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED);
#else
        // The Direct3D 9 back buffer is a display mode: the window covers the screen.
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN), SWP_SHOWWINDOW | SWP_FRAMECHANGED);
#endif
        return;
    }
    mWindowStyle = kWindowedStyle;
    mWindowSize = {renderer->getBufferWidth(), renderer->getBufferHeight()};
    RECT rect = {0, 0, mWindowSize.mWidth, mWindowSize.mHeight};
    AdjustWindowRect(&rect, mWindowStyle, FALSE);
    // Keeps the remembered top left corner, so leaving full screen returns the window to its
    // place, with an outer size computed from the back buffer.
    mWindowRect = {mWindowRect.mLeft, mWindowRect.mTop, mWindowRect.mLeft + (rect.right - rect.left),
                   mWindowRect.mTop + (rect.bottom - rect.top)};
    SetWindowLongW(window, GWL_STYLE, LONG(mWindowStyle));
    SetWindowPos(window, HWND_NOTOPMOST, mWindowRect.mLeft, mWindowRect.mTop,
                 mWindowRect.mRight - mWindowRect.mLeft, mWindowRect.mBottom - mWindowRect.mTop,
                 SWP_SHOWWINDOW | SWP_FRAMECHANGED);
}

// Registered in the constructor as the handler for fatal messages. The text always goes to the
// debug output; the message box appears only once the main system exists.
void sApp::showFatalError(const char* text, uintptr_t) {
    debugPrint(text);
    if (sMain::spInstance)
        MessageBoxA(mainWindow(), text, "Fatal error.", MB_OK);
}

intptr_t sApp::windowProc(void* window, u32 message, uintptr_t wParam, intptr_t lParam) {
    FwLiveWindowMessage live;
    live.mpWindow = window;
    live.mMessage = message;
    live.mWParam = wParam;
    live.mLParam = lParam;
    // A message the live layer marks as handled ends here with its result and does not reach the
    // application.
    if (fwLiveWindowMessage(live) && live.mIsHandled)
        return live.mResult;
    // Messages can arrive while no application object exists; the system's default handling takes
    // them.
    if (!spInstance)
        return DefWindowProcW(static_cast<HWND>(window), message, wParam, lParam);
    return spInstance->handleMessage(window, message, wParam, lParam);
}

bool sApp::createWindow(const wchar_t* title, const wchar_t* className) {
    // Set before the window is created, because CreateWindowExW() already sends messages to
    // handleMessage(). During that call spMainWindow is still unset, which the handlers have to
    // allow for.
    mIsFramedStyle = 1;
    mWindowStyle = kWindowedStyle | WS_VISIBLE;
    HWND window =
        CreateWindowExW(0, className, title, mWindowStyle, mWindowRect.mLeft, mWindowRect.mTop,
                        mWindowRect.mRight - mWindowRect.mLeft, mWindowRect.mBottom - mWindowRect.mTop,
                        nullptr, nullptr, static_cast<HINSTANCE>(spInstanceHandle), nullptr);
    if (!window)
        return false;
    spMainWindow = window;
    ShowWindow(window, (mWindowStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    UpdateWindow(window);
    // Makes the window receive WM_DROPFILES, whose handler just frees the dropped list.
    DragAcceptFiles(window, TRUE);
    bringToForeground(window);
    return true;
}

// Centres the window, caption and borders included, and then lowers it by 16 pixels. An outer size
// of 1300 x 760 on a 1920 x 1080 screen gives left 310 and top 160 + 16 = 176.
void sApp::placeWindow() {
    RECT rect = {0, 0, mWindowSize.mWidth, mWindowSize.mHeight};
    AdjustWindowRect(&rect, mWindowStyle, FALSE);
    const s32 width = rect.right - rect.left;
    const s32 height = rect.bottom - rect.top;
    mWindowRect.mLeft = (mScreenSize.mWidth - width) / 2;
    mWindowRect.mTop = (mScreenSize.mHeight - height) / 2 + 16;
    mWindowRect.mRight = mWindowRect.mLeft + width;
    mWindowRect.mBottom = mWindowRect.mTop + height;
}

// Returning 0 ends a message here, while `standard` passes it to the system's default handling.
// Cases that only note a state do so and then still call the default.
intptr_t sApp::handleMessage(void* handle, u32 message, uintptr_t wParam, intptr_t lParam) {
    HWND window = static_cast<HWND>(handle);
    cAppRenderer* renderer = cAppRenderer::spInstance;
    const auto standard = [&] { return DefWindowProcW(window, message, wParam, lParam); };
    switch (message) {
    case WM_DESTROY:
        // Ends the loop in run() with exit code 0.
        PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        // The main object may refuse to close. Returning 0 in either case keeps the default
        // handling from destroying the window at once; the exit is only requested.
        if (mpMain && mpMain->onCloseRequest())
            mpMain->requestExit();
        return 0;
    case WM_ACTIVATEAPP:
        onActivateApp(window, wParam != 0);
        return standard();
    case WM_SIZE:
#if ZE_DX10
    case WM_MOVE:
#endif
        onSizeOrMove(message, wParam);
        return standard();
    case WM_PAINT: {
        if (renderer)
            renderer->presentOnce();
        PAINTSTRUCT paint;
        // BeginPaint() and EndPaint() mark the window as drawn. Without them Windows would keep
        // producing WM_PAINT, and run(), which empties the queue first, would not get to its
        // frames.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        mCursorHitTest = LOWORD(lParam);
        return standard();
    case WM_GETMINMAXINFO:
        // Before the main object exists, the system's own limits stay in force.
        if (mpMain) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            const Size frame = frameSize(window);
            info->ptMinTrackSize = {mMinTrackSize.mWidth, mMinTrackSize.mHeight};
            // Windows wants the outer size here, so the frame is added to the largest client size.
            info->ptMaxTrackSize = {mMaxTrackSize.mWidth + frame.mWidth,
                                    mMaxTrackSize.mHeight + frame.mHeight};
        }
        return 0;
#if ZE_DX10
    case WM_STYLECHANGED:
        if (wParam == WPARAM(GWL_STYLE) && renderer) {
            const auto* style = reinterpret_cast<const STYLESTRUCT*>(lParam);
            // Comparing old and new style finds the bit that was just gained or lost. Gains are
            // tested first, so a change from pop-up to caption counts as framed.
            const DWORD before = style->styleOld;
            const DWORD after = style->styleNew;
            // A caption frames the window, a pop-up style (full screen) does not: a window given the
            // pop-up style counting as framed was minimised by its own move to the screen's corner.
            if (!(before & WS_CAPTION) && (after & WS_CAPTION))
                mIsFramedStyle = 1;
            else if (!(before & WS_POPUP) && (after & WS_POPUP))
                mIsFramedStyle = 0;
            else if ((before & WS_CAPTION) && !(after & WS_CAPTION))
                mIsFramedStyle = 0;
            else if ((before & WS_POPUP) && !(after & WS_POPUP))
                mIsFramedStyle = 1;
        }
        return standard();
#endif
    case WM_NCACTIVATE:
        return onNcActivate(window, message, wParam, lParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        mNcButtonDown = LOWORD(lParam);
        return standard();
    case WM_DROPFILES:
        // Frees the memory the system allocated for the dropped file names.
        DragFinish(reinterpret_cast<HDROP>(wParam));
        return 0;
    // Swallowed, so the default handling does not act on them, for instance by searching for a
    // menu letter on WM_SYSCHAR.
    case WM_KEYDOWN:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_COMMAND:
        return 0;
    case WM_SYSKEYDOWN:
        return onSysKeyDown(window, message, wParam, lParam);
#if !ZE_DX10
    // The mask removes the low four bits of the command, which Windows uses internally, before the
    // comparison.
    case WM_SYSCOMMAND:
        // Full screen has no window menu to open.
        if (renderer && renderer->isFullScreen() && (wParam & 0xFFF0) == SC_KEYMENU)
            return 0;
        return standard();
#endif
    case WM_MENUCHAR:
        // The high word carries the answer: close the menu, without the beep for an unknown
        // letter.
        return MNC_CLOSE << 16;
    case WM_ENTERMENULOOP:
        mInMenuLoop = 1;
        return standard();
    case WM_EXITMENULOOP:
        mMenuLoopEnded = 1;
        mInMenuLoop = 0;
        return standard();
    case WM_SIZING:
        if (renderer && mpMain) {
            // Windows reads the rectangle back after the call, so the corrected one is written
            // over the proposal.
            auto* proposed = reinterpret_cast<RECT*>(lParam);
            Rect rect = {proposed->left, proposed->top, proposed->right, proposed->bottom};
            onSizing(wParam, rect);
            *proposed = {rect.mLeft, rect.mTop, rect.mRight, rect.mBottom};
        }
        return 0;
    case WM_ENTERSIZEMOVE:
        mInSizeMove = 1;
        return standard();
    case WM_EXITSIZEMOVE:
        mSizeMoveEnded = 1;
        mInSizeMove = 0;
        return standard();
    case WM_IME_SETCONTEXT:
        // Clears the display flags in the top two and the low four bits, so the input method does
        // not show its own windows.
        return DefWindowProcW(window, message, wParam, lParam & 0x3FFFFFF0);
    case WM_IME_NOTIFY:
        if (wParam >= 1 && wParam <= 5)
            return 0;
        return standard();
    default:
        return standard();
    }
}

// Entered when the user switches to or from the program. The flag set here is what run() tests to
// go on drawing or to wind down.
void sApp::onActivateApp(void* handle, bool active) {
    HWND window = static_cast<HWND>(handle);
    cAppRenderer* renderer = cAppRenderer::spInstance;
    if (active) {
        mIsActive = 1;
        if (renderer && renderer->isFullScreen()) {
            reenterFullScreen(*renderer, renderer->getBufferWidth(), renderer->getBufferHeight());
        }
        if (sKeyboard::spInstance)
            sKeyboard::spInstance->setShortcutKeys(false);
        setScreenSaver(false);
    } else {
        mIsActive = 0;
        // A pad keeps its last motor speed, and an inactive program soon stops running frames that
        // could end it.
        if (sPad::spInstance)
            sPad::spInstance->stopAllVibration();
        if (renderer && renderer->isFullScreen()) {
            // Gets the full-screen window out of the way without giving it the activation back.
            ShowWindow(window, SW_SHOWMINNOACTIVE);
            mIsMinimized = 1;
        }
        if (sKeyboard::spInstance)
            sKeyboard::spInstance->setShortcutKeys(true);
        setScreenSaver(true);
    }
}

// In the DX10 build the title bar's activation also minimises a full-screen window or puts it
// back. The other build only marks the program inactive.
intptr_t sApp::onNcActivate(void* handle, u32 message, uintptr_t wParam, intptr_t lParam) {
    HWND window = static_cast<HWND>(handle);
    cAppRenderer* renderer = cAppRenderer::spInstance;
#if !ZE_DX10
    if (renderer && renderer->isFullScreen() && !wParam)
        mIsActive = 0;
    return DefWindowProcW(window, message, wParam, lParam);
#else
    if (!renderer)
        return 0;
    if (renderer->isFullScreen()) {
        if (!wParam) {
            ShowWindow(window, SW_SHOWMINNOACTIVE);
        } else if (!mIsActive) {
            // The style and the topmost place are restored before the renderer enters full screen
            // again, and both steps use the display's size.
            mWindowStyle = kFullScreenStyle;
            SetWindowLongW(window, GWL_STYLE, LONG(mWindowStyle));
            SetWindowPos(window, HWND_TOPMOST, 0, 0, renderer->getDisplayWidth(),
                         renderer->getDisplayHeight(), SWP_FRAMECHANGED);
            reenterFullScreen(*renderer, renderer->getDisplayWidth(), renderer->getDisplayHeight());
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
#endif
}

// On WM_SIZE, and on WM_MOVE in the DX10 build. A resized window that is neither full screen, maximised
// nor minimised records its rectangle and client size; in the DX10 build a full-screen window restored
// after being minimised enters full screen again.
void sApp::onSizeOrMove(u32 message, uintptr_t wParam) {
    cAppRenderer* renderer = cAppRenderer::spInstance;
    if (!renderer || !mpMain)
        return;
    HWND window = mainWindow();
    const bool fullScreen = renderer->isFullScreen();
    // For WM_MOVE this parameter is 0, so only a real WM_SIZE can match.
    if (wParam == SIZE_MINIMIZED) {
        mIsMinimized = 1;
        return;
    }
    if (message == WM_SIZE) {
        if (wParam == SIZE_RESTORED && mIsMinimized) {
#if ZE_DX10
            if (fullScreen) {
                reenterFullScreen(*renderer, renderer->getBufferWidth(), renderer->getBufferHeight());
            }
#endif
            // This branch only clears the flag; the rectangle is not recorded in the pass that
            // ends the minimised state.
            mIsMinimized = 0;
        } else if (!fullScreen && !IsZoomed(window) && !IsIconic(window) && !mIsMinimized) {
            // The same variable serves twice: first the outer rectangle in screen coordinates,
            // then the client area for its size.
            RECT rect;
            GetWindowRect(window, &rect);
            mWindowRect = {rect.left, rect.top, rect.right, rect.bottom};
            GetClientRect(window, &rect);
            mWindowSize = {rect.right - rect.left, rect.bottom - rect.top};
        }
        return;
    }
    // Only a move reaches here: a full-screen framed window that moves is minimised.
    if (fullScreen && wParam == 0 && !mIsMinimized && mIsFramedStyle) {
        // Set before ShowWindow(), which sends size and move messages back into this method before
        // it returns; the flag stops them from minimising again.
        mIsMinimized = 1;
        ShowWindow(window, SW_MINIMIZE);
    }
}

// Accepts a drag on the right edge or the bottom right corner. The frame is taken off before
// roundUp8() and added back after, so the rounding applies to the client area; the left and top
// edges stay put.
void sApp::onSizing(uintptr_t edge, Rect& proposed) {
    HWND window = mainWindow();
    const Size frame = frameSize(window);
    if (edge == WMSZ_RIGHT || edge == WMSZ_BOTTOMRIGHT) {
        const s32 width = sApp::roundUp8(proposed.mRight - proposed.mLeft - frame.mWidth);
        const s32 height = sApp::roundUp8(proposed.mBottom - proposed.mTop - frame.mHeight);
        proposed.mRight = proposed.mLeft + width + frame.mWidth;
        proposed.mBottom = proposed.mTop + height + frame.mHeight;
        return;
    }
    // Drags on other edges are turned down by proposing the rectangle the window already has.
    RECT current;
    GetWindowRect(window, &current);
    proposed = {current.left, current.top, current.right, current.bottom};
}

intptr_t sApp::onSysKeyDown(void* handle, u32 message, uintptr_t wParam, intptr_t lParam) {
    HWND window = static_cast<HWND>(handle);
    // Bit 29 tells whether Alt was down. F10 also arrives as a system key, but without it.
    const bool alt = (lParam & (1 << 29)) != 0;
    cAppRenderer* renderer = cAppRenderer::spInstance;
    if (wParam == VK_RETURN && alt) {
        // Alt+Enter is ignored while the renderer is warming up or resources are loading, so the
        // display mode does not change in the middle of that work.
        if (!renderer || renderer->isWarmUpPending() || !resourcesIdle())
            return 0;
#if ZE_DX10
        renderer->changeDisplayMode(!renderer->isFullScreen(), renderer->getBufferWidth(),
                                    renderer->getBufferHeight(), false);
        if (sKeyboard::spInstance)
            sKeyboard::spInstance->setWindowsKeyLock(renderer->isFullScreen());
#else
        // Leaving full screen asks for the zero size (the window's own); the renderer locks the Windows key.
        const bool leaving = renderer->isFullScreen();
        renderer->changeDisplayMode(!leaving, leaving ? 0 : renderer->getBufferWidth(),
                                    leaving ? 0 : renderer->getBufferHeight(), false);
#endif
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // The default handling turns Alt+F4 into a close command, which comes back as WM_CLOSE.
    if (wParam == VK_F4 && alt)
        return DefWindowProcW(window, message, wParam, lParam);
    // Other Alt combinations stop here and do not reach the window menu.
    if (alt)
        return 0;
    // By default F10 would enter the menu and hold up the frames.
    if (wParam == VK_F10)
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}
