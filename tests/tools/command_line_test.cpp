// ddhost's command line, and the words that give it again.
#include "cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Arguments as a message shows them: each word in brackets, so that an empty
// word or one with blanks shows.
std::string shown(const Args& args) {
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "[" : " [") + a + "]";
    return s;
}

// What ddhost acts on: the values of every option and argument given, by
// command and name, and the command parsed.
std::map<std::string, Args> parsed(const ddhost::CommandLine& line) {
    std::map<std::string, Args> values;
    auto add = [&](const std::string& command, const CLI::App& app) {
        for (const CLI::Option* o : app.get_options())
            if (o->count()) values[command + " " + o->get_name(true, false)] = o->results();
    };
    add("", line.app);
    for (const CLI::App* command : {line.info, line.items, line.attrs, line.validity, line.run, line.reg, line.unreg}) {
        add(command->get_name(), *command);
        if (command->parsed()) values["parsed"].push_back(command->get_name());
    }
    return values;
}

// The words of ddhost's command, parsed again, give the values that the
// arguments gave, from which they were made: an option's value whatever it
// holds ("--", the empty value, "-x", "=", a subcommand's name), repeated
// options in their order, flags, arguments that need "--" before them (also
// after an option that takes more than one value, which takes a "--" for the
// end of its values), --server and --class before or after the command. Only
// the paths that --server and --values take are passed to be made absolute,
// and a command given in such words comes back as it was typed.
TEST(CommandLine, ItsWordsReadBackToTheValuesParsed) {
    const struct {
        Args typed;
        bool asTyped = false;
    } cases[] = {
        {{"--class", "N", "run", "M", "--answer", "--", "--values", "rel.json"}},
        {{"--class", "N", "run", "M", "--answer=--", "--values", "rel.json"}, true},
        // A "--" after an option's value ends its values.
        {{"--class", "N", "run", "M", "--answer", "1", "--", "--values", "rel.json"}},
        {{"run", "M", "--answer", "--values", "--values", "v.json", "--answer", "--server"}},
        {{"run", "M", "--answer", "", "--answer", "x", "--answer", "-1", "--answer", "-x", "--answer=--json"}},
        {{"run", "M", "--answer", "", "--json"}, true},
        {{"run", "M", "--set", "a=b=c", "--set=x=", "--reply", "174:V=1", "--respond", "174=0", "--reply=175.1:W=-2"}},
        {{"attrs", "variable", "tag", "--set", "a=1", "--values", "v.json", "--set", "b=2", "--json", "--trace"}, true},
        {{"validity", "variable", "tag", "--set", "a=1", "b=2", "--set", "[c=3,d=4]", "--values=-v.json"}},
        {{"run", "M", "--in-abort", "--abort-at", "3", "--device-status", "0", "--language", "de", "--trace"}, true},
        {{"run", "M", "--language", "[en,de]"}, true},
        {{"run", "M", "--language", "--"}},
        {{"info", "--json", "--json"}, true},
        {{"info", "--json=false"}, true},
        {{"attrs", "variable", "--json", "--", "--server"}, true},
        {{"attrs", "--", "-x", "-"}, true},
        {{"items", "--", "-1"}, true},
        {{"attrs", "variable", "--set", "a=1", "--", "--", "-x"}, true},
        {{"attrs", "--set", "a=1", "--json", "--", "variable", "-x"}},
        {{"attrs", "variable", "--", "++"}, true},
        {{"run", "--answer", "++", "--json", "--", "++"}, true},
        {{"items", "run"}, true},
        {{"attrs", "variable", "info", "--set", "x=register"}, true},
        {{"attrs", "variable", ""}, true},
        {{"items", ""}, true},
        {{"--server", "s.dll", "info", "--json"}, true},
        {{"info", "--server", "s.dll"}, true},
        {{"info", "--json", "--server=s.dll", "--json"}},
        {{"register", "--server=-s.dll"}, true},
        {{"--class", "-N", "unregister"}},
        {{"attrs", "--class", "N", "variable", "--", "-x"}},
        {{"run", "--answer", "1", "--class", "N", "--", "-M"}, true},
        {{"register"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.typed));
        Args argv = {"ddhost"};
        argv.insert(argv.end(), c.typed.begin(), c.typed.end());
        ddhost::CommandLine typed(argv);
        try {
            typed.parse();
        } catch (const CLI::ParseError& e) {
            ADD_FAILURE() << "refused: " << e.what();
            continue;
        }
        Args paths;
        const Args words = typed.words([&](const std::string& path) {
            paths.push_back(path);
            return path;
        });
        SCOPED_TRACE("words: " + shown(words));
        argv = {"ddhost"};
        argv.insert(argv.end(), words.begin(), words.end());
        ddhost::CommandLine again(argv);
        try {
            again.parse();
        } catch (const CLI::ParseError& e) {
            ADD_FAILURE() << "refused: " << e.what();
            continue;
        }
        EXPECT_EQ(parsed(again), parsed(typed));
        Args pathsTaken = typed.serverOption->results();
        for (const CLI::Option* o : typed.valuesOptions) pathsTaken.insert(pathsTaken.end(), o->results().begin(), o->results().end());
        std::sort(paths.begin(), paths.end());
        std::sort(pathsTaken.begin(), pathsTaken.end());
        EXPECT_EQ(paths, pathsTaken);
        if (c.asTyped) {
            EXPECT_EQ(words, c.typed);
        }
    }
}

}  // namespace
