// The two sides of a system-link match between two HVDx10 programs, each run by system_link_test.sh on a
// machine of its own (HVDx10SystemLink.host and HVDx10SystemLink.guest at once). Both walk from the title
// into the online lobby by keys alone; the host hosts a free-for-all on the arena, the guest finds and joins
// it, and both see the match's arena, the guest in the host's sight; the host's machine gun fires at the
// guest until the guest's screen shows its life fallen, and on until the guest is killed and comes back
// elsewhere with its cockpit. The sides tell each other how far they came by marks in the folder they share
// (HV_SYSTEM_LINK_SHARED).
#include "SoldierAim.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string sharedFolder() {
    const char* folder = std::getenv("HV_SYSTEM_LINK_SHARED");
    return folder ? std::string("Z:") + folder : std::string(".");
}

bool isMarked(const char* name) { return std::filesystem::exists(sharedFolder() + "/" + name); }
void mark(const char* name) { std::ofstream(sharedFolder() + "/" + name) << name; }

/// Waits, bound by the test's time left, for the other side's mark `name`; false also once the other side
/// has ended (its mark `<peer>-ended`), which a failed side does at once.
bool waitForMark(const char* name, const char* peer) {
    const std::string ended = std::string(peer) + "-ended";
    waitFor([&] { return isMarked(name) || isMarked(ended.c_str()); },
            int(std::min<DWORD>(testTimeLeft(), 600000)));
    return isMarked(name);
}

/// Marks `<role>-ended` when the side's test ends, however it ends.
struct EndMark {
    const char* mpRole;
    ~EndMark() { mark((std::string(mpRole) + "-ended").c_str()); }
};

/// Colours of the generated data (0x00RRGGBB) where the lobby's screens are told apart: the window panel of
/// the lobby's notices and of the character's confirmation at (640, 375), the character select's and the
/// lobby's ground there, the frame's bar at (20, 700) (dimmer under a window), a highlighted menu row.
constexpr uint32_t kPanel = 0x283848, kCharSelectGround = 0x161D27, kLobbyGround = 0x1C265A;
constexpr uint32_t kFrameBar = 0xA04B00, kRowHighlight = 0x6C431F, kMatchRowHighlight = 0x644124;
/// The highlight of a menu's second row, over the slot bar.
constexpr uint32_t kSecondRowHighlight = 0x8D5616;
/// The colour of the host's name in the session list.
constexpr uint32_t kHostName = 0x00FF00;

/// One side's program, windowed at the layout's 1280 x 720 over the generated data with no save yet: in the
/// smaller walks' 4:3 window the lobby's rows stand where the checks of its 16:9 layout do not find them.
class Side {
public:
    explicit Side(const char* role) : mpRole(role), mStart(L"HVDx10", HV_DATA_FOLDER_DX10, kWideDisplay) {}

    /// A side that failed leaves what its window showed last and what its program printed.
    ~Side() {
        if (!testing::Test::HasFailure() || !window())
            return;
        capture("failed");
        const std::string& output = program().output();
        size_t at = 0;
        while (at < output.size()) {
            const size_t end = std::min(output.find('\n', at), output.size());
            const std::string line = output.substr(at, end - at);
            if (line.find("sKeyboard:") == std::string::npos)
                std::printf("%s\n", line.c_str());
            at = end + 1;
        }
    }

    HWND window() const { return mStart.window(); }
    TestProgram& program() { return mStart.program(); }
    uint32_t at(int x, int y) const { return clientPixel(window(), x, y); }
    /// Saves what the window shows to the shared folder as `<role>-<step>.png`.
    void capture(const char* step) const {
        int width = 0, height = 0;
        const std::vector<uint32_t> picture = grabClient(window(), width, height);
        writePng(sharedFolder() + "/" + mpRole + "-" + step + ".png", picture, width, height);
    }

