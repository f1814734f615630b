// StartOptions: the window's command line read by hand (four options, all
// long), its names resolved through zorvik-convert's name matching.
#include "app/StartOptions.h"

#include "base/Errors.h"
#include "base/ShownText.h"
#include "catalogue/ConvTbl3.h"
#include "conversion/ConvTbl1.h"
#include "query/FoldName.h"
#include "query/UnitNames.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace zorvik {

namespace {

// Where the unit names as zorvik-convert matches them live: the one line to
// change should they move.
namespace names = query;

constexpr const char* kProgram = "zorvik";
constexpr int kUsage = 2;

// A command line that cannot run; `TryHelp` when the fault is in its form
// rather than in a name, as zorvik-convert words it.
struct EStartError : std::runtime_error {
    EStartError(const std::string& message, bool tryHelp)
        : std::runtime_error(message), TryHelp(tryHelp) {}
    bool TryHelp;
};

EStartError FormError(const std::string& message) {
    return EStartError(message, true);
}

struct TArguments {
    std::optional<std::string> Class, From, To, Value;
    bool Help = false, Version = false;
};

// GNU's forms (--from=inch, --from inch) and the C library's wording.
TArguments ReadArguments(const std::vector<std::string>& args) {
    struct TValued {
        const char* Name;
        std::optional<std::string> TArguments::*Field;
    };
    static constexpr TValued kValued[] = {{"class", &TArguments::Class},
                                          {"from", &TArguments::From},
                                          {"to", &TArguments::To},
                                          {"value", &TArguments::Value}};
    TArguments read;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) throw FormError("unexpected argument " + names::Quoted(arg));
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
        if (name == "help" || name == "version") {
            if (equals != std::string::npos)
                throw FormError("option '--" + name + "' doesn't allow an argument");
            (name == "help" ? read.Help : read.Version) = true;
            return read;
        }
        const auto* valued = std::find_if(std::begin(kValued), std::end(kValued),
                                          [&name](const TValued& v) { return name == v.Name; });
        if (valued == std::end(kValued))
            throw FormError("unrecognized option " + names::Quoted(arg));
        if (equals != std::string::npos)
            read.*(valued->Field) = arg.substr(equals + 1);
        else if (i + 1 < args.size())
            read.*(valued->Field) = args[++i];
        else
            throw FormError("option '--" + name + "' requires an argument");
    }
    return read;
}

std::string Help() {
    return "Usage: zorvik [--class=CLASS] --from=UNIT --to=UNIT [--value=VALUE]\n"
           "  or:  zorvik [QT-OPTION]...\n"
           "Start the Zorvik window; with --from and --to, on that conversion, as a user\n"
           "would: the class chosen from the Convert menu, both units selected and, with\n"
           "--value, the value typed into the input box and Calc pressed. When Zorvik runs\n"
           "already, its window comes to the front and takes the conversion, and this\n"
           "command ends.\n"
           "\n"
           "      --class=CLASS   the class of both units, by its Convert menu caption (or\n"
           "                      any beginning of it no other caption shares) or tag;\n"
           "                      chooses among classes that share a unit name\n"
           "      --from=UNIT     the source unit\n"
           "      --to=UNIT       the destination unit\n"
           "      --value=VALUE   the value to convert, with the user's decimal mark\n"
           "      --help          display this help and exit\n"
           "      --version       output version information and exit\n"
           "\n"
           "Units are named as the window lists them, in any ASCII case; quote names with\n"
           "blanks, such as \"light year\" (zorvik-convert --list CLASS lists a class's\n"
           "units). Qt's own options (-platform, -style, ...) work as in any Qt program.\n"
           "\n"
           "Exit status: 2 for a usage error, an unknown unit or class, or units of two\n"
           "classes (no window opens); 0 when a running Zorvik took the request; otherwise\n"
           "as the window ends.\n"
           "\n"
           "Example:\n"
           "  zorvik --from=inch --to=milimeter --value=2.5   the window showing 63.5\n";
}

