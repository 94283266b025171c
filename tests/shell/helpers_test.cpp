/*
 * Checks the shell helpers against a recording host. Clearing class flags and clearing handling
 * must each emit their host calls in a fixed order. An empty reference must raise the
 * object-not-set error. The NaN-or-infinity test must return the platform's true only for
 * non-finite doubles.
 */
#include <cmath>
#include <limits>

#include "fixture.h"
#include "shell/helpers.h"

namespace shelltest {
namespace {

using HelpersTest = HostTest;

TEST_F(HelpersTest, ClearClassFlagsClearsAllThirteenInAscendingOrder) {
    auto variable = newObject(host::clsid::HostVariable).query<host::IHostVariable>();
    auto flags = variable->GetClass();
    auto lines = record([&] { dd::ClearClassFlags(kernel.get(), cm.get(), flags); });
    std::vector<std::string> expected;
    // The expected trace runs from "SetFlag(0, False)" to "SetFlag(12, False)", thirteen lines in
    // all, so any other order or count fails the equality.
    for (int i = 0; i < 13; ++i) expected.push_back("ClassFlags#1.SetFlag(" + std::to_string(i) + ", False)");
    EXPECT_EQ(lines, expected);
}

TEST_F(HelpersTest, ClearHandlingClearsWriteThenRead) {
    auto variable = newObject(host::clsid::HostVariable).query<host::IHostVariable>();
    auto lines = record([&] { dd::ClearHandling(kernel.get(), cm.get(), variable); });
    EXPECT_EQ(lines, (std::vector<std::string>{"Variable#1.SetHandling(0, False)", "Variable#1.SetHandling(1, False)"}));
}

TEST_F(HelpersTest, EmptyObjectsAreObjectNotSet) {
    Ref<host::IHostClassFlags> noFlags;
    Ref<host::IHostVariable> noVariable;
    // Kernel and model are null as well, and ObjectNotSet is the only outcome accepted for either
    // helper.
    EXPECT_EQ(errorOf([&] { dd::ClearClassFlags(nullptr, nullptr, noFlags); }), platform::err::ObjectNotSet);
    EXPECT_EQ(errorOf([&] { dd::ClearHandling(nullptr, nullptr, noVariable); }), platform::err::ObjectNotSet);
}

TEST(IsNaNOrInfinity, TrueExactlyWhenAllExponentBitsAreSet) {
    using L = std::numeric_limits<double>;
    for (double v : {L::quiet_NaN(), -L::quiet_NaN(), L::infinity(), -L::infinity(), L::signaling_NaN()})
        EXPECT_EQ(dd::IsNaNOrInfinity(v), platform::VTrue) << v;
    // denorm_min and min are finite values whose exponent bits are not all set, so both must give
    // VFalse, as zero of either sign must.
    for (double v : {0.0, -0.0, 1.0, L::max(), -L::max(), L::denorm_min(), L::min()})
        EXPECT_EQ(dd::IsNaNOrInfinity(v), platform::VFalse) << v;
}

}  // namespace
}  // namespace shelltest
