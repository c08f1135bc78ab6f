#include "platform/command_line.h"

#include <iostream>
#include <memory>
#include <vector>

namespace sevranto {

namespace {

// The usage line and the help lines first, then the options as CLI11 lists
// them.
class HelpLayout : public CLI::Formatter {
public:
    HelpLayout(std::string usage, std::function<std::string()> help)
        : usage_(std::move(usage)), help_(std::move(help)) {}
    std::string make_usage(const CLI::App*, std::string) const override { return usage_ + "\n" + help_(); }

private:
    std::string usage_;
    std::function<std::string()> help_;
};

// CLI11's message as the part of a sentence after "TOOL: ".
std::string sentence(std::string message) {
    if (message.size() > 1 && message[0] >= 'A' && message[0] <= 'Z' && message[1] >= 'a' && message[1] <= 'z')
        message[0] = static_cast<char>(message[0] - 'A' + 'a');
    return message;
}

bool isHelpOrVersion(const std::string& a) { return a == "-h" || a == "--help" || a == "-V" || a == "--version"; }

// Whether `extra` comes before the first help or version option: the
// arguments are taken in order, so a fault before --help is a fault.
bool comesBeforeHelp(int argc, char** argv, const std::string& extra) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == extra) return true;
        if (isHelpOrVersion(argv[i])) return false;
    }
    return false;
}

bool anySubcommandParsed(const CLI::App& app) {
    for (const CLI::App* sub : app.get_subcommands({}))
        if (sub->parsed()) return true;
    return false;
}

}  // namespace

CommandLine::CommandLine(std::string tool, const std::string& version, std::string usage, std::string help)
    : tool_(tool), usage_([usage] { return usage; }), app_("", tool) {
    app_.set_version_flag("-V,--version", tool + " " + version);
    app_.allow_extras();
    if (!help.empty())
        app_.formatter(std::make_shared<HelpLayout>(std::move(usage), [help = std::move(help)] { return help; }));
}

CommandLine::CommandLine(std::string tool, const std::string& version, std::string usage,
                         std::function<std::string()> help)
    : CommandLine(tool, version, usage) {
    app_.formatter(std::make_shared<HelpLayout>(std::move(usage), std::move(help)));
}

int CommandLine::usageFault(const std::string& message) const {
    std::cerr << tool_ << ": " << message << "\n" << usage_() << "\n";
    return 2;
}

// An argument the command line did not take: an option or a word.
int CommandLine::extraFault(const std::string& first) const {
    if (!first.empty() && first[0] == '-' && first != "-") return usageFault("unknown option '" + first + "'");
    if (!app_.get_subcommands({}).empty() && !anySubcommandParsed(app_))
        return usageFault("unknown command '" + first + "'");
    return usageFault("unexpected argument '" + first + "'");
}

std::optional<int> CommandLine::parse(int argc, char** argv) {
    try {
        app_.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::vector<std::string> extras = app_.remaining(true);
        if (e.get_exit_code() != 0) return extras.empty() ? usageFault(sentence(e.what())) : extraFault(extras.front());
        if (!extras.empty() && (alone_ || comesBeforeHelp(argc, argv, extras.front()))) return extraFault(extras.front());
        if (alone_ && argc > 2) return usageFault("unexpected argument '" + std::string(argv[2]) + "'");
        return app_.exit(e);  // the help or the version, on standard output
    }
    if (std::vector<std::string> extras = app_.remaining(true); !extras.empty()) return extraFault(extras.front());
    return std::nullopt;
}

}  // namespace sevranto
