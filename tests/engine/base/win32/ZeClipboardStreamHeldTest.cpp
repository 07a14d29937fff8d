/*
 * Checks that a clipboard stream waits while another thread has the clipboard open, once when
 * writing and once when reading. HeldClipboard opens the clipboard on its own thread, and its
 * constructor returns only after that attempt, so the tests can read mIsHeld at once.
 */
#include "ZeClipboardStream.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

namespace {

/// Another thread holds the clipboard open for `ms` milliseconds, from the moment it is constructed.
class HeldClipboard {
public:
    explicit HeldClipboard(DWORD ms) : mOpened(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        mThread = std::thread([this, ms] {
            mIsHeld = OpenClipboard(nullptr) != FALSE;
            SetEvent(mOpened);
            Sleep(ms);
            if (mIsHeld)
                CloseClipboard();
        });
        // The thread sets mIsHeld before it signals, so the result is settled once this wait
        // returns.
        WaitForSingleObject(mOpened, INFINITE);
    }
    ~HeldClipboard() {
        mThread.join();
        CloseHandle(mOpened);
    }
    bool mIsHeld = false;

private:
    HANDLE mOpened;
    std::thread mThread;
};

}  // namespace

TEST(ClipboardStreamHeld, aClipboardHeldOpenForAMomentIsWaitedForByTheWriteAndTheRead) {
    const std::string text = "held for a moment";
    {
        ZeClipboardStream out;
        ASSERT_TRUE(out.openWrite(ZeClipboardStream::kFormatText));
        out.write(text.data(), u32(text.size()));
        // The hold starts after openWrite and write, so it is close() that meets the held
        // clipboard.
        HeldClipboard held(150);
        ASSERT_TRUE(held.mIsHeld);
        out.close();
    }
    HeldClipboard held(150);
    ASSERT_TRUE(held.mIsHeld);
    ZeClipboardStream in;
    ASSERT_TRUE(in.openRead(ZeClipboardStream::kFormatText));
    std::string got(in.getSize(), '\0');
    in.read(got.data(), u32(got.size()));
    EXPECT_STREQ(got.c_str(), text.c_str());
    in.close();
}