// The catalogue the names are found in. Before the window exists it is
// loaded for the lookup only (the window loads it afresh when it is
// created); a running window's own, read for a request handed to it, is
// used as it stands and left to the window.
struct TLoadedCatalogue {
    TLoadedCatalogue() : borrowed_(ConvTbl3::UnitCount > 0) {
        if (borrowed_) return;
        ConvTbl3::ResetCatalogue();
        ConvTbl3::LoadUnitSources();
        ConvTbl3::BuildUnitClasses();
    }
    ~TLoadedCatalogue() {
        if (!borrowed_) ConvTbl3::ResetCatalogue();
    }
    TLoadedCatalogue(const TLoadedCatalogue&) = delete;
    TLoadedCatalogue& operator=(const TLoadedCatalogue&) = delete;

private:
    const bool borrowed_;
};

std::string UnknownClass(const names::TUnitNames& units, const std::string& name) {
    std::string known;
    for (const std::uint16_t each : units.Classes())
        known += (known.empty() ? "" : ", ") + units.ClassName(each);
    return "unknown class " + names::Quoted(name) + "; the classes: " + known;
}

// The unit of `found` in class `c`, which --class named.
names::TUnitRef InClass(const names::TUnitNames& units, const std::vector<names::TUnitRef>& found,
                        const std::string& name, std::uint16_t c) {
    std::string classes;
    for (const names::TUnitRef& ref : found) {
        if (ref.Class == c) return ref;
        classes += (classes.empty() ? "" : " and ") + units.ClassName(ref.Class);
    }
    throw EStartError(
        names::Quoted(name) + " is a unit of " + classes + ", not of " + units.ClassName(c), false);
}

// The class --class names: its caption or its tag, in any case, or any
// beginning of its caption that no other caption shares ("pressure" for
// "Pressure & Stress"). A caption or tag given whole wins over the longer
// captions it begins ("Mass" over "Mass / Area"); a beginning that several
// share is refused with them named, never guessed.
std::uint16_t ClassNamed(const names::TUnitNames& units, const std::string& name) {
    if (const std::uint16_t whole = units.FindClass(name)) return whole;
    const std::string folded = names::FoldName(name);
    std::vector<std::uint16_t> begun;
    if (!folded.empty())
        for (const std::uint16_t c : units.Classes())
            if (names::FoldName(units.ClassName(c)).rfind(folded, 0) == 0) begun.push_back(c);
    if (begun.empty()) throw EStartError(UnknownClass(units, name), false);
    if (begun.size() == 1) return begun.front();
    std::string candidates;
    for (const std::uint16_t c : begun)
        candidates += (candidates.empty() ? "" : ", ") + units.ClassName(c);
    throw EStartError("ambiguous class " + names::Quoted(name) + "; it could be " + candidates,
                      false);
}

names::TUnitPair ResolveUnits(const names::TUnitNames& units, const TArguments& read) {
    if (!read.Class) return units.Resolve(*read.From, *read.To);
    const std::uint16_t c = ClassNamed(units, *read.Class);
    const auto* from = units.Find(*read.From);
    const auto* to = units.Find(*read.To);
    // An unknown name is reported with its closest names, as zorvik-convert does.
    if (!from || !to) return units.Resolve(*read.From, *read.To);
    return {InClass(units, *from, *read.From, c), InClass(units, *to, *read.To, c)};
}

