// What ddhost prints is UTF-8, whatever bytes a text holds.
#include "hostlib/dump.h"
#include "output.h"

#include "values.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Output, EachIllFormedSequenceBecomesOneReplacementCharacter) {
    const struct {
        std::string text;
        std::string printed;
    } cases[] = {
        {"device", "device"},
        {"", ""},
        {"dev\xff" "ice", "dev" + R + "ice"},
        {"\x80", R},                                        // a continuation byte alone
        {"\xc0\xaf", R + R},                                // overlong form: neither byte starts a character
        {"\xe0\x80\x80", R + R + R},                        // overlong three-byte form
        {"\xed\xa0\x80", R + R + R},                        // a surrogate
        {"\xf4\x90\x80\x80", R + R + R + R},                // beyond U+10FFFF
        {"\xf5\x80", R + R},
        {"\xe2\x82", R},                                    // cut short at the end
        {"\xe2\x82" "a", R + "a"},                          // cut short by another character
        {"\xf0\x9f\x98", R},
        {"\xf0\x9f\x98\xe2\x82\xac", R + "\xe2\x82\xac"},   // cut short by a whole one
        {"\xe2\x82\xac \xc3\xa9 \xf0\x9f\x98\x80", "\xe2\x82\xac \xc3\xa9 \xf0\x9f\x98\x80"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ddhost::validUtf8(c.text), c.printed) << c.text;
        EXPECT_TRUE(ddhost::isValidUtf8(ddhost::validUtf8(c.text))) << c.text;
        // JSON output replaces as plain output does.
        nlohmann::json j = {{c.text, c.text}};
        EXPECT_EQ(ddhost::jsonText(j), nlohmann::json({{c.printed, c.printed}}).dump()) << c.text;
        EXPECT_EQ(ddhost::jsonText(j), j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) << c.text;
    }
}

TEST(Output, AStreamPrintsValidUtf8WhateverItsPiecesAre) {
    std::ostringstream sink;
    {
        std::ostream out(sink.rdbuf());
        ddhost::Utf8Stream filter(out);
        out << "\xe2\x82";  // a character split over two writes stays whole
        out << "\xac|";
        out << 'x' << '\xff' << "|" << std::flush;
        out << "\xf0\x9f";  // cut short by the end of the output
    }
    EXPECT_EQ(sink.str(), "\xe2\x82\xac|x" + R + "|" + R);
}

TEST(Output, ValuesPrintAsAValuesFileGivesThem) {
    EXPECT_EQ(ddhost::jsonText(hostlib::valueJson(platform::Variant())), "null");
    EXPECT_EQ(ddhost::jsonText(hostlib::valueJson(platform::Variant::null())), "\"@null\"");
    EXPECT_EQ(ddhost::jsonText(hostlib::valueJson(ddhost::parseValue("@nan"))), "\"@nan\"");
    EXPECT_EQ(ddhost::jsonText(hostlib::valueJson(ddhost::parseValue("@inf"))), "\"@inf\"");
    EXPECT_EQ(ddhost::jsonText(hostlib::valueJson(ddhost::parseValue("@-inf"))), "\"@-inf\"");
    EXPECT_EQ(ddhost::jsonText(hostlib::valueJson(ddhost::parseValue("-0.0"))), "-0.0");
    EXPECT_EQ(ddhost::jsonText(hostlib::valueJson(platform::Variant(std::string("a\xff")))), "\"a" + R + "\"");
    EXPECT_EQ(ddhost::jsonText(hostlib::valueJson(platform::Variant(int32_t(-7)))), "-7");
    EXPECT_EQ(ddhost::quotedText("a\"\n\xff"), "\"a\\\"\\n" + R + "\"");
}

}  // namespace
