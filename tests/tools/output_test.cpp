// What ddhost prints is UTF-8, whatever bytes a text holds.
#include "hostlib/dump.h"
#include "output.h"

#include "values.h"
#include "platform/shown.h"
#include "../support/process.h"
#include "../support/shells.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

// The value printing itself is the dump's (tests/hostlib/dump_test.cpp).
TEST(Output, ValuesPrintAsAValuesFileGivesThem) {
    EXPECT_EQ(ddhost::jsonText(hostlib::valueJson(ddhost::parseValue("-0.0"))), "-0.0");
}

// Nothing that a terminal would act on is printed raw: C0 controls and DEL
// show as \xNN in messages and plain lines, C1 characters as \u00NN; JSON
// escapes them all, and reads back as the same text.
TEST(Output, ControlCharactersAreEscapedInMessagesAndJson) {
    const struct {
        std::string text;
        std::string shown;  // shownText
        std::string json;   // quotedText
    } cases[] = {
        {"a\nb", "a\\x0ab", "\"a\\nb\""},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07", "\"\\u001b]0;title\\u0007\""},
        {std::string("\0", 1), "\\x00", "\"\\u0000\""},
        {"\x7f", "\\x7f", "\"\\u007f\""},
        {"\xc2\x9b", "\\u009b", "\"\\u009b\""},
        {"\xc2\x80\xc2\x9f\xc2\xa0", "\\u0080\\u009f\xc2\xa0", "\"\\u0080\\u009f\xc2\xa0\""},  // U+00A0 is no control
        {"\x9b", "\x9b", "\"" + R + "\""},  // no character: the stream replaces it
        {"a\xc2", "a\xc2", "\"a" + R + "\""},
        {"\xc3\xa9\xe2\x82\xac", "\xc3\xa9\xe2\x82\xac", "\"\xc3\xa9\xe2\x82\xac\""},
        {"a\"\n\xff", "a\"\\x0a\xff", "\"a\\\"\\n" + R + "\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ddhost::shownText(c.text), c.shown) << c.text;
        EXPECT_EQ(ddhost::quotedText(c.text), c.json) << c.text;
        EXPECT_EQ(nlohmann::json::parse(ddhost::quotedText(c.text)), ddhost::validUtf8(c.text)) << c.text;
    }
    // Keys and nested texts alike.
    const nlohmann::json j = {{"k\x7f", {"\xc2\x85"}}};
    EXPECT_EQ(ddhost::jsonText(j), "{\"k\\u007f\":[\"\\u0085\"]}");
    EXPECT_EQ(nlohmann::json::parse(ddhost::jsonText(j)), j);
}

