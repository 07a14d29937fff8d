/*
 * Checks how the console's rating system is picked from a list of entries and how text gets into
 * an entry. The helper fills entries through setRatingText, the same function the second test
 * examines, and chooseRatingSystem then maps the current id to a number: 2 for ESRB, 1 for CERO
 * and 0 for anything else.
 */
#include "RatingSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

RatingEntry entry(const char* id, const char* shortName) {
    RatingEntry made;
    setRatingText(made.mId, id);
    setRatingText(made.mShortName, shortName);
    return made;
}

}  // namespace

TEST(RatingSystem, theCurrentSystemIsChosenByItsIdAndNamedByItsShortName) {
    // Two entries share {B}, so the count decides the answer: with 3 the CERO entry is the last
    // match and gives 1, with 4 the ESRB entry follows it and gives 2.
    const std::vector<RatingEntry> list = {entry("{A}", "ESRB"), entry("{B}", "CERO"), entry("{C}", "PEGI"),
                                           entry("{B}", "ESRB")};
    const struct {
        const char* mpWhat;
        const char* mpCurrent;
        u32 mCount;
        s32 mResult;
    } cases[] = {
        {"ESRB current", "{A}", 3, 2},
        {"CERO current", "{B}", 3, 1},
        {"an unknown system", "{C}", 3, 0},
        {"the later of two with one id wins", "{B}", 4, 2},
        {"no match takes entry 0", "{Z}", 3, 2},
        {"no current setting takes entry 0", nullptr, 3, 2},
        {"ids match case-sensitively", "{a}", 2, 2},
        {"an empty list", "{A}", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        EXPECT_EQ(chooseRatingSystem(c.mpCurrent, list.data(), c.mCount), c.mResult);
    }
    // A null list gives 0 even with a nonzero count.
    EXPECT_EQ(chooseRatingSystem("{A}", nullptr, 3), 0);
    const std::vector<RatingEntry> rows = {entry("", ""), entry("{B}", "CERO")};
    EXPECT_EQ(chooseRatingSystem("{X}", rows.data(), 2), 0) << "a row without id or short name is empty";
    EXPECT_EQ(chooseRatingSystem("", rows.data(), 2), 0);
}

TEST(RatingSystem, aLongTextIsCutInsideItsBuffer) {
    RatingEntry made;
    const std::string longText(400, 'x');
    setRatingText(made.mDescription, longText.c_str());
    EXPECT_EQ(std::string(made.mDescription), longText.substr(0, RatingEntry::kTextMax - 1));
    // The buffer is still full from the cut text, so an empty result shows that null clears it.
    setRatingText(made.mDescription, nullptr);
    EXPECT_STREQ(made.mDescription, "");
    // The longest text that fits beside its terminator must survive whole.
    const std::string exact(RatingEntry::kTextMax - 1, 'y');
    setRatingText(made.mId, exact.c_str());
    EXPECT_EQ(std::string(made.mId), exact);
}
