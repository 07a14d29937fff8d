#include "RatingSystem.h"

#include <gtest/gtest.h>

TEST(RatingQuery, theParentalControlsQueryReturnsNoSystemWhereTheirNamespaceIsAbsent) {
    // Twice: the query leaves COM as it found it.
    EXPECT_EQ(queryGamesRatingSystem(), 0);
    EXPECT_EQ(queryGamesRatingSystem(), 0);
}
