// sevranto-print: the printer file as a PDF that looks like fanfold paper.
//
//   sevranto-print [-o OUT.pdf] [--paper letter|a4] [--plain] [--full-bleed] [FILE]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "page_model.h"
#include "pdf_printout.h"
#include "platform/guarded_main.h"
#include "platform/command_line.h"
#include "platform/output_file.h"
#include "storage/owned_names.h"

using namespace sevranto::print;

namespace {

constexpr const char* name = "sevranto-print";
constexpr const char* usageLine =
    "usage: sevranto-print [-o OUT.pdf] [--paper letter|a4] [--plain] [--full-bleed] [FILE]";

constexpr const char* helpLines =
    "Turns the printer file FILE (PRINTER.PRN by default) into a PDF of fanfold\n"
    "paper: 66 lines a page, 80 columns, code page 437, green bars and tractor\n"
    "holes, scaled to leave a quarter inch free on every side for office printers.\n"
    "Example: sevranto-print && lp PRINTER.pdf\n";

// FILE's name with .pdf in place of its extension (or after it, for a FILE
// that already ends in .pdf).
std::string defaultOutput(const std::string& input) {
    const auto slash = input.rfind('/');
    const auto dot = input.rfind('.');
    // A dot counts only within the last part of the path and not as its first character after a
    // slash: out.d/FILE becomes out.d/FILE.pdf, and out/PRINTER.PRN becomes out/PRINTER.pdf.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    std::string out = (hasExtension ? input.substr(0, dot) : input) + ".pdf";
    // For report.pdf the result would be the input itself, so it becomes report.pdf.pdf.
    return out == input ? input + ".pdf" : out;
}

constexpr const char* printerFile = "PRINTER.PRN";

// What parse fills in for run. inputGiven tells a FILE that was typed from the default name, even
// if they are the same, and output is empty until parse has settled it.
struct Options {
    std::string input = printerFile;
    bool inputGiven = false;
    std::string output;
    Look look;
};

// The exit status when the tool is not to run: 0 after help or version, 2
// after a bad argument.
std::optional<int> parse(sevranto::CommandLine& commandLine, int argc, char** argv, Options& options) {
    CLI::App& app = commandLine.app();
    std::string paper = "letter";
    app.add_option("-o,--output", options.output, "Write OUT.pdf (default: FILE with .pdf; - for standard output)")
        ->type_name("OUT.pdf");
    app.add_option("--paper", paper, "US letter (the default) or A4")->type_name("letter|a4");
    app.add_flag("--plain", options.look.plain, "Plain white pages");
    app.add_flag("--full-bleed", options.look.fullBleed,
                 "The fanfold sheet at its own size, edge to edge on letter paper, for printing on real fanfold");
    app.add_option("FILE", options.input, "The printer file (default: PRINTER.PRN)")->type_name("");
    if (auto status = commandLine.parse(argc, argv)) return status;
    options.inputGiven = app.count("FILE") > 0;
    // Without this test an empty name would look like an option not given and be replaced by the
    // default output below.
    if (app.count("--output") > 0 && options.output.empty()) return commandLine.usageFault("option '-o' needs a file name");
    if (paper == "letter")
        options.look.sheet = Sheet::letter;
    else if (paper == "a4")
        options.look.sheet = Sheet::a4;
    else
        return commandLine.usageFault("unknown paper '" + paper + "' (letter or a4)");
    if (options.input.empty()) return commandLine.usageFault("unexpected argument ''");
    // Checked after the paper is known, since the two options may come in either order.
    if (options.look.fullBleed && options.look.sheet == Sheet::a4)
        return commandLine.usageFault("option '--full-bleed' is the fanfold sheet on letter paper, not on A4");
    // Last, because the default name is derived from the final input name. A return of no value
    // tells run to go on.
    if (options.output.empty()) options.output = defaultOutput(options.input);
    return std::nullopt;
}

int fail(const std::string& message) {
    std::cerr << name << ": " << message << "\n";
    return 1;
}

// The reason comes from the error number kept in the fault, not from errno, which later calls may
// have changed. The return after the switch serves a step without a case of its own.
std::string faultMessage(const sevranto::OutputFile& output, const std::string& path) {
    using Step = sevranto::OutputFault::Step;
    const sevranto::OutputFault& fault = output.fault();
    const std::string reason = std::strerror(fault.error);
    switch (fault.step) {
        case Step::badName:
        case Step::notRegular: return path + ": not a regular file";
        case Step::refused: return path + ": is the printer file itself";
        case Step::create: return "cannot create " + path + ": " + reason;
        case Step::write: return "cannot write " + path + ": " + reason;
        case Step::replace: return "cannot replace " + path + ": " + reason;
        case Step::syncFolder: return "cannot sync " + output.folder() + ": " + reason;
    }
    return path + ": " + reason;
}

// Reads up to a buffer's worth; -1 with errno on failure, 0 at the end.
ssize_t readSome(int fd, std::vector<char>& buffer) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        // A signal can interrupt a read before it has delivered anything; that is no failure, so
        // the read is tried again.
        if (n >= 0 || errno != EINTR) return n;
    }
}

