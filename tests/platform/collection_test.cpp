/*
 * Tests the collection that newCollection makes. Items are reached by 1-based position, given as
 * an integer or a double, or by a key compared without regard to case; an item added without a key
 * has a null key. A miss raises number 5 and a repeated key raises 457, adding nothing. Removal
 * closes the gap in positions and frees the key. Before each test the fixture fills a fresh
 * collection with three items.
 */
#include <gtest/gtest.h>

#include "platform/collection.h"
#include "platform/error.h"

using namespace platform;

namespace {

// Runs f and gives the number of the AutomationError it throws, or 0 when it returns; any other
// exception passes through.
template <class F>
int32_t raised(F f) {
    try {
        f();
    } catch (const AutomationError& e) {
        return e.number();
    }
    return 0;
}

class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        c->Add(int16_t(10), "status");
        c->Add("plain");
        c->Add(int32_t(30), "Slen1");
    }
    Ref<ICollection> c = newCollection();
};

TEST_F(CollectionTest, ReachesItemsByPositionAndCaseInsensitiveKey) {
    EXPECT_EQ(c->Count(), 3);
    EXPECT_TRUE(c->Item(int16_t(1)).identical(int16_t(10)));
    EXPECT_TRUE(c->Item(2.0).identical("plain"));
    EXPECT_TRUE(c->Item("SLEN1").identical(int32_t(30)));
    EXPECT_TRUE(c->Item("Status").identical(int16_t(10)));
    EXPECT_EQ(c->KeyAt(1), "status");
    EXPECT_TRUE(c->KeyAt(2).isNull());
}

TEST_F(CollectionTest, MissingItemsAndDuplicateKeysRaise) {
    // Positions 0 and 4 lie outside 1..3; a huge double, an empty Variant and an unknown key miss
    // in the same way.
    for (Variant missing : {Variant(int16_t(0)), Variant(int16_t(4)), Variant("nope"), Variant(1e10), Variant()})
        EXPECT_EQ(raised([&] { c->Item(missing); }), 5) << missing.describe();
    EXPECT_EQ(raised([&] { c->Remove("nope"); }), 5);
    EXPECT_EQ(raised([&] { c->KeyAt(0); }), 5);
    EXPECT_EQ(raised([&] { c->Add(int16_t(1), "STATUS"); }), 457);
    EXPECT_EQ(c->Count(), 3);
}

TEST_F(CollectionTest, RemoveShiftsLaterPositions) {
    c->Remove("status");
    EXPECT_EQ(c->Count(), 2);
    EXPECT_TRUE(c->Item(int16_t(1)).identical("plain"));
    c->Remove(int16_t(2));
    EXPECT_EQ(c->Count(), 1);
    c->Add(int16_t(1), "status");  // the key is free again
    EXPECT_EQ(c->Count(), 2);
}

TEST(Collection, EachIsNewAndEmpty) {
    auto a = newCollection(), b = newCollection();
    EXPECT_FALSE(sameObject(a, b));
    EXPECT_EQ(a->Count(), 0);
}

}  // namespace
