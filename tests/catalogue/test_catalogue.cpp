// The unit and class tables: the built-in catalogue as loaded, class
// selection into the two lists, and every way a malformed catalogue stops,
// with the state it leaves behind.
#include "ErrorOf.h"
#include "FakeUnitList.h"
#include "FixtureCatalogue.h"
#include "HostLongDouble.h"
#include "catalogue/ConvTbl3.h"
#include "numbers/NumberForms.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zorvik {
namespace {

using namespace ConvTbl3;
using testing::ErrorOf;
using testing::FakeUnitList;
using testing::FixtureUnit;
using testing::MakeCatalogue;
using testing::Nearest;
using testing::UseStrings;

// The catalogue tables, CurrentClass, the string loader and DecimalMark are shared by the whole
// test program, so each test starts from reset tables and hands them back reset. Tests that
// install no loader read the built-in strings, which is why TearDown puts the empty loader back: a
// fixture catalogue left in place would feed the next test.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { ResetCatalogue(); }
    void TearDown() override {
        SetStringLoader({});
        ResetCatalogue();
        DecimalMark = '.';
    }
    FakeUnitList source, destination;
};

// Compares one class entry as a whole. First is the index in UnitSources of the class's first unit
// and Count the length of its run. The trace names the entry, since many calls share these three
// lines.
void ExpectClass(std::int32_t entry, const std::string& tag, int first, int count) {
    SCOPED_TRACE("class entry " + std::to_string(entry));
    EXPECT_EQ(UnitClasses[entry].Tag, tag);
    EXPECT_EQ(UnitClasses[entry].First, first);
    EXPECT_EQ(UnitClasses[entry].Count, count);
}

TEST_F(Catalogue, BuiltinClassTable) {
    LoadUnitSources();
    BuildUnitClasses();
    EXPECT_EQ(UnitCount, 183);
    // Tag, first unit and count. The runs leave no gap: each First is the previous First plus its
    // Count, so "are" starts at 1 + 16 = 17, and the last run ends at 177 + 7 - 1 = 183, the unit
    // count.
    const std::tuple<const char*, int, int> classes[] = {
        {"len", 1, 16},   {"are", 17, 16},  {"vol", 33, 23}, {"acc", 56, 3},   {"bmt", 59, 6},
        {"eng", 65, 13},  {"bml", 78, 3},   {"eat", 81, 8},  {"frc", 89, 5},   {"fcl", 94, 3},
        {"lgt", 97, 3},   {"mas", 100, 13}, {"msa", 113, 3}, {"mst", 116, 4},  {"msv", 120, 9},
        {"pwr", 129, 13}, {"prs", 142, 19}, {"tim", 161, 6}, {"vel", 167, 10}, {"vot", 177, 7},
    };
    // Entry 0 is no class: its tag is empty and it counts no units, yet its First is 1 after a
    // build. An unused entry has First 0, which tells the two apart.
    ExpectClass(0, "", 1, 0);
    for (std::int32_t c = 1; c <= 20; ++c) {
        const auto& [tag, first, count] = classes[c - 1];
        ExpectClass(c, tag, first, count);
        // The class's base unit sits in it with factor 1.
        bool hasBase = false;
        for (int k = first; k < first + count; ++k) {
            EXPECT_EQ(UnitSources[k].ClassTag, tag) << k;
            hasBase = hasBase || UnitSources[k].Factor == 1;
        }
        EXPECT_TRUE(hasBase) << tag;
    }
    // The first entry past the twenty classes, then entry 1000, the last one a build can fill:
    // both must still be blank.
    ExpectClass(21, "", 0, 0);
    ExpectClass(1000, "", 0, 0);
}

