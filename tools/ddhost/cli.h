#pragma once
// ddhost's command line as CLI11 reads it, and the words that give CLI11 the
// same values again.
#include <CLI/CLI.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "commands.h"

namespace ddhost {

// What an option or argument takes, for the message that refuses it empty.
struct Takes {
    CLI::Option* option;
    const char* what;
};

// ddhost's commands and options, each bound to a member below.
struct CommandLine {
    // For the command line `arguments`: argv, the program first.
    explicit CommandLine(std::vector<std::string> arguments);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Parses the arguments; throws CLI::ParseError where they are refused.
    // Words that were not expected are listed as given.
    void parse();

    // The arguments after the program as parsed, in words that CLI11 reads
    // back to the same values, each path that --server and --values take
    // passed through `path`. The options keep the order in which they were
    // given, and --server and --class their place, before the command or
    // after its options. The command's arguments come right after it, but
    // for those from the first that CLI11 would not read as an argument on,
    // which follow "--" after the options.
    std::vector<std::string> words(const std::function<std::string(const std::string&)>& path) const;

    const std::vector<std::string> arguments;
    CLI::App app{"ddhost: loads the device description server and asks it about the device and its items"};

    std::string serverPath, className;
    CLI::Option* serverOption = nullptr;
    CLI::Option* classOption = nullptr;
    // Every option and argument that takes a value, but --answer (empty: the
    // empty value), the item name (any bytes: exit code 1 if no item's) and
    // the kind (see kindOptions).
    std::vector<Takes> takes;

    bool asJson = false, trace = false;
    ValueOptions values;
    std::string valuesFile, kindArg, nameArg;
    std::vector<CLI::Option*> valuesOptions, kindOptions;
    RunOptions runOptions;
    std::string abortAt;
    CLI::Option* abortOption = nullptr;
    CLI::App* info = nullptr;
    CLI::App* items = nullptr;
    CLI::App* attrs = nullptr;
    CLI::App* validity = nullptr;
    CLI::App* run = nullptr;
    CLI::App* reg = nullptr;
    CLI::App* unreg = nullptr;
    // The words after "--" that no argument of the command took.
    std::vector<std::string> strays;

private:
    // How many values of app's own options were parsed before the command.
    std::size_t optionsBeforeCommand_ = 0;
};

}  // namespace ddhost
