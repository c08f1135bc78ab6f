// The command line of every program of the house, read with CLI11.
// -h/--help prints the usage line, a few lines of help and the options on
// standard output; -V/--version prints NAME VERSION; both exit 0. A bad
// argument names itself on standard error ("TOOL: unknown option '--bogus'"),
// followed by the usage line, and the status is 2.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <string>

namespace sevranto {

class CommandLine {
public:
    // `usage` is the whole usage line ("usage: TOOL ..."); `help`, the lines
    // printed under it by --help, before the options. With no help the
    // description and options are laid out as CLI11 does.
    CommandLine(std::string tool, const std::string& version, std::string usage, std::string help = {});
    // The help lines made only when --help asks for them.
    CommandLine(std::string tool, const std::string& version, std::string usage, std::function<std::string()> help);

    CLI::App& app() { return app_; }
    // The usage line shown after a fault, for a tool whose usage depends on
    // what was parsed (a subcommand).
    void setUsage(std::function<std::string()> usage) { usage_ = std::move(usage); }
    // Help and version come alone: any other argument beside them is a fault.
    void helpAndVersionAlone() { alone_ = true; }

    // Reads the arguments. The exit status when the program is not to run: 0
    // after the help or the version, 2 after a bad argument; nothing when it is.
    std::optional<int> parse(int argc, char** argv);
    // Writes the fault and the usage line to standard error; returns 2.
    int usageFault(const std::string& message) const;

private:
    int extraFault(const std::string& first) const;

    std::string tool_;
    std::function<std::string()> usage_;
    CLI::App app_;
    bool alone_ = false;
};

}  // namespace sevranto