    /// From the title to the lobby's top menu: the start-up menu's online entry, its system link, the
    /// lobby's first notice, the character select with its confirmation and the save's alert.
    void walkIntoTheLobby() {
        HWND w = window();
        expectWalkFromTheTitleToTheStartUpMenu(w, mStart.folder());
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ASSERT_TRUE(pressUntil(
            w, VK_DOWN, [&] { return at(200, 300) == kHighlightA && at(200, 400) != kHighlightA; }, 4))
            << std::hex << at(200, 300);
        // The online entries' ring, first at its first entry, then at system link, the third.
        ASSERT_TRUE(pressAndWait(w, VK_RETURN, [&] { return showsNear(w, 516, 259, kListRing); }))
            << std::hex << at(516, 259);
        ASSERT_TRUE(stepTheRingTo(w, VK_DOWN, 516, 323, 4)) << std::hex << at(516, 323);
        // The lobby opens with its notice over the dimmed character select.
        const auto notice = [&] { return at(640, 375) == kPanel && at(20, 700) != kFrameBar; };
        ASSERT_TRUE(pressAndWait(w, VK_RETURN, notice, 1200, 120000)) << std::hex << at(640, 375);
        capture("notice");
        const auto choosing = [&] { return at(640, 375) == kCharSelectGround && at(20, 700) == kFrameBar; };
        ASSERT_TRUE(pressAndWait(w, VK_RETURN, choosing)) << std::hex << at(640, 375);
        ASSERT_TRUE(pressAndWait(w, VK_RETURN, notice)) << std::hex << at(640, 375);
        // The confirmation saves the chosen character: its alert is answered on the way.
        const auto topMenu = [&] { return at(640, 375) == kLobbyGround && at(300, 184) == kRowHighlight; };
        pressKey(w, VK_RETURN);
        ASSERT_GE(answerAlertsUntil(w, topMenu), 0) << std::hex << at(640, 375) << " " << at(300, 184);
        capture("top-menu");
        // The player match's menu, its quick match highlighted.
        ASSERT_TRUE(pressAndWait(w, VK_RETURN, [&] { return at(800, 112) == kMatchRowHighlight; }))
            << std::hex << at(800, 112);
    }

    /// Whether the menu column of depth `depth` (0 the lobby's top menu) shows its white edge.
    bool showsMenuColumn(int depth) const {
        // Unbroken, where the member list's edge shows a row of squares: white in every row of the box
        // around the thin edge, which a client smaller than the layout may draw a pixel aside.
        constexpr int kReach = 2, kWide = 2 * kReach + 1;
        const std::vector<uint32_t> box =
            sampleClient(window(), 96 + 300 * depth - kReach, 300, kWide, 200, 1);
        for (size_t row = 0; row < box.size(); row += kWide) {
            if (std::none_of(box.begin() + std::ptrdiff_t(row), box.begin() + std::ptrdiff_t(row + kWide),
                             [](uint32_t p) { return isNear(p, 0xFFFFFF, kThinLineTolerance); }))
                return false;
        }
        return !box.empty();
    }
    /// The count of the samples in the rectangle (x, y, w, h) that are `colour`.
    std::ptrdiff_t countOf(int x, int y, int w, int h, uint32_t colour) const {
        const std::vector<uint32_t> samples = sampleClient(window(), x, y, w, h, 1);
        return std::count(samples.begin(), samples.end(), colour);
    }
    /// The count of the samples in the rectangle that are not `ground`.
    std::ptrdiff_t countOtherThan(int x, int y, int w, int h, uint32_t ground) const {
        const std::vector<uint32_t> samples = sampleClient(window(), x, y, w, h, 1);
        return std::ptrdiff_t(samples.size()) - std::count(samples.begin(), samples.end(), ground);
    }
    /// Whether the match's arena shows behind the cockpit: its sky above, its ground left of the player.
    bool showsArena() const {
        return countOf(400, 30, 480, 60, 0) == 0 && countOf(260, 540, 260, 70, 0) == 0;
    }
    /// What the rule editor shows as the value of its row `row`.
    std::vector<uint32_t> ruleValue(int row) const {
        return sampleClient(window(), 950, 104 + 32 * row, 100, 20, 2);
    }
    /// Whether the rule editor's row `row` shows the light arrow of the selected row at its left.
    bool showsRowArrow(int row) const {
        const std::vector<uint32_t> box = sampleClient(window(), 540, 100 + 32 * row, 22, 26, 1);
        return std::count_if(box.begin(), box.end(), [](uint32_t p) {
                   return (p >> 16 & 0xFF) >= 0xC0 && (p >> 8 & 0xFF) >= 0xC0 && (p & 0xFF) >= 0xC0;
               }) > 5;
    }
    /// Whether the member list shows with its first row highlighted and a second member's row under it.
    bool showsTwoMembers() const {
        return !showsMenuColumn(0) && at(300, 270) == kMatchRowHighlight &&
               countOtherThan(176, 294, 160, 20, kPanel) > 20;
    }

private:
    const char* mpRole;
    SharedStart mStart;
};