std::optional<TStartConversion> ConversionOf(const TArguments& read) {
    if (!read.From && !read.To) {
        if (read.Class || read.Value) throw FormError("--class and --value need --from and --to");
        return std::nullopt;
    }
    if (!read.To) throw FormError("--from needs --to");
    if (!read.From) throw FormError("--to needs --from");

    const TLoadedCatalogue catalogue;
    const names::TUnitNames units;
    const names::TUnitPair pair = ResolveUnits(units, read);
    const ConvTbl3::TUnitClass& unitClass = ConvTbl3::UnitClasses[pair.From.Class];
    if (std::none_of(ConvTbl1::ClassCommands.begin(), ConvTbl1::ClassCommands.end(),
                     [&unitClass](const ConvTbl1::TClassCommand& command) {
                         return unitClass.Tag == command.Tag;
                     }))
        throw EStartError(
            "the Convert menu has no command for the class of " + names::Quoted(*read.From), false);
    TStartConversion conversion;
    conversion.ClassTag = unitClass.Tag;
    conversion.ClassName = units.ClassName(pair.From.Class);
    conversion.SourceRow = pair.From.Unit - unitClass.First;
    conversion.DestinationRow = pair.To.Unit - unitClass.First;
    conversion.SourceName = ConvTbl3::UnitSources[pair.From.Unit].Name;
    conversion.DestinationName = ConvTbl3::UnitSources[pair.To.Unit].Name;
    conversion.Value = read.Value;
    return conversion;
}

// zorvik-convert points at its own --list for a class's units; here that is
// another program's option.
std::string NamingTheLister(std::string message) {
    const std::string own = "(--list CLASS";
    if (const std::size_t at = message.rfind(own); at != std::string::npos)
        message.insert(at + 1, "zorvik-convert ");
    return message;
}

// Qt's own options, which QApplication takes out of the arguments: passed
// over when the command line is read before Qt runs. Those that take a
// value, then the flags.
bool IsQtOption(const std::string& arg, bool& takesValue) {
    static constexpr const char* kValued[] = {"platform",
                                              "platformpluginpath",
                                              "platformtheme",
                                              "plugin",
                                              "qwindowgeometry",
                                              "qwindowtitle",
                                              "qwindowicon",
                                              "geometry",
                                              "title",
                                              "icon",
                                              "session",
                                              "style",
                                              "stylesheet",
                                              "display",
                                              "name"};
    static constexpr const char* kFlags[] = {"reverse", "widgetcount", "testability",
                                             "nograb",  "dograb",      "sync"};
    static constexpr const char* kJoined[] = {"style=", "stylesheet=", "qmljsdebugger="};
    takesValue = false;
    if (arg.size() < 2 || arg[0] != '-') return false;
    const std::string name = arg.substr(arg[1] == '-' ? 2 : 1);
    const auto is = [&name](const char* each) { return name == each; };
    const auto starts = [&name](const char* each) { return name.rfind(each, 0) == 0; };
    takesValue = std::any_of(std::begin(kValued), std::end(kValued), is);
    return takesValue || std::any_of(std::begin(kFlags), std::end(kFlags), is) ||
           std::any_of(std::begin(kJoined), std::end(kJoined), starts);
}

} // namespace

TStartOptions ReadStartOptions(const std::vector<std::string>& args) {
    TStartOptions options;
    const auto fail = [&options](const std::string& message, bool tryHelp) {
        options.ExitCode = kUsage;
        options.Errors = std::string(kProgram) + ": " + message + "\n";
        if (tryHelp)
            options.Errors += std::string("Try '") + kProgram + " --help' for more information.\n";
        return options;
    };
    try {
        const TArguments read = ReadArguments(args);
        if (read.Help || read.Version) {
            options.ExitCode = 0;
            options.Output = read.Help ? Help() : "zorvik (Zorvik) " ZORVIK_VERSION "\n";
            return options;
        }
        options.Conversion = ConversionOf(read);
        return options;
    } catch (const EStartError& e) {
        return fail(e.what(), e.TryHelp);
    } catch (const names::EUsageError& e) {
        return fail(NamingTheLister(e.what()), false);
    } catch (const Exception& e) {
        // The built-in catalogue failed to load: the window would say so too.
        options = {};
        options.ExitCode = 1;
        options.Errors = std::string(kProgram) + ": " + e.Message() + "\n";
        return options;
    }
}

std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& args) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool takesValue = false;
        if (i == 0 || !IsQtOption(args[i], takesValue))
            kept.push_back(args[i]);
        else if (takesValue)
            ++i;
    }
    return kept;
}

} // namespace zorvik