// A word of a suggested command, printed as a message prints it, reads back
// as its bytes in every shell of the table that is installed: plain, in
// single quotes (bytes beyond ASCII included, and a leading "=", which zsh
// would expand), with "$(printf '\ooo')" for a control character or bytes
// that are no UTF-8; none for a word that ends in a line break, which a
// command substitution drops.
TEST(Output, WordsOfASuggestedCommandReadBackInAShell) {
    const struct {
        std::string word;
        std::optional<std::string> quoted;
    } cases[] = {
        {"/srv/a-b_c.d", "/srv/a-b_c.d"},
        {"", "''"},
        {"=ls", "'=ls'"},
        {"DD_PLATFORM_REGISTRY=/r", "DD_PLATFORM_REGISTRY=/r"},
        {"a b'c", "'a b'\\''c'"},
        {"$HOME `x` \\", "'$HOME `x` \\'"},
        {"jos\xc3\xa9/\xe2\x82\xac", "'jos\xc3\xa9/\xe2\x82\xac'"},
        {"a\tb'\\", "'a'\"$(printf '\\011')\"'b'\\''\\'"},
        {"\xc2\x9b\xc3\xa9", "\"$(printf '\\302\\233')\"'\xc3\xa9'"},  // C1 as bytes, the rest as it is
        {"a\xff\xc3", "'a'\"$(printf '\\377\\303')\""},                  // no UTF-8
        {"\xed\xa0\x80", "\"$(printf '\\355\\240\\200')\""},            // a surrogate
        {"%s\x1b[1m", "'%s'\"$(printf '\\033')\"'[1m'"},
        // A line break inside the word takes the next character into its printf.
        {"a\nb", "'a'\"$(printf '\\012\\142')\""},
        {"a\n'b", "'a'\"$(printf '\\012\\047')\"'b'"},
        {"a\n\x1b", "'a'\"$(printf '\\012\\033')\""},
        {"a\n", std::nullopt},
        {"a\x1b\n\n", std::nullopt},
    };
    std::vector<std::vector<std::string>> shells;
    for (const auto& shell : ddsupport::pasteShells())
        if (auto argv = shell.found(); !argv.empty()) shells.push_back(std::move(argv));
    ASSERT_FALSE(shells.empty()) << "no shell of the table is installed";
    for (const auto& c : cases) {
        const auto quoted = platform::shellQuoted(c.word);
        EXPECT_EQ(quoted, c.quoted) << c.word;
        if (!quoted) continue;
        EXPECT_EQ(ddhost::shownText(*quoted), *quoted) << "a message would show it otherwise";
        EXPECT_EQ(ddhost::validUtf8(*quoted), *quoted) << "the stream would replace some of it";
        for (auto argv : shells) {
            argv.insert(argv.end(), {"-c", "printf %s " + *quoted});
            const ddsupport::Ran r = ddsupport::run(argv);
            EXPECT_EQ(r.out, c.word) << argv.front() << " -c printf %s " << *quoted;
        }
    }
    EXPECT_EQ(platform::shellQuotedPath("-g/x"), "./-g/x");
    EXPECT_EQ(platform::shellQuotedPath("/-g"), "/-g");
}

// Input quoted in a message shows whole up to 200 bytes; longer, its ends
// and its length, never a character cut in two.
TEST(Output, LongQuotedInputIsShortenedToItsEndsAndLength) {
    const std::string ellipsis = "\xe2\x80\xa6";
    const std::string a(300, 'a'), b(300, 'b');
    auto times = [](const std::string& piece, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += piece;
        return out;
    };
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", "''"},
        {"a\x1b", "'a\\x1b'"},
        {a.substr(0, 200), "'" + a.substr(0, 200) + "'"},
        {a.substr(0, 201), "'" + a.substr(0, 100) + ellipsis + a.substr(0, 50) + "' (201 bytes)"},
        {a.substr(0, 99) + "\xc3\xa9" + b.substr(0, 200), "'" + a.substr(0, 99) + ellipsis + b.substr(0, 50) + "' (301 bytes)"},
        {a.substr(0, 250) + "\xe2\x82\xac" + b.substr(0, 48), "'" + a.substr(0, 100) + ellipsis + b.substr(0, 48) + "' (301 bytes)"},
        {std::string(300, '\x1b'), "'" + times("\\x1b", 100) + ellipsis + times("\\x1b", 50) + "' (300 bytes)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ddhost::quotedInput(c.text), c.quoted) << c.text.size();
}

// A parser's message that repeats a long argument shows it as quotedInput
// does, found whole or else as a long run of non-blank bytes.
TEST(Output, LongArgumentsInAMessageAreShortened) {
    const std::string a(300, 'a'), spaced = "a " + a, controls(300, '\x1b');
    const struct {
        std::string message;
        std::vector<std::string> arguments;
        std::string shown;
    } cases[] = {
        {"not expected: " + spaced + " --x", {"x", spaced}, "not expected: " + ddhost::quotedInput(spaced) + " --x"},
        {"not expected: " + controls, {controls}, "not expected: " + ddhost::quotedInput(controls)},
        {"--" + a + ": no value", {"--" + a + "=1"}, ddhost::quotedInput("--" + a + ":") + " no value"},
        {"x " + a.substr(0, 200) + "\ny", {a.substr(0, 200)}, "x " + a.substr(0, 200) + "\ny"},
    };
    for (const auto& c : cases) EXPECT_EQ(ddhost::shortenedArguments(c.message, c.arguments), c.shown) << c.message.substr(0, 40);
}

}  // namespace
