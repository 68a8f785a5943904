/*
 * Checks that a scratch list borrowed while another is in use is a separate one, and that a
 * returned list reaches the next borrower empty but with its storage kept.
 */
#include <gtest/gtest.h>

#include "engine/core/Scratch.h"

using engine::Scratch;

namespace {

TEST(Scratch, NestedBorrowersGetTheirOwnListAndRoomIsKeptForTheNext) {
    const int* kept = nullptr;
    {
        Scratch<int> outer;
        outer->assign({1, 2, 3});
        {
            Scratch<int> inner;  // a query made while the outer list is being walked
            EXPECT_TRUE(inner->empty());
            inner->assign(100, 7);
            EXPECT_EQ(outer->size(), 3u) << "the outer list is untouched";
        }
        EXPECT_EQ((*outer)[2], 3);
        // Taken while outer is alive; afterwards the address is only compared, not read through.
        kept = outer->data();
    }
    Scratch<int> again;
    EXPECT_TRUE(again->empty()) << "handed back cleared";
    EXPECT_GE(again->capacity(), 3u);
    EXPECT_EQ(again->data(), kept) << "the same storage, no new allocation";
}

}  // namespace
