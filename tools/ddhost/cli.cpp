#include "cli.h"

#include <algorithm>
#include <map>
#include <utility>

namespace ddhost {

namespace {

// The refusal of words that were not expected, listed as given (CLI11's own
// lists them in reverse).
CLI::ExtrasError notExpected(const std::vector<std::string>& words) {
    std::string message = words.size() > 1 ? "The following arguments were not expected:" : "The following argument was not expected:";
    for (const auto& word : words) message += " " + word;
    return CLI::ExtrasError(message, CLI::ExitCodes::ExtrasError);
}

// The words that CLI11 refuses as not expected: those that `app` kept, else
// those of the first of its commands that kept any.
std::vector<std::string> keptWords(const CLI::App& app) {
    if (app.remaining_size() > 0) return app.remaining();
    for (const CLI::App* command : app.get_subcommands())
        if (auto words = keptWords(*command); !words.empty()) return words;
    return {};
}

// Whether CLI11 reads `word` as an argument of a command where it stands
// alone: not one that starts with "-" (an option, or "--"), nor "++" (the end
// of a command).
bool readAsArgument(const std::string& word) { return !(word.starts_with("-") || word == "++"); }

}  // namespace

CommandLine::CommandLine(std::vector<std::string> args) : arguments(std::move(args)) {
    app.require_subcommand(1);
    // --server and --class may come after the subcommand too; every
    // subcommand's help says so.
    app.fallthrough();
    app.footer("--server and --class may come before or after the subcommand: ddhost info --server PATH");
    serverOption = app.add_option("--server", serverPath, "Path of the server file (default: the one beside ddhost)");
    // The default server's library name is the first part of its class names.
    const std::string defaultServer = DD_DEFAULT_SERVER;
    const std::string classExample = defaultServer.substr(0, defaultServer.rfind('.')) + ".KernelInformation";
    classOption = app.add_option("--class", className,
                                 "Load the server that the registry records for this class name: the full name that "
                                 "'ddhost register' prints (" + classExample + ")");
    serverOption->excludes("--class");
    takes.push_back({serverOption, "the path of a server file"});
    takes.push_back({classOption, "a class name of the registry"});

    info = app.add_subcommand("info", "The device identity, the standard menus and the type library");
    info->add_flag("--json", asJson, "Print JSON");

    items = app.add_subcommand("items", "The registered items in registration order: kind code and name");
    kindOptions.push_back(items->add_option("kind", kindArg, "Only items of this kind"));

    auto addValueOptions = [&](CLI::App* cmd) {
        takes.push_back({cmd->add_option("--set", values.sets, "Current value VAR=VALUE (integer, decimal number, @null, @nan, @inf, @-inf or text; VAR= is empty)"),
                         "VAR=VALUE"});
        valuesOptions.push_back(cmd->add_option("--values", valuesFile, "JSON file of variable names to current values"));
        takes.push_back({valuesOptions.back(), "the path of a values file"});
        cmd->add_flag("--json", asJson, "Print JSON");
    };
    attrs = app.add_subcommand("attrs", "Compute one item and print its host object's state");
    kindOptions.push_back(attrs->add_option("kind", kindArg, "variable, command, menu, method, relation, array or collection")->required());
    attrs->add_option("name", nameArg, "Item name")->required();
    addValueOptions(attrs);
    attrs->add_flag("--trace", trace, "Also print the host calls of the computation");

    validity = app.add_subcommand("validity", "The validity that the validity member returns");
    kindOptions.push_back(validity->add_option("kind", kindArg, "variable or method")->required());
    validity->add_option("name", nameArg, "Item name")->required();
    addValueOptions(validity);
    validity->add_flag("--trace", trace, "Also print the host calls of the validity member");

    run = app.add_subcommand("run", "Run a method body with the scripted user and the simulated device");
    run->add_option("name", nameArg, "Method name")->required();
    addValueOptions(run);
    run->add_flag("--trace", trace, "Also print the host calls of the run");
    run->add_option("--answer", runOptions.answers, "The user's next entry at a value prompt (read as VALUE of --set)");
    abortOption = run->add_option("--abort-at", abortAt, "The user aborts during the N-th interaction, from 1 (sends, response displays, messages, prompts)");
    takes.push_back({abortOption, "an interaction number (1 to 2147483647)"});
    takes.push_back({run->add_option("--respond", runOptions.responds, "CMD=CODE: the response code the device answers a command with"), "CMD=CODE"});
    takes.push_back({run->add_option("--reply", runOptions.replies, "CMD[.TRANS]:VAR=VALUE: a value the device sends back with a command"),
                     "CMD[.TRANS]:VAR=VALUE"});
    takes.push_back({run->add_option("--device-status", runOptions.deviceStatus, "The device status byte a send with status reports (0 to 255)"),
                     "a device status byte (0 to 255)"});
    takes.push_back({run->add_option("--language", runOptions.language, "The host's language for the method's texts (default en)"),
                     "a language code (en, de, ...)"});
    run->add_flag("--in-abort", runOptions.inAbort, "Run the body as an abort method (InAbort true)");

    reg = app.add_subcommand(
        "register", "Call DllRegisterServer: record the server's classes in the registry (DD_PLATFORM_REGISTRY, default ~/.ddplatform/registry)");
    unreg = app.add_subcommand(
        "unregister", "Call DllUnregisterServer: remove the server's classes from the registry (DD_PLATFORM_REGISTRY, default ~/.ddplatform/registry)");

    // After "--" every word is an argument of the subcommand: where one is
    // given, a subcommand whose own arguments are all given keeps the rest,
    // which are refused, rather than handing "--server" and the like back
    // to be read as options. "strays" takes every such word, before "--" and
    // after it alike, so "mark" never gets one: the subcommand always waits
    // for it, and so reads the "--" itself.
    const bool marked = arguments.size() > 1 && std::find(arguments.begin() + 1, arguments.end(), "--") != arguments.end();
    for (auto* cmd : {info, items, attrs, validity, run, reg, unreg}) {
        if (marked) {
            cmd->add_option("strays", strays)->group("");
            cmd->add_option("mark")->group("");
        }
        cmd->preparse_callback([this](std::size_t) { optionsBeforeCommand_ = app.parse_order().size(); });
    }
}

void CommandLine::parse() {
    std::vector<const char*> argv;
    for (const auto& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    try {
        app.parse(int(arguments.size()), argv.data());
    } catch (const CLI::ExtrasError&) {
        auto words = keptWords(app);
        if (words.empty()) throw;
        // The command's strays came before the words it handed back.
        words.insert(words.begin(), strays.begin(), strays.end());
        throw notExpected(words);
    }
    if (!strays.empty()) throw notExpected(strays);
}

std::vector<std::string> CommandLine::words(const std::function<std::string(const std::string&)>& path) const {
    std::vector<std::string> out;
    std::map<const CLI::Option*, std::size_t> given;  // how many of each option's values are in `out`
    const CLI::Option* last = nullptr;                // the last option in `out`
    // The option with its next value. CLI11 takes the word after an option
    // for its value, whatever it holds; one that starts with "-" is given as
    // --name=VALUE all the same, which shows it for a value. The empty value,
    // which "--name=" does not give, is a word of its own.
    auto option = [&](const CLI::Option* o) {
        std::size_t& i = given[o];
        if (i >= o->results().size()) return;
        std::string value = o->results()[i++];
        if (o == serverOption || std::find(valuesOptions.begin(), valuesOptions.end(), o) != valuesOptions.end())
            value = path(value);
        const std::string& name = o->get_lnames().front();
        if (o->get_items_expected_max() == 0)
            out.push_back(value == o->get_flag_value(name, "") ? "--" + name : "--" + name + "=" + value);
        else if (value.starts_with("-"))
            out.push_back("--" + name + "=" + value);
        else
            out.insert(out.end(), {"--" + name, value});
        last = o;
    };
    // The options of `from` parsed from the `begin`-th to before the `end`-th.
    auto inOrder = [&](const CLI::App& from, std::size_t begin, std::size_t end) {
        const auto& order = from.parse_order();
        for (std::size_t i = begin; i < std::min(end, order.size()); ++i)
            if (!order[i]->get_positional()) option(order[i]);
    };
    // The values of `from`'s options that were not in the order parsed.
    auto rest = [&](const CLI::App& from) {
        for (const CLI::Option* o : from.get_options())
            while (!o->get_positional() && given[o] < o->results().size()) option(o);
    };

    const std::vector<CLI::App*> commands = app.get_subcommands();
    inOrder(app, 0, commands.empty() ? app.parse_order().size() : optionsBeforeCommand_);
    if (commands.empty()) {
        rest(app);
        return out;
    }
    const CLI::App& command = *commands.front();
    out.push_back(command.get_name());
    std::vector<std::string> positionals;
    for (const CLI::Option* o : command.get_options())
        if (o->get_positional()) positionals.insert(positionals.end(), o->results().begin(), o->results().end());
    const auto marked = std::find_if_not(positionals.begin(), positionals.end(), readAsArgument);
    out.insert(out.end(), positionals.begin(), marked);
    inOrder(command, 0, command.parse_order().size());
    inOrder(app, optionsBeforeCommand_, app.parse_order().size());
    rest(command);
    rest(app);
    if (marked != positionals.end()) {
        // An option that takes more than one value takes a "--" after its
        // value for the end of its values.
        if (last && last->get_items_expected_max() > 1) out.push_back("--");
        out.push_back("--");
        out.insert(out.end(), marked, positionals.end());
    }
    return out;
}

}  // namespace ddhost
