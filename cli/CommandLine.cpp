#include "CommandLine.h"

#include <getopt.h>

#include <algorithm>

#include "Commands.h"

namespace {

// getopt_long's code for the option that has no short form.
constexpr int OutputDirOption = 256;
constexpr int DiskettesOption = 257;
constexpr int RecoveryOption = 260;
// More recovery pieces than any set can have: the split says why it cannot make them.
constexpr long LargestRecoveryAsked = 1000000;
constexpr int QuietOption = 258;
constexpr int StatusOption = 259;

const option LongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"output-dir", required_argument, nullptr, OutputDirOption},
    {"diskettes", required_argument, nullptr, DiskettesOption},
    {"recovery", required_argument, nullptr, RecoveryOption},
    {"quiet", no_argument, nullptr, QuietOption},
    {"status", no_argument, nullptr, StatusOption},
    {nullptr, 0, nullptr, 0},
};

Request UsageError(std::string error)
{
    Request request;
    request.error = std::move(error);
    return request;
}

// The message for getopt_long's '?', in GNU's words. optopt is 0 for an unknown long option, the
// option's own code for a long option given an argument it does not take, else the unknown letter.
std::string UnknownOptionError(const char* lastArgument)
{
    if (optopt == 0)
        return std::string("unrecognized option '") + lastArgument + "'";
    if (optopt == 'h')
        return "option '--help' doesn't allow an argument";
    if (optopt == 'V')
        return "option '--version' doesn't allow an argument";
    return std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
}

// --recovery's K: decimal digits alone; -1 when it is no count.
int RecoveryCountOf(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    long count = 0;
    for (const char c : text)
        count = std::min(count * 10 + (c - '0'), LargestRecoveryAsked);
    return static_cast<int>(count);
}

// The options as given, before they are held to the command.
struct GivenOptions {
    std::optional<std::string> outputDir;
    std::optional<std::string> diskettes;
    std::optional<std::string> recovery;
    std::optional<std::string> quietOption;  // the last of --quiet and --status given
    Request::Output output = Request::Output::Everything;
};

Request OfKind(Request::Kind kind)
{
    Request request;
    request.kind = kind;
    return request;
}

// Reads the options into given, getopt_long moving the operands behind them; a request when
// the options alone settle it (--help, --version, an option that is wrong), else nothing.
std::optional<Request> ReadOptions(int argc, std::vector<char*>& arguments, GivenOptions& given)
{
    opterr = 0;  // the messages are ours, the same on every system
    optind = 0;  // a fresh scan
    for (;;) {
        // The leading ':' makes a missing argument ':' rather than '?'.
        const int code = getopt_long(argc, arguments.data(), ":hV", LongOptions, nullptr);
        switch (code) {
        case -1:
            return std::nullopt;
        case 'h':
            return OfKind(Request::Kind::Help);
        case 'V':
            return OfKind(Request::Kind::Version);
        case OutputDirOption:
            given.outputDir = optarg;
            break;
        case RecoveryOption:
            given.recovery = optarg;
            break;
        case DiskettesOption:
            given.diskettes = optarg;
            break;
        case QuietOption:
            given.quietOption = "--quiet";
            given.output = Request::Output::Problems;
            break;
        case StatusOption:
            given.quietOption = "--status";
            given.output = Request::Output::Nothing;
            break;
        case ':':
            return UsageError(std::string("option '") + arguments[static_cast<std::size_t>(optind - 1)]
                              + "' requires an argument");
        default:
            return UsageError(UnknownOptionError(arguments[static_cast<std::size_t>(optind - 1)]));
        }
    }
}

// Why the options do not go with the command and its `files` operands; empty when they do.
std::string WhyOptionsDoNotFit(const Command& command, const GivenOptions& given, int files)
{
    const std::string name(command.name);
    if (given.outputDir && !command.writesPieces)
        return "option '--output-dir' does not go with '" + name + "'";
    if (given.diskettes && name != "split" && name != "join" && name != "verify")
        return "option '--diskettes' does not go with '" + name + "'";
    if (given.diskettes && given.outputDir)
        return "options '--diskettes' and '--output-dir' do not go together";
    if (given.diskettes && given.diskettes->empty())
        return "option '--diskettes' needs a drive or folder";
    if (given.diskettes && files > 1)
        return "option '--diskettes' takes one FILE";
    if (given.recovery && name != "split")
        return "option '--recovery' does not go with '" + name + "'";
    if (given.recovery && RecoveryCountOf(*given.recovery) < 0)
        return "invalid number of recovery pieces: '" + *given.recovery + "'";
    if (given.quietOption && name != "verify")
        return "option '" + *given.quietOption + "' does not go with '" + name + "'";
    return {};
}

}  // namespace

Request ReadCommandLine(int argc, char** argv)
{
    // getopt_long moves the operands behind the options: it gets a copy of the array.
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    GivenOptions given;
    if (std::optional<Request> settled = ReadOptions(argc, arguments, given))
        return *settled;

    if (optind >= argc)
        return UsageError("missing command");
    const std::string name = arguments[static_cast<std::size_t>(optind)];
    const Command* command = FindCommand(name);
    if (command == nullptr)
        return UsageError("unknown command '" + name + "'");
    if (optind + 1 >= argc)
        return UsageError("missing FILE after '" + name + "'");
    if (std::string why = WhyOptionsDoNotFit(*command, given, argc - optind - 1); !why.empty())
        return UsageError(std::move(why));

    Request request;
    request.kind = Request::Kind::Run;
    request.command = command;
    request.files.assign(arguments.begin() + optind + 1, arguments.begin() + argc);
    request.outputDir = std::move(given.outputDir);
    request.diskettes = std::move(given.diskettes);
    if (given.recovery)
        request.options.recoveryPieces = RecoveryCountOf(*given.recovery);
    request.output = given.output;
    return request;
}
