/*
 * Checks a vector that holds a few elements inside itself and moves to larger storage past that
 * count. One list is taken through assignment, growth, copy, move and shrinking, and compared with
 * plain vectors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SmallVector.h"

using engine::SmallVector;

namespace {

TEST(SmallVector, KeepsShortListsInsideAndGrowsPastThem) {
    SmallVector<std::string, 2> tags{"Enemy"};
    EXPECT_EQ(tags.capacity(), 2u);
    tags = {"a very long tag that is no short string", "b", "c"};
    EXPECT_EQ(tags, (std::vector<std::string>{"a very long tag that is no short string", "b", "c"}));
    EXPECT_GE(tags.capacity(), 3u);
    SmallVector<std::string, 2> moved(std::move(tags));
    EXPECT_EQ(moved.size(), 3u);
    EXPECT_TRUE(tags.empty());
    tags = std::vector<std::string>{"x", "y"};
    SmallVector<std::string, 2> copy(tags);
    // The argument refers into the full list, so growing must not lose it before it is copied.
    copy.push_back(copy.front());  // an element of itself, across growth
    EXPECT_EQ(copy, (std::vector<std::string>{"x", "y", "x"}));
    moved = tags;
    EXPECT_EQ(moved, tags);
    moved.resize(1);
    EXPECT_EQ(moved, std::vector<std::string>{"x"});
    SmallVector<std::string, 2> inner{"p"};
    // One element still sits inside the object, so there is no outside block to take over as with
    // the three-element list.
    SmallVector<std::string, 2> taken(std::move(inner));
    EXPECT_EQ(taken, std::vector<std::string>{"p"});
}

}  // namespace
