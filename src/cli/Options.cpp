// Options: getopt_long over the arguments, values that look like options
// kept out of its way.
#include "Options.h"

#include "ShownText.h"

#include <getopt.h>

#include <cstring>
#include <unordered_map>

namespace zorvik::cli {

using query::Quoted;

namespace {

enum : int { kFactor = 256, kList, kNames, kDecimalMark, kCatalogue, kFraction };

const option kLongOptions[] = {
    {"exponent", no_argument, nullptr, 'e'},
    {"factor", no_argument, nullptr, kFactor},
    {"catalogue", no_argument, nullptr, kCatalogue},
    {"fraction", required_argument, nullptr, kFraction},
    {"list", optional_argument, nullptr, kList},
    {"names", optional_argument, nullptr, kNames},
    {"decimal-mark", required_argument, nullptr, kDecimalMark},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// A negative number, not a cluster of short options: they are all letters.
bool LooksLikeValue(const char* arg) {
    if (arg[0] != '-' || arg[1] == '\0' || arg[1] == '-') return false;
    const auto next = static_cast<unsigned char>(arg[1]);
    return !((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z'));
}

// One byte that cannot be read as part of a number's other parts, and that
// is a whole character of the UTF-8 the results are written in.
char DecimalMarkOf(const char* text) {
    const auto c = static_cast<unsigned char>(text[0]);
    if (std::strlen(text) != 1 || c <= ' ' || c >= 0x7F || std::strchr("0123456789+-eE", c))
        throw EOptionError("invalid decimal mark " + Quoted(text) +
                           ": it must be one ASCII character other than a digit, a sign, 'E' "
                           "or a blank");
    return static_cast<char>(c);
}

} // namespace

TOptions ParseOptions(int argc, char** argv, const char* program) {
    // getopt_long names the program by argv[0], and would read "-2.5" as the
    // options 2, . and 5: it is given the program's name and, in place of
    // each value, an empty text of its own, put back below.
    std::vector<char*> args(argv, argv + argc);
    std::vector<std::string> blanks(static_cast<std::size_t>(argc));
    std::unordered_map<const char*, const char*> valueOf;
    std::string name = program;
    if (!args.empty()) args[0] = name.data();
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!LooksLikeValue(args[i])) continue;
        valueOf[blanks[i].data()] = args[i];
        args[i] = blanks[i].data();
    }
    const auto restored = [&](const char* arg) {
        const auto found = valueOf.find(arg);
        return std::string(found == valueOf.end() ? arg : found->second);
    };
    args.push_back(nullptr);

    TOptions options;
    optind = 0; // a fresh start, should this run twice in one process
    opterr = 1;
    // "-": operands come back in their place (as 1), options may follow them.
    for (int got; (got = getopt_long(argc, args.data(), "-ehV", kLongOptions, nullptr)) != -1;) {
        switch (got) {
        case 1:
            options.Operands.push_back(restored(optarg));
            break;
        case 'e':
            options.Exponent = true;
            break;
        case kFactor:
            options.Factor = true;
            break;
        case kCatalogue:
            options.Catalogue = true;
            break;
        case kFraction: {
            const std::string grid = restored(optarg);
            if (grid != "2" && grid != "4" && grid != "8" && grid != "16" && grid != "32" &&
                grid != "64" && grid != "128")
                throw EOptionError("invalid fraction " + Quoted(grid) +
                                   ": inches are written in 2nds, 4ths ... up to 128ths");
            options.Fraction = std::stoi(grid);
            break;
        }
        case kNames:
            options.Names = true;
            [[fallthrough]];
        case kList:
            options.List = true;
            if (optarg) options.ListClass = restored(optarg);
            break;
        case kDecimalMark:
            options.DecimalMark = DecimalMarkOf(restored(optarg).c_str());
            break;
        case 'h':
            options.Help = true;
            return options;
        case 'V':
            options.Version = true;
            return options;
        default:
            throw EOptionError(""); // getopt_long has said why
        }
    }
    // After "--": operands only.
    for (int i = optind; i < argc; ++i)
        options.Operands.push_back(restored(args[static_cast<std::size_t>(i)]));
    return options;
}

} // namespace zorvik::cli