// Closes the descriptor on whichever return leaves run; -1 means that nothing was opened.
struct Input {
    int fd = -1;
    ~Input() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// The order matters: the arguments and the input are checked, and the first piece is read, before
// the output is opened. An empty or unreadable input thus ends the run without the output being
// touched. Bad arguments give 2, later failures 1.
static int run(int argc, char** argv) {
    Options options;
    sevranto::CommandLine commandLine(name, SEVRANTO_VERSION, usageLine, helpLines);
    if (std::optional<int> status = parse(commandLine, argc, argv, options)) return *status;
    const std::string& in = options.input;
    sevranto::removeStaleOutputTemporaries(".");
    // A lone "-" means standard output, which has no file name to check.
    if (options.output != "-") {
        if (auto why = sevranto::outputRefusal(".", options.output, sevranto::OutputKind::other))
            return commandLine.usageFault(options.output + " " + *why);
    }

    Input input;
    // O_NONBLOCK keeps the open from waiting when the name is a FIFO without a writer; the check
    // for a regular file below then turns it down.
    input.fd = ::open(in.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // In a folder where the program has not printed yet: say where the file comes from.
    if (input.fd < 0 && errno == ENOENT && !options.inputGiven)
        return fail(std::string("no ") + printerFile + " here: print a report with L or P in sevranto first");
    if (input.fd < 0) return fail("cannot read " + in + ": " + std::strerror(errno));
    struct stat st {};
    // Asks about the open descriptor rather than the name, so the answer holds for the very file
    // that is read, even if the name is given to another one meanwhile.
    if (::fstat(input.fd, &st) != 0) return fail("cannot read " + in + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("cannot read " + in + ": not a regular file");

    std::vector<char> buffer(1 << 16);
    ssize_t n = readSome(input.fd, buffer);
    if (n < 0) return fail("cannot read " + in + ": " + std::strerror(errno));
    if (n == 0) return fail(in + " is empty: there is nothing to print");

    sevranto::OutputFile output;
    FontLibraries fonts;
    std::string error;
    // Device and inode identify the input whatever name or link leads to it; a refusal on these
    // grounds is reported as "is the printer file itself".
    const sevranto::OutputOptions outputOptions{true, sevranto::FileIdentity{st.st_dev, st.st_ino}};
    if (!output.open(options.output, outputOptions)) return fail(faultMessage(output, options.output));
    // The callback keeps a reference to output, which is declared earlier and so is destroyed
    // after printout.
    auto printout = PdfPrintout::start(
        options.look, in, [&output](const unsigned char* data, std::size_t size) { return output.write(data, size); },
        error);
    if (!printout) return fail(error);

    // Paper hands each finished page to this callback, which draws it in the PDF. Input pieces of
    // up to 65536 bytes need not match page ends.
    Paper paper([&printout](const Page& page) { printout->draw(page); });
    while (n > 0) {
        paper.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        // The page callback returns nothing, so a write error met while drawing is picked up here
        // after each piece.
        if (output.failed()) return fail(faultMessage(output, options.output));
        n = readSome(input.fd, buffer);
    }
    // The loop ends both at the end of the file and on a read error; only the sign of n tells them
    // apart.
    if (n < 0) return fail("cannot read " + in + ": " + std::strerror(errno));
    // The paper is finished before the PDF, so that a last page still held can be drawn.
    paper.finish();
    if (!printout->finish(error))
        return fail(output.failed() ? faultMessage(output, options.output) : options.output + ": " + error);
    // Comes last, so a failure on the way returns without committing the output.
    if (!output.commit()) return fail(faultMessage(output, options.output));
    return 0;
}

int main(int argc, char** argv) { return sevranto::guardedMain("sevranto-print", [&] { return run(argc, argv); }); }
