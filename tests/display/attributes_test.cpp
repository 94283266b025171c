// Every variable of the local display, with the device holding no value at
// all: what each sets whatever its validity.
#include "../relay_status_input/fixture.h"

namespace identitytest {
namespace {

using Attributes = Subsystem;

// Builds the expected groups of all display variables, as seen with no values set.
std::vector<Groups> all() {
    // yes and no are the expected validity, plain is the class flags, and any is the float type of
    // the 100 % values.
    const json yes = true, no = false, plain = {2}, any = floating("5.4f", -1e21, 1e21);
    std::vector<Groups> g = {
        {"HMILANGUAGE", yes, plain, readWrite, updateNotice, nullptr, enumerated(11), 12},
        {"HMIDAMPING", yes, plain, readWrite, nullptr, "|en|s", floating("3.0f", 0, 100)},
        {"HMILCDCONTRAST", yes, plain, readWrite, nullptr, "|en|%", floating("3.0f", 10, 100)},
        {"HMITST", yes, plain, readWrite, updateNotice, nullptr, enumerated(1), 2},
        {"HMISTATELOCKING", yes, plain, readOnly, nullptr, nullptr, enumerated(3), 4},
        {"HMIACCESSCODE",
         yes,
         plain,
         readWrite,
         {{"postEdit", {"send_HMIACCESSCODE", "rd_HMISTATELOCKING", "rd_HMIACCESSCODE"}}},
         "|en|",
         floating("4.0f", 0, 9999)},
        {"HMIPRIVATECODE",
         yes,
         plain,
         readWrite,
         {{"postRead", {"SetFloatValToZero"}},
          {"postEdit", {"give_update_notice"}},
          {"postWrite", {"SetFloatValToZero"}}},
         "|en|",
         floating("4.0f", 0, 1e21)},
    };
    // The offered counts equal the base lists of the assignment test: 11 entries for main, 15 for
    // additional and 17 for information.
    const struct {
        std::string suffix;
        int bound;
        size_t offered;  // by a device without modules, options or totalizers
    } lines[] = {{"", 1324, 11},        {"MULTMAIN", 1324, 11}, {"ADD", 1326, 15},
                 {"MULTADD", 1326, 15}, {"INFO", 1207, 17},     {"MULTINFO", 1207, 17}};
    for (const auto& l : lines) {
        g.push_back(
            {"HMIASSIGNLINE" + l.suffix, yes, plain, readWrite, updateNotice, nullptr, enumerated(l.bound), l.offered});
        // With no assignment the 100 % value is invalid and its unit is empty.
        g.push_back({"HMIHUNDREDPERCENTVAL" + l.suffix, no, plain, readWrite, nullptr, "", any});
        // the unit of code 0 (Empty compares as 0), whatever the line shows
        g.push_back({"HMIHUNDREDPERCVALSTDVOLFL" + l.suffix, no, plain, readWrite, nullptr, "|en|Nl/s", any});
        g.push_back({"HMIFORMAT" + l.suffix, no, plain, readWrite, nullptr, nullptr, enumerated(4), 5});
        // Only the lines with bound 1326 or 1207 have a display mode, meaning the additional and
        // information lines and their twins.
        if (l.bound != 1324)
            g.push_back({"HMIDISPLAYMODE" + l.suffix, no, plain, readWrite, nullptr, nullptr, enumerated(1), 2});
    }
    return g;
}

TEST_F(Attributes, EveryVariableSetsItsGroupsWhateverItsValidity) {
    const std::vector<Groups> groups = all();
    // 35 = 7 fixed variables + 6 lines × 4 + 4 display modes.
    ASSERT_EQ(groups.size(), 35u);
    for (const Groups& g : groups) expectGroups(g);
}

}  // namespace
}  // namespace identitytest