/// Whether a lobby alert or question shows its text line in light glyphs (as an empty search's notice and
/// the start's question do) over the dark lobby.
bool showsLobbyAlert(const Side& side) {
    const std::vector<uint32_t> line = sampleClient(side.window(), 512, 316, 256, 26, 1);
    return std::count_if(line.begin(), line.end(), [](uint32_t p) {
               return (p >> 16 & 0xFF) >= 0xC0 && (p >> 8 & 0xFF) >= 0xC0 && (p & 0xFF) >= 0xC0;
           }) > 25;
}

/// Whether the cockpit shows the sight: the white dot at its middle, which the get-ready count-down hides.
bool showsSight(HWND window) {
    const std::vector<uint32_t> dot = sampleClient(window, kReticleX - 1, kReticleY - 2, 3, 4, 1);
    return std::count(dot.begin(), dot.end(), 0xFFFFFFu) > 0;
}

/// The lit skin of a soldier's head (the data's 0xD6A27C), which neither the arena's concrete and paints nor
/// the cockpit show.
bool isSkin(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r >= 0x50 && r - g >= 0x18 && r - g <= 0x50 && g - b >= 0x14 && g - b <= 0x40;
}

/// The box of the other player's head in a picture of the client area, in 1280 x 720 units: the skin seen
/// where the own figure, the cockpit and its player list hide none, and through the sight's square; none
/// when too little shows.
ScreenBox otherHead(const std::vector<uint32_t>& picture, int width, int height) {
    constexpr ScreenBox kPlayerList = {30, 90, 300, 190};
    ScreenBox head = {1280, 720, -1, -1};
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const ScreenBox at = {x * 1280 / width, y * 720 / height, x * 1280 / width, y * 720 / height};
            if (at.touches(kPlayerFigure, 0) || at.touches(kCockpitBottom, 0) || at.touches(kCockpitMap, 0) ||
                at.touches(kPlayerList, 0))
                continue;
            uint32_t p = picture[size_t(y) * size_t(width) + size_t(x)];
            if (at.touches(kSight, 0))
                p = behindSight(p);
            if (!isSkin(p))
                continue;
            head = {std::min(head.mLeft, at.mLeft), std::min(head.mTop, at.mTop),
                    std::max(head.mRight, at.mLeft), std::max(head.mBottom, at.mTop)};
            ++count;
        }
    }
    return count >= 2 ? head : ScreenBox();
}

/// With the other player standing ahead, the mouse moves the sight's centre onto its chest, two head heights
/// under the head's top, and the left button fires the machine gun while it is there, until `isDone` holds;
/// whether it came. The sight's dot may hide part of the head, so the head's height is the most it showed.
/// A head not found for a few looks was most likely hidden by the dot, the sight too high, as the view
/// pitching down or a shot's kick moves the head up through it: the view pitches down a step a look, no
/// further than a standing player's chest asks at any distance, and the button stays as it was for a few.
/// Lost for longer, the player was killed and comes back elsewhere: the view pitches back level, where a
/// standing player's head shows near the sight at any distance, and turns right. `trace` gets where the
/// looks found and lost the head.
bool huntTheOtherPlayer(HWND window, const std::function<bool()>& isDone, std::string& trace) {
    bool isHeld = false;
    const auto hold = [&](bool isDown) {
        if (isDown != isHeld)
            setLeftButton(window, isDown);
        isHeld = isDown;
    };
    const auto note = [&](const char* what, const ScreenBox& head) {
        char line[80];
        std::snprintf(line, sizeof(line), "%lu: %s %d,%d %dx%d\n", GetTickCount(), what, head.mLeft,
                      head.mTop, head.width(), head.height());
        trace += line;
    };
    // The cursor starts at the middle of the client area, from where the moves turn the view.
    placeCursor(window, kReticleX, kReticleY);
    constexpr int kHiddenLooks = 10, kTurn = 25, kPitchMost = 60;
    int lost = 0, tall = 0, pitched = 0;  // pitched: the mouse's moves down less its moves up
    const auto turn = [&](int dx, int dy) {
        if (std::abs(pitched + dy) > kPitchMost)
            dy = 0;
        pitched += turnViewToward(window, dx, dy);
    };
    const bool isOver = waitForFrames(
        window,
        [&] {
            if (isDone())
                return true;
            int width = 0, height = 0;
            const std::vector<uint32_t> picture = grabClient(window, width, height);
            const ScreenBox head = otherHead(picture, width, height);
            if (!head.isFound()) {
                if (++lost > 5)
                    hold(false);
                if (lost <= kHiddenLooks) {
                    if (tall > 0)
                        turn(0, 2 * tall);
                    return false;
                }
                if (lost == kHiddenLooks + 1) {
                    note("lost", head);
                    for (; pitched != 0; pitched -= std::clamp(pitched, -10, 10))
                        moveMouse(window, 0, -std::clamp(pitched, -10, 10));
                    tall = 0;
                }
                moveMouse(window, kTurn, 0);
                return false;
            }
            if (lost > kHiddenLooks || tall == 0)
                note("found", head);
            lost = 0;
            tall = std::max(tall, head.height());
            const int dx = head.centreX() - kReticleX, dy = head.mTop + 2 * tall - kReticleY;
            // Held, the gun keeps firing over the whole chest; not yet, it waits for the sight near its
            // middle.
            const int reach = isHeld ? 3 : 2;
            hold(std::abs(dx) <= reach && std::abs(dy) <= reach + 1);
            if (std::abs(dx) > 1 || std::abs(dy) > 1)
                turn(std::abs(dx) > 1 ? dx : 0, std::abs(dy) > 1 ? dy : 0);
            return false;
        },
        0, std::min<DWORD>(testTimeLeft(), 480000));
    hold(false);
    return isOver;
}

}  // namespace

