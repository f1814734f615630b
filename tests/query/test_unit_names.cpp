// Unit names as zorvik-convert and the desktop search match them: finding
// units as the window lists them, the closest names for a typo, units of two
// classes, and the split of two names without tabs, over the stored
// catalogue and over small fixtures.
#include "ErrorOf.h"
#include "FixtureCatalogue.h"
#include "StoredCatalogue.h"
#include "catalogue/ConvTbl3.h"
#include "query/CommandLineView.h"
#include "query/UnitNames.h"
#include "query/UnitPairText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zorvik::query {
namespace {

using testing::FixtureUnit;

std::string UsageErrorOf(const std::function<void()>& op) {
    return testing::ErrorOf<EUsageError>(op);
}

std::string NameOf(const TUnitRef& ref) {
    return ConvTbl3::UnitSources[ref.Unit].Name;
}

using StoredCatalogue = testing::StoredCatalogue;

TEST(FoldName, TrimsCollapsesBlanksAndFoldsAsciiOnly) {
    const struct {
        const char* typed;
        const char* folded;
    } cases[] = {
        {"Light Year", "light year"},
        {"  light \t  year\t", "light year"},
        {"MILE (U.S. STATUTE)", "mile (u.s. statute)"},
        {"근", "근"}, // Hangul bytes stay as typed
        {"Ä", "Ä"},   // no case folding beyond ASCII
        {"N * meter", "n * meter"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldName(c.typed), c.folded) << c.typed;
}

TEST_F(StoredCatalogue, FindsEveryListedNameInAnyCase) {
    const TUnitNames names;
    for (std::uint16_t k = 1; k <= ConvTbl3::UnitCount; ++k) {
        const std::string& name = ConvTbl3::UnitSources[k].Name;
        std::string upper = name;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        for (const std::string& typed : {name, upper, "  " + name + " "}) {
            const std::vector<TUnitRef>* found = names.Find(typed);
            ASSERT_NE(found, nullptr) << typed;
            ASSERT_EQ(found->size(), 1u) << typed;
            EXPECT_EQ(found->front().Unit, k) << typed;
            EXPECT_EQ(ConvTbl3::UnitClasses[found->front().Class].Tag,
                      ConvTbl3::UnitSources[k].ClassTag);
        }
    }
    // The catalogue's own spelling, blanks after "(" included.
    EXPECT_NE(names.Find("day ( mean solar)"), nullptr);
    EXPECT_NE(names.Find("DAY (  MEAN SOLAR)"), nullptr);
    for (const char* unknown : {"milimetter", "day (mean solar)", "inch^4", "", "근근"})
        EXPECT_EQ(names.Find(unknown), nullptr) << unknown;
}

TEST_F(StoredCatalogue, ClassesInMenuOrderByCaptionOrTag) {
    const TUnitNames names;
    ASSERT_EQ(names.Classes().size(), 20u);
    EXPECT_EQ(names.ClassName(names.Classes().front()), "Mass");
    EXPECT_EQ(names.ClassName(names.Classes()[4]), "Pressure & Stress");
    EXPECT_EQ(names.ClassName(names.Classes().back()), "Volume Time");
    EXPECT_EQ(names.FindClass("pressure & stress"), names.Classes()[4]);
    EXPECT_EQ(names.FindClass("PRS"), names.Classes()[4]);
    EXPECT_EQ(names.FindClass(" Energy / (Area * Time) "), names.FindClass("eat"));
    EXPECT_EQ(names.FindClass("Pressure && Stress"), 0);
    EXPECT_EQ(names.FindClass("Stress"), 0);
}

TEST_F(StoredCatalogue, ResolveNamesTheUnknownUnitOrBothClasses) {
    const TUnitNames names;
    const TUnitPair pair = names.Resolve("Inch", "MILIMETER");
    EXPECT_EQ(NameOf(pair.From), "inch");
    EXPECT_EQ(NameOf(pair.To), "milimeter");

    const struct {
        const char *from, *to, *message;
    } errors[] = {
        // One typo away: that name alone, not every name of that length.
        {"inchs", "meter",
         "unknown unit 'inchs'; closest names: 'inch' (--list CLASS shows a class's units)"},
        // The destination is checked too, after a known source. Names of the
        // source's class come first; within a class, names the text begins,
        // then typos, then abbreviations; shortest first.
        {"meter", "mila",
         "unknown unit 'mila'; closest names: 'mil', 'mile (U.S. statute)', 'mili bar', "
         "'minute (mean solar)', 'mile / hour (U.S. statute)' (--list CLASS shows a class's "
         "units)"},
        // With no known unit beside it, names the text begins, shortest first.
        {"mile /", "furlong",
         "unknown unit 'mile /'; closest names: 'mile / hour (U.S. statute)', "
         "'mile / minute (U.S. statute)', 'mile / second (U.S. statute)', 'mile (U.S. statute)' "
         "(--list CLASS shows a class's units)"},
        // An other name's typo offers its unit as the window lists it.
        {"feeet", "meter",
         "unknown unit 'feeet'; closest names: 'foot' (--list CLASS shows a "
         "class's units)"},
        // 곤 is one syllable off 돈, 근 and 관 (Mass) and as many Length and
        // Area names: the other unit's class first.
        {"곤", "kilogram",
         "unknown unit '곤'; closest names: '돈', '근', '관', '자', '간' (--list CLASS shows a "
         "class's units)"},
        // A word inside a name before a typo.
        {"statute", "foot",
         "unknown unit 'statute'; closest names: 'mile (U.S. statute)', 'mile / hour (U.S. "
         "statute)', 'mile / minute (U.S. statute)', 'mile / second (U.S. statute)' (--list "
         "CLASS shows a class's units)"},
        // A Korean typo: one syllable off is one character off.
        {"근근", "gram",
         "unknown unit '근근'; closest names: '근' (--list CLASS shows a class's units)"},
        // A short text read as an abbreviation.
        {"kgrm", "gram",
         "unknown unit 'kgrm'; closest names: 'kilogram', 'kilogram force', "
         "'kilogram / meter ^ 2', 'kilogram / meter ^ 3', 'kilogram force * meter' "
         "(--list CLASS shows a class's units)"},
        // Nothing close: no list of unrelated names.
        {"xyzzy", "gram", "unknown unit 'xyzzy' (--list CLASS shows a class's units)"},
        {"inch", "kilogram",
         "'inch' is a unit of Length, 'kilogram' of Mass: units of different classes cannot be "
         "converted"},
        {"psi (pound force / inch ^ 2)", "joule",
         "'psi (pound force / inch ^ 2)' is a unit of Pressure & Stress, 'joule' of Energy: "
         "units of different classes cannot be converted"},
    };
    for (const auto& e : errors)
        EXPECT_EQ(UsageErrorOf([&] { names.Resolve(e.from, e.to); }), e.message) << e.from;
}

TEST_F(StoredCatalogue, SplitsBlankSeparatedUnitsWhereBothSidesAreUnits) {
    const TUnitNames names;
    const struct {
        const char *text, *from, *to;
    } cases[] = {
        {"light year meter", "light year", "meter"},
        {"meter light year", "meter", "light year"},
        {"mile (U.S. statute) foot", "mile (U.S. statute)", "foot"}, // case as typed
        {"foot ^ 2 meter ^ 2", "foot ^ 2", "meter ^ 2"},
        {"day ( mean solar)   hour (mean solar)", "day ( mean solar)", "hour (mean solar)"},
        {"kilogram 근", "kilogram", "근"},
        // Two words that are not both units go on as a pair, so that the
        // unknown one is reported with its closest names.
        {"foo bar", "foo", "bar"},
    };
    for (const auto& c : cases) {
        const auto [from, to] = SplitUnitPair(names, c.text);
        EXPECT_EQ(from, c.from) << c.text;
        EXPECT_EQ(to, c.to) << c.text;
    }
    EXPECT_EQ(UsageErrorOf([&] { SplitUnitPair(names, "light year furlong"); }),
              "no two unit names in 'light year furlong' (--list CLASS shows a class's units)");
    EXPECT_EQ(UsageErrorOf([&] { SplitUnitPair(names, "meter"); }),
              "expected VALUE FROM TO, but 'meter' is one name: FROM or TO is missing");
}

// Catalogues other than ours: names that split two ways, and one name in two
// classes.
class FixtureNames : public ::testing::Test {
protected:
    void Load(const std::vector<FixtureUnit>& units) {
        testing::UseStrings(testing::MakeCatalogue(" " + std::to_string(units.size()), units));
        ConvTbl3::ResetCatalogue();
        ConvTbl3::LoadUnitSources();
        ConvTbl3::BuildUnitClasses();
    }
    void TearDown() override {
        ConvTbl3::SetStringLoader({});
        ConvTbl3::ResetCatalogue();
    }
};

TEST_F(FixtureNames, AmbiguousSplitIsAnErrorThatNamesEverySplit) {
    Load({{"foot", "", "len", " 1"},
          {"foot pound", "", "len", " 2"},
          {"pound inch", "", "len", " 3"},
          {"inch", "", "len", " 4"}});
    const TUnitNames names;
    EXPECT_EQ(UsageErrorOf([&] { SplitUnitPair(names, "foot pound inch"); }),
              "'foot pound inch' splits into units in more than one way: 'foot' to 'pound inch', "
              "'foot pound' to 'inch'; separate the fields with tabs");
    // Blanks collapse, and the one split that names two units is taken.
    // ("foot pound foot" reads two ways now: "pound foot" is the product
    // "foot pound" written the other way round.)
    const auto [from, to] = SplitUnitPair(names, "inch   foot pound");
    EXPECT_EQ(from, "inch");
    EXPECT_EQ(to, "foot pound");
    EXPECT_NE(UsageErrorOf([&] { SplitUnitPair(names, "foot pound foot"); }), "");
}

// zorvik-convert's reading of its blank-separated units: the one pair of one
// class among every reading, else the message of what went wrong.
TEST_F(FixtureNames, SeparatorReadingsResolveToOnePairOrSayWhy) {
    Load({{"foot", "", "len", " 1"},
          {"foot to", "", "len", " 2"},
          {"inch", "", "len", " 3"},
          {"pound", "", "mas", " 1"},
          {"foot to", "", "mas", " 2"}});
    const TUnitNames names;
    // "foot" to "pound" is two classes; "foot to" | "pound" is Mass's.
    const TUnitPair mass = ResolveUnitText(names, "foot to pound", ESeparators::To);
    EXPECT_EQ(mass.From.Unit, 5);
    EXPECT_EQ(mass.To.Unit, 4);
    const struct {
        const char* text;
        ESeparators separators;
        const char* message;
    } errors[] = {
        {"foot to inch", ESeparators::To,
         "'foot to inch' splits into units in more than one way: 'foot' to 'inch', 'foot to' "
         "to 'inch'; separate the fields with tabs"},
        {"foot to furlong", ESeparators::To,
         "'furlong' is a length unit the window's catalogue does not have; zorvik-convert "
         "converts it at its published value"},
        {"foot in inch", ESeparators::To,
         "no two unit names in 'foot in inch' (--list CLASS shows a class's units)"},
        {"foot in furlong", ESeparators::ToOrIn,
         "'furlong' is a length unit the window's catalogue does not have; zorvik-convert "
         "converts it at its published value"},
        {"inch in pound", ESeparators::ToOrIn,
         "'inch' is a unit of Length, 'pound' of Mass: units of different classes cannot be "
         "converted"},
    };
    for (const auto& e : errors)
        EXPECT_EQ(UsageErrorOf([&] { ResolveUnitText(names, e.text, e.separators); }), e.message)
            << e.text;
}

TEST_F(FixtureNames, ANameInTwoClassesTakesTheClassItShares) {
    Load({{"meter", "", "len", " 1"},
          {"inch", "", "len", " .0254"},
          {"meter", "", "are", " 1"}, // a name the catalogue repeats in another class
          {"acre", "", "are", " 4046.8"},
          {"second", "", "tim", " 1"}});
    const TUnitNames names;
    ASSERT_EQ(names.Find("METER")->size(), 2u);
    const TUnitPair length = names.Resolve("meter", "inch");
    EXPECT_EQ(length.From.Unit, 1);
    EXPECT_EQ(length.To.Unit, 2);
    const TUnitPair area = names.Resolve("acre", "meter");
    EXPECT_EQ(area.From.Unit, 4);
    EXPECT_EQ(area.To.Unit, 3);
    EXPECT_EQ(UsageErrorOf([&] { names.Resolve("meter", "second"); }),
              "'meter' is a unit of Length and Area, 'second' of Time: units of different "
              "classes cannot be converted");
    EXPECT_EQ(UsageErrorOf([&] { names.Resolve("meter", "meter"); }),
              "'meter' and 'meter' are units of both Length and Area: cannot tell which is meant");
}

// A name as listed is found as it stands, before any folding: it must stand
// for every unit its folded form does.
TEST_F(FixtureNames, AListedNameStandsForWhatItsFoldedFormDoes) {
    Load({{"Meter", "", "len", " 1"}, {"LY", "", "len", " 2"}, {"meter", "", "are", " 1"}});
    const TUnitNames names;
    for (const char* typed : {"Meter", "meter", "METER", " Meter "}) {
        ASSERT_NE(names.Find(typed), nullptr) << typed;
        EXPECT_EQ(names.Find(typed)->size(), 2u) << typed;
    }
    ASSERT_NE(names.Find("LY"), nullptr);
    ASSERT_NE(names.Find("ly"), nullptr);
    EXPECT_EQ(names.Find("LY")->front().Unit, names.Find("ly")->front().Unit);
    EXPECT_EQ(names.Find("L Y"), nullptr);
}

TEST_F(FixtureNames, TheViewConvertsTheClassItShares) {
    Load({{"meter", "", "len", " 1"},
          {"inch", "", "len", " .0254"},
          {"meter", "", "are", " 1"},
          {"acre", "", "are", " 4046.8"}});
    const TUnitNames names;
    TCommandLineView view(false);
    view.Choose(names.Resolve("acre", "meter"));
    EXPECT_EQ(view.FactorText(), "4046.8");
    view.Choose(names.Resolve("meter", "inch"));
    EXPECT_EQ(view.FactorText(), "39.3700787401575");
    EXPECT_EQ(view.Calc("2"), "78.740157480315");
}

} // namespace
} // namespace zorvik::query