TEST_F(Catalogue, BuiltinUnits) {
    LoadUnitSources();
    struct Case {
        int k;
        const char* name;
        const char* altName;
        const char* tag;
        Extended factor;
    } cases[] = {
        {1, "meter", "meter", "len", 1},
        {4, "inch", "inch", "len", Nearest("0.0254")},
        {8, "light year", "lught year", "len",
         Nearest("9.46055E15")}, // only the name is ever shown
        {16, "\xEB\xA6\xAC", "\xEB\xA6\xAC", "len", Nearest("3927.27")}, // "리"
        {25, "barn", "barn", "are", Nearest("1E-28")},
        {31, "\xEB\x8B\xA8\xEB\xB3\xB4", "\xEB\x8B\xA8\xEB\xB3\xB4", "are",
         Nearest("991.74")}, // "단보"
        // "정보" is ten 단보: the stored 99.174 was a tenth of that.
        {32, "\xEC\xA0\x95\xEB\xB3\xB4", "\xEC\xA0\x95\xEB\xB3\xB4", "are", Nearest("9917.4")},
        {34, "centimeter ^ 3", "cm*cmr*cm", "vol", Nearest("0.000001")},
        {90, "dyne", "dyne", "frc", Nearest("0.00001")}, // 1 dyne = 1E-5 newton, not 1E5
        {143, "atomosphere ( normal = 760 torr)", "atomosphere ( normal = 760 torr)", "prs",
         101325},
        {183, "gallon ( U.S. liquid) / minute", "gallon ( U.S. liquid) / minute", "vot",
         Nearest("0.0000630902")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("unit " + std::to_string(c.k));
        EXPECT_EQ(UnitSources[c.k].Name, c.name);
        EXPECT_EQ(UnitSources[c.k].AltName, c.altName);
        EXPECT_EQ(UnitSources[c.k].ClassTag, c.tag);
        // Compared without a tolerance. A factor that was rounded to double on its way would
        // differ from the nearest extended value for a text such as 0.0254.
        EXPECT_EQ(UnitSources[c.k].Factor, c.factor); // the extended value nearest the text
    }
    // Slots behind the last unit stay blank: the one directly after it, then slot 5000, the
    // highest that a load can fill.
    EXPECT_EQ(UnitSources[184].Name, "");
    EXPECT_EQ(UnitSources[184].Factor, 0);
    EXPECT_EQ(UnitSources[5000].Factor, 0);
}

TEST_F(Catalogue, BuiltinLoadsWholeUnderACommaDecimalMark) {
    // Factor texts are the program's data, always written with ".".
    DecimalMark = ',';
    // The mark must be set before the load, because the factor texts are converted here. With "."
    // refused, the load would stop at the first factor that has a fraction; reaching unit 183
    // shows that none was.
    LoadUnitSources();
    BuildUnitClasses();
    EXPECT_EQ(UnitSources[2].Factor, Nearest("0.01"));
    EXPECT_EQ(UnitSources[183].Factor, Nearest("0.0000630902"));
    ExpectClass(20, "vot", 177, 7);
}

// The loader notes each request, so the test fixes both the order of the reads and the buffer
// sizes. A count of 2 gives 1 + 2 * 4 = 9 reads: the count first, then four strings for each unit.
TEST_F(Catalogue, ReadsEachStringInOrderThroughItsBuffer) {
    std::vector<std::pair<std::uint16_t, std::size_t>> reads;
    SetStringLoader([&reads](std::uint16_t id, std::size_t size) {
        reads.emplace_back(id, size);
        // Every unit string is " 1" because the fourth of each unit is converted to a factor and
        // has to be a number; the other three accept the same text.
        return std::string(id == 65001 ? " 2" : " 1");
    });
    LoadUnitSources();
    // Unit k owns the IDs 4k - 3 to 4k, so unit 2 reads 5 to 8. A buffer includes its terminator:
    // 6 leaves five bytes for the count and 51 leaves fifty for a text.
    const std::vector<std::pair<std::uint16_t, std::size_t>> expected = {
        {65001, 6}, {1, 51}, {2, 51}, {3, 51}, {4, 51}, {5, 51}, {6, 51}, {7, 51}, {8, 51}};
    EXPECT_EQ(reads, expected);
}

TEST_F(Catalogue, SelectFillsBothListsWithoutSelection) {
    LoadUnitSources();
    BuildUnitClasses();
    // Selections are planted first, so that the -1 checked below shows a reset and not merely the
    // state of a fresh list.
    source.Selected = 3;
    destination.Selected = 5;
    SelectUnitClass("len", source, destination);
    EXPECT_EQ(CurrentClass, 1);
    ASSERT_EQ(source.Items.size(), 16u);
    EXPECT_EQ(source.Items.front(), "meter");
    EXPECT_EQ(source.Items.back(), "\xEB\xA6\xAC");
    EXPECT_EQ(destination.Items, source.Items);
    EXPECT_EQ(source.Selected, -1);
    EXPECT_EQ(destination.Selected, -1);

    SelectUnitClass("vot", source, destination);
    EXPECT_EQ(CurrentClass, 20);
    const std::vector<std::string> vot = {"meter ^ 3 / second",
                                          "foot ^ 3 / minute",
                                          "foot ^ 3 / second",
                                          "inch ^ 3 / minute",
                                          "yard ^ 3 / minute",
                                          "gallon ( U.S. liquid) / day",
                                          "gallon ( U.S. liquid) / minute"};
    EXPECT_EQ(source.Items, vot);
    EXPECT_EQ(destination.Items, vot);

    // The same class again refills from scratch rather than appending.
    source.Selected = 2;
    SelectUnitClass("vot", source, destination);
    EXPECT_EQ(source.Items, vot);
    EXPECT_EQ(source.Selected, -1);
    // One clear for each of the three selections, so a refill empties the list once.
    EXPECT_EQ(source.Clears, 3);
}

// A tag has to match whole and in the same case: a prefix, a longer text and other capitals all
// fail. The search fails before anything is touched, so the class, the items, the selection and
// the single clear of the first call remain.
TEST_F(Catalogue, SelectUnknownTagChangesNothing) {
    LoadUnitSources();
    BuildUnitClasses();
    SelectUnitClass("vot", source, destination);
    source.Selected = 1;
    for (const char* tag : {"LEN", "Len", "le", "lenx", "xyz"}) {
        EXPECT_EQ(ErrorOf([&] { SelectUnitClass(tag, source, destination); }), "Range check error")
            << tag;
        EXPECT_EQ(CurrentClass, 20) << tag;
        EXPECT_EQ(source.Items.size(), 7u) << tag;
        EXPECT_EQ(source.Selected, 1) << tag;
        EXPECT_EQ(source.Clears, 1) << tag;
    }
}

// Entry 0 has an empty tag too, yet the result is 21, so the search passes over it. The empty tag
// counts as found: CurrentClass moves and both lists are emptied before the error comes, unlike an
// unknown tag, which changes nothing.
TEST_F(Catalogue, SelectEmptyTagFindsTheFirstUnusedEntry) {
    LoadUnitSources();
    BuildUnitClasses();
    SelectUnitClass("len", source, destination);
    source.Selected = 4;
    EXPECT_EQ(ErrorOf([&] { SelectUnitClass("", source, destination); }), "Range check error");
    EXPECT_EQ(CurrentClass, 21);
    EXPECT_TRUE(source.Items.empty());
    EXPECT_TRUE(destination.Items.empty());
    EXPECT_EQ(source.Selected, 4); // the error came before the selections were reset
}

// A count that cannot be used stops the load before any unit is read. Text that is no integer is
// quoted in the message with its blanks; a blank inside the number is refused, though a leading
// one is accepted elsewhere, as in " 4".
TEST_F(Catalogue, CountFailures) {
    struct Case {
        const char* countText;
        const char* error;
    } cases[] = {
        {"x", "'x' is not a valid integer value"},
        {" 18 3", "' 18 3' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"65536", "Range check error"}, // one past the 16-bit count
        {"-1", "Range check error"},
    };
    for (const auto& c : cases) {
        // Each case starts from empty tables, so the zero count and the blank unit 1 belong to
        // this case's text and not to the one before.
        ResetCatalogue();
        UseStrings(MakeCatalogue(c.countText, {{"a", "a", "aaa", " 1"}}));
        EXPECT_EQ(ErrorOf(LoadUnitSources), c.error) << c.countText;
        EXPECT_EQ(UnitCount, 0) << c.countText;
        EXPECT_EQ(UnitSources[1].Name, "") << c.countText;
    }
}

TEST_F(Catalogue, CountTextIsCutToFiveBytes) {
    // " 65535" is six bytes: its last digit never arrives.
    UseStrings(MakeCatalogue(" 65535", {}));
    // No unit stands behind the count: the first factor text is empty.
    EXPECT_EQ(ErrorOf(LoadUnitSources), "'' is not a valid floating point value");
    // " 65535" arrives as " 6553". The count is stored before the units are read, so it stays at
    // 6553 although the load stops at unit 1.
    EXPECT_EQ(UnitCount, 6553);
}

// The count alone decides how many units are read: the fixture does hold a unit, but a count of 0
// leaves it unread. Building the classes must cope with that and still write entry 0.
TEST_F(Catalogue, ZeroUnitsLeaveOnlyEntryZero) {
    UseStrings(MakeCatalogue(" 0", {{"a", "a", "aaa", " 1"}}));
    LoadUnitSources();
    BuildUnitClasses();
    EXPECT_EQ(UnitCount, 0);
    EXPECT_EQ(UnitSources[1].Name, "");
    ExpectClass(0, "", 1, 0);
    ExpectClass(1, "", 0, 0);
    EXPECT_EQ(ErrorOf([&] { SelectUnitClass("aaa", source, destination); }), "Range check error");
    // The failed search leaves the value that the reset gave.
    EXPECT_EQ(CurrentClass, 0);
}

// A unit's name, alternative name and tag are stored before its factor is converted, so the unit
// that fails keeps its texts beside a factor of 0. Earlier units stay complete, later ones stay
// blank, and the count still says 4. The " .5" of unit 2 shows that a factor needs no digit before
// its point.
TEST_F(Catalogue, RejectedFactorKeepsTheUnitsTextsAndZero) {
    UseStrings(MakeCatalogue(" 4", {{"one", "1", "aaa", " 1"},
                                    {"two", "2", "aaa", " .5"},
                                    {"three", "3", "aaa", " 1,5"},
                                    {"four", "4", "aaa", " 4"}}));
    EXPECT_EQ(ErrorOf(LoadUnitSources), "' 1,5' is not a valid floating point value");
    EXPECT_EQ(UnitCount, 4);
    EXPECT_EQ(UnitSources[2].Factor, Nearest("0.5"));
    EXPECT_EQ(UnitSources[3].Name, "three");
    EXPECT_EQ(UnitSources[3].AltName, "3");
    EXPECT_EQ(UnitSources[3].ClassTag, "aaa");
    EXPECT_EQ(UnitSources[3].Factor, 0);
    EXPECT_EQ(UnitSources[4].Name, "");
}

TEST_F(Catalogue, LongTextsArriveCutToFiftyBytes) {
    const std::string longName(60, 'n');
    UseStrings(MakeCatalogue(" 1", {{longName, "a", "aaa", " 1"}}));
    LoadUnitSources();
    // The 51-byte buffer keeps one byte for the terminator, so 50 of the 60 letters arrive.
    EXPECT_EQ(UnitSources[1].Name, std::string(50, 'n'));
}

TEST_F(Catalogue, MoreThan5000UnitsStopsAt5001) {
    // Serves strings by their place in a unit: remainder 3 is the tag, 0 the factor, 1 and 2 the
    // two names. The highest ID asked for could be 4 * 5002 = 20008, well clear of the count's
    // 65001.
    SetStringLoader([](std::uint16_t id, std::size_t) {
        if (id == 65001) return std::string("5002");
        return std::string(id % 4 == 3 ? "aaa" : id % 4 == 0 ? " 2" : "u" + std::to_string(id));
    });
    EXPECT_EQ(ErrorOf(LoadUnitSources), "Range check error");
    EXPECT_EQ(UnitCount, 5002);
    // Unit 5000's name has ID 4 * 5000 - 3 = 19997. The last slot is filled completely before unit
    // 5001 raises the error.
    EXPECT_EQ(UnitSources[5000].Name, "u19997");
    EXPECT_EQ(UnitSources[5000].Factor, 2);
}

// A catalogue of `runs` one-unit classes with tags t1, t2, ...
void UseRuns(int runs) {
    // Neighbouring tags differ, so each unit opens a class of its own and the number of runs
    // equals the number of units.
    std::vector<FixtureUnit> units;
    for (int r = 1; r <= runs; ++r)
        units.push_back({"u", "u", "t" + std::to_string(r), " 1"});
    UseStrings(MakeCatalogue(std::to_string(runs), units));
}

TEST_F(Catalogue, AThousandRunsFitTheClassTable) {
    UseRuns(1000);
    LoadUnitSources();
    BuildUnitClasses();
    // With one unit in each run, entry, tag number and first unit coincide: entry 1000 holds
    // t1000, starting at unit 1000.
    ExpectClass(1000, "t1000", 1000, 1);
    SelectUnitClass("t1000", source, destination);
    EXPECT_EQ(CurrentClass, 1000);
}

TEST_F(Catalogue, MoreThanAThousandRunsStopAtEntry1001) {
    UseRuns(1001);
    LoadUnitSources();
    // The 1001 units load without an error, being far below the limit of 5000; it is the class
    // table that runs out. The entries already built, up to 1000, keep their values.
    EXPECT_EQ(ErrorOf(BuildUnitClasses), "Range check error");
    ExpectClass(0, "", 1, 0);
    ExpectClass(1000, "t1000", 1000, 1);
}

// A class is a run of neighbouring units with one tag, not all units that share it. Here "a"
// covers units 1 and 2, "b" unit 3, and the second "a" gets entry 3 for unit 4.
TEST_F(Catalogue, AReturningTagStartsANewEntry) {
    UseStrings(MakeCatalogue(" 4", {{"a1", "a1", "a", " 1"},
                                    {"a2", "a2", "a", " 2"},
                                    {"b1", "b1", "b", " 3"},
                                    {"a3", "a3", "a", " 4"}}));
    LoadUnitSources();
    BuildUnitClasses();
    ExpectClass(0, "", 1, 0);
    ExpectClass(1, "a", 1, 2);
    ExpectClass(2, "b", 3, 1);
    ExpectClass(3, "a", 4, 1);
    ExpectClass(4, "", 0, 0);
    // The search takes the first entry with the tag, so a3 from the later run is not listed.
    SelectUnitClass("a", source, destination);
    EXPECT_EQ(CurrentClass, 1);
    EXPECT_EQ(source.Items, (std::vector<std::string>{"a1", "a2"}));
}

} // namespace
} // namespace zorvik