TEST(HVDx10SystemLink, host) {
    const EndMark ended{"host"};
    Side side("host");
    ASSERT_NE(side.window(), nullptr);
    side.walkIntoTheLobby();
    ASSERT_FALSE(HasFatalFailure());
    HWND w = side.window();
    // Host a match; solo rules; free for all; the rule editor's page (its wider column).
    ASSERT_TRUE(pressUntil(
        w, VK_DOWN, [&] { return side.at(800, 144) == kSecondRowHighlight; }, 4))
        << std::hex << side.at(800, 144);
    ASSERT_TRUE(pressAndWait(
        w, VK_RETURN, [&] { return side.showsMenuColumn(1) && side.at(800, 112) == kMatchRowHighlight; }))
        << std::hex << side.at(800, 112);
    ASSERT_TRUE(pressUntil(
        w, VK_DOWN, [&] { return side.at(800, 144) == kSecondRowHighlight; }, 4))
        << std::hex << side.at(800, 144);
    ASSERT_TRUE(pressAndWait(w, VK_RETURN, [&] { return side.showsMenuColumn(2); }));
    ASSERT_TRUE(pressAndWait(w, VK_RETURN, [&] { return side.showsMenuColumn(3); }));
    // Rows by Down, one at a time: each shows its arrow once selected. Right steps the stage (row 2) from
    // random to the first, the arena; Left steps the war potential (row 4) down to its least.
    int selected = 0;
    const auto select = [&](int row) {
        for (; selected < row; ++selected) {
            if (!pressUntil(
                    w, VK_DOWN,
                    [&] { return side.showsRowArrow(selected + 1) && !side.showsRowArrow(selected); }, 2))
                return false;
        }
        return true;
    };
    for (const auto& [row, key] : {std::pair{2, WORD(VK_RIGHT)}, std::pair{4, WORD(VK_LEFT)}}) {
        ASSERT_TRUE(select(row)) << "row " << row;
        const std::vector<uint32_t> before = side.ruleValue(row);
        ASSERT_TRUE(pressUntil(
            w, key, [&] { return side.ruleValue(row) != before; }, 1, 600, 30000))
            << "row " << row;
        side.capture(row == 2 ? "arena-picked" : "war-potential");
    }
    // Its confirmation opens the session and its member list.
    ASSERT_TRUE(pressAndWait(
        w, VK_RETURN, [&] { return !side.showsMenuColumn(0) && side.at(300, 270) == kMatchRowHighlight; }))
        << std::hex << side.at(300, 270);
    side.capture("hosting");
    mark("hosting");
    // The guest joins: its row comes under the host's.
    EXPECT_TRUE(waitFor([&] { return side.showsTwoMembers(); }, int(std::min<DWORD>(testTimeLeft(), 600000))))
        << std::hex << side.at(300, 270);
    side.capture("two-members");
    mark("host-saw-two");
    waitForMark("guest-saw-two", "guest");
    // The start: its question, then the lobby fades out to the match and its cockpit on both machines.
    ASSERT_TRUE(pressAndWait(w, VK_RETURN, [&] { return showsLobbyAlert(side); }));
    side.capture("start-asked");
    EXPECT_TRUE(pressAndWait(
        w, VK_RETURN, [&] { return showsFullLifeGauge(w); }, 1200, 120000));
    side.capture("started");
    mark("host-started");
    waitForMark("guest-started", "guest");
    // The arena on both machines, and the guest across the open ground from the host, where the first two
    // players of a free-for-all start facing each other: once the get-ready count-down is over and the
    // sight shows, the guest's head shows in it.
    EXPECT_TRUE(waitFor([&] { return side.showsArena(); }));
    side.capture("arena");
    EXPECT_TRUE(waitFor([&] { return showsSight(w); }));
    const auto guestInSight = [&] {
        int width = 0, height = 0;
        const std::vector<uint32_t> picture = grabClient(w, width, height);
        return otherHead(picture, width, height).touches(kSight, 0);
    };
    EXPECT_TRUE(waitFor(guestInSight, 30000));
    side.capture("facing");
    // The sight on the guest's chest, the machine gun fires until the guest's screen shows its life fallen,
    // and on until the guest is killed and comes back elsewhere; the match goes on here too.
    std::string trace;
    const bool isBack = huntTheOtherPlayer(
        w, [&] { return isMarked("guest-back") || isMarked("guest-ended"); }, trace);
    side.capture("guest-back");
    EXPECT_TRUE(isBack && isMarked("guest-back")) << trace;
    EXPECT_TRUE(side.showsArena());
    mark("host-hunted");
    waitForMark("guest-arena", "guest");
    EXPECT_EQ(closeAndConfirm(side.program(), w), 0u);
}

TEST(HVDx10SystemLink, guest) {
    const EndMark ended{"guest"};
    Side side("guest");
    ASSERT_NE(side.window(), nullptr);
    side.walkIntoTheLobby();
    ASSERT_FALSE(HasFatalFailure());
    HWND w = side.window();
    ASSERT_TRUE(waitForMark("hosting", "host"));
    // Quick match searches the network and lists what it found: the host's session, its player's name in
    // green. An empty search (its notice) is answered and the search made again.
    const auto listed = [&] {
        return side.at(300, 270) == kMatchRowHighlight && side.countOf(176, 262, 100, 20, kHostName) > 5;
    };
    bool isListed = false;
    for (int search = 0; search < 5 && !isListed && testTimeLeft() > 0; ++search) {
        ASSERT_TRUE(waitFor([&] {
            return side.at(800, 112) == kMatchRowHighlight && !showsLobbyAlert(side);
        })) << std::hex
            << side.at(800, 112);
        pressKey(w, VK_RETURN);
        waitFor([&] { return listed() || showsLobbyAlert(side); }, 60000);
        isListed = listed();
        if (!isListed && showsLobbyAlert(side)) {
            EXPECT_TRUE(pressAndWait(w, VK_RETURN, [&] { return !showsLobbyAlert(side); }));
        }
    }
    ASSERT_TRUE(isListed) << std::hex << side.at(300, 270);
    side.capture("found");
    // Joining opens the session's member list, with the host and this player.
    EXPECT_TRUE(pressAndWait(w, VK_RETURN, [&] { return side.showsTwoMembers(); }))
        << std::hex << side.at(300, 270);
    side.capture("two-members");
    mark("guest-saw-two");
    waitForMark("host-saw-two", "host");
    // The host starts the match: the lobby fades out and the match's cockpit comes here too.
    EXPECT_TRUE(waitFor([&] { return showsFullLifeGauge(w); }, int(std::min<DWORD>(testTimeLeft(), 600000))));
    side.capture("started");
    mark("guest-started");
    waitForMark("host-started", "host");
    EXPECT_TRUE(waitFor([&] { return side.showsArena(); }));
    side.capture("arena");
    mark("guest-arena");
    // The host's shots: the life gauge falls from full; the death takes the cockpit's sight, and the player
    // comes back elsewhere with the sight and a full gauge. Each seen in two looks running (a hit's tint may
    // take one).
    const auto twice = [&](const std::function<bool()>& shows, int limit) {
        int seen = 0;
        return waitFor(
                   [&] {
                       seen = shows() ? seen + 1 : 0;
                       return seen >= 2 || isMarked("host-ended");
                   },
                   limit) &&
               seen >= 2;
    };
    EXPECT_TRUE(twice([&] { return showsSight(w) && !showsFullLifeGauge(w); }, 120000));
    side.capture("hit");
    EXPECT_TRUE(twice([&] { return !showsSight(w); }, 180000));
    side.capture("killed");
    EXPECT_TRUE(twice([&] { return showsSight(w) && showsFullLifeGauge(w); }, 120000));
    side.capture("back");
    mark("guest-back");
    waitForMark("host-hunted", "host");
    EXPECT_EQ(closeAndConfirm(side.program(), w), 0u);
}
