// A randomised workout of the main window: random sequences of the commands
// a user gives (class items, clicks and keys in both lists, F-E, Calc with
// all sorts of input, resizes down to nothing), each step checked against a
// reference kept here from the catalogue, the number texts and plain
// extended arithmetic. The seed and the count come from ZORVIK_WORKOUT_SEED
// and ZORVIK_WORKOUT_SEQUENCES; a failure prints the sequence that led to it.
#include "GuiTest.h"
#include "WorkoutReference.h"

#include "app/Application.h"
#include "base/Errors.h"
#include "catalogue/ConvTbl3.h"
#include "conversion/ConvTbl1.h"
#include "numbers/NumberForms.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace zorvik;
using namespace zorvik::workout;

namespace {

// The same seed gives the same sequences on every run.
class TDraw {
public:
    explicit TDraw(std::uint64_t seed) : engine_(seed) {}
    int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<int>(N))];
    }

private:
    std::mt19937_64 engine_;
};

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// Input texts: well formed, at and past the ends of the extended range,
// malformed, empty, and with either decimal mark.
const char* const FixedInputs[] = {
    "1.0",
    "2.5",
    "0",
    "-0",
    "1E4000",
    "-1E4000",
    "1E4932",
    "1.18E4932",
    "1E-4950",
    "1E5000",
    "",
    " ",
    "abc",
    "1,5",
    "1,0",
    "1.2.3",
    "1E",
    "E5",
    "+",
    "-",
    ".5",
    "5.",
    " 7 ",
    "$10",
    "1e3",
    "12345678901234567890",
    "0.000000000000000000001",
    "NAN",
    "INF",
    "1E+4000",
    "--1",
    "자",
    "0x10",
    "1 000",
};

QString RandomInput(TDraw& draw) {
    const int kind = draw.Below(10);
    if (kind < 2) return QString::fromUtf8(draw.Pick(FixedInputs));
    if (kind < 8) { // a well-formed number, of any size
        QString text;
        if (draw.OneIn(3)) text += QLatin1Char('-');
        text += QString::number(draw.Below(100000));
        if (draw.OneIn(2)) text += QLatin1Char(DecimalMark) + QString::number(draw.Below(1000000));
        if (draw.OneIn(2)) text += QStringLiteral("E%1").arg(draw.Below(10001) - 5000);
        return text;
    }
    static const char alphabet[] = "0123456789.,Ee+- $xA";
    QString text;
    for (int n = draw.Below(8); n > 0; --n)
        text += QLatin1Char(alphabet[draw.Below(int(sizeof alphabet) - 1)]);
    return text;
}

// Client sizes: the design's, the edges where the lists and then the group
// box run out of height, and nothing at all.
const QSize FixedSizes[] = {{616, 404}, {617, 404}, {616, 128}, {616, 127},
                            {400, 75},  {400, 74},  {300, 60},  {1, 1}};

constexpr int kSequencesPerStart = 50;

// Every resize makes the offscreen platform say that it passes no size hints
// on, thousands of times in a run; that says nothing about the window.
QtMessageHandler shownMessages = nullptr;
void QuietAboutSizeHints(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    shownMessages(type, context, message);
}

class WorkoutTest : public GuiTest {
protected:
    void Restart(TDraw& draw);
    void RunSequence(TDraw& draw, int steps);

    void ClassStep(TDraw& draw);
    void ListStep(TDraw& draw, bool source);
    void FEStep(TDraw& draw);
    void CalcStep(TDraw& draw);
    void ResizeStep(TDraw& draw);
    void Compare();

    // The reference works out each step before the window takes it, so that
    // the watchdog knows the box to expect; any other box fails the test.
    void ExpectBox() { watchdog->Expect(ref_.Box ? 1 : 0); }
    void Note(const QString& step) { log_ += QStringLiteral("\n  ") + step; }

    TReference ref_;
    QString log_;
    std::size_t boxesSeen_ = 0;
};

void WorkoutTest::ClassStep(TDraw& draw) {
    const int index = draw.Below(int(ConvTbl1::ClassCommands.size()));
    const ConvTbl1::TClassCommand& command = ConvTbl1::ClassCommands[std::size_t(index)];
    Note(QStringLiteral("Convert > %1").arg(command.MenuCaption));
    ref_.ChooseClass(command);
    form->nmuConvert->actions().at(index)->trigger();
    EXPECT_EQ(ConvTbl1::SelectedTag, command.Tag);
    for (QListWidget* list : {form->lboxSourceItem, form->lboxDestinationItem}) {
        ASSERT_EQ(list->count(), int(ref_.Units.size()));
        for (int row = 0; row < list->count(); ++row)
            EXPECT_EQ(list->item(row)->text().toStdString(),
                      ConvTbl3::UnitSources[ref_.Units[std::size_t(row)]].Name);
    }
}

// A click on a row where the row can be seen, else a key: Home, End, Up or
// Down, as a keyboard user moves through the list. The keys move the list's
// current row, which can be set while nothing is selected (the list takes one
// when it gets the focus): from no current row every key goes to the first,
// and a key that leaves the current row where it is selects nothing.
void WorkoutTest::ListStep(TDraw& draw, bool source) {
    QListWidget* list = source ? form->lboxSourceItem : form->lboxDestinationItem;
    const QString name = source ? QStringLiteral("source") : QStringLiteral("destination");
    const int count = list->count();
    if (count == 0) {
        Note(QStringLiteral("click in the empty %1 list").arg(name));
        QTest::mouseClick(list->viewport(), Qt::LeftButton);
        return;
    }
    const int row = draw.Below(count);
    list->scrollToItem(list->item(row));
    const QRect visible = list->visualItemRect(list->item(row)) & list->viewport()->rect();
    if (!visible.isEmpty() && draw.OneIn(2)) {
        Note(QStringLiteral("click %1 row %2").arg(name).arg(row));
        ref_.Choose(source, row);
        ExpectBox();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, visible.center());
        return;
    }
    const int current = list->currentRow();
    const struct {
        Qt::Key Key;
        const char* Name;
        int Row;
    } keys[] = {
        {Qt::Key_Home, "Home", 0},
        {Qt::Key_End, "End", current < 0 ? 0 : count - 1},
        {Qt::Key_Down, "Down", current < 0 ? 0 : std::min(current + 1, count - 1)},
        {Qt::Key_Up, "Up", std::max(current - 1, 0)},
    };
    const auto& key = draw.Pick(keys);
    Note(QStringLiteral("%1 in the %2 list").arg(key.Name, name));
    if (key.Row != current) ref_.Choose(source, key.Row);
    ExpectBox();
    QTest::keyClick(list, key.Key);
}

void WorkoutTest::FEStep(TDraw& draw) {
    ref_.ToggleFE();
    ExpectBox();
    if (draw.OneIn(2)) {
        Note(QStringLiteral("click F-E"));
        QStyleOptionButton option;
        option.initFrom(form->cboxFE);
        const QRect box = form->cboxFE->style()->subElementRect(QStyle::SE_CheckBoxIndicator,
                                                                &option, form->cboxFE);
        QTest::mouseClick(form->cboxFE, Qt::LeftButton, {}, box.center());
    } else {
        Note(QStringLiteral("Space on F-E"));
        QTest::keyClick(form->cboxFE, Qt::Key_Space);
    }
}

void WorkoutTest::CalcStep(TDraw& draw) {
    if (!draw.OneIn(5)) {
        ref_.Input = RandomInput(draw);
        form->edtInputData->setText(ref_.Input);
    }
    ref_.Calc();
    ExpectBox();
    if (draw.OneIn(2)) {
        Note(QStringLiteral("Calc with \"%1\", by mouse").arg(ref_.Input));
        QTest::mouseClick(form->btnCalc, Qt::LeftButton);
    } else {
        Note(QStringLiteral("Calc with \"%1\", by Space").arg(ref_.Input));
        QTest::keyClick(form->btnCalc, Qt::Key_Space);
    }
}

void WorkoutTest::ResizeStep(TDraw& draw) {
    const QSize size =
        draw.OneIn(2) ? draw.Pick(FixedSizes) : QSize(draw.Below(900) + 1, draw.Below(700) + 1);
    Note(QStringLiteral("resize to %1 x %2").arg(size.width()).arg(size.height()));
    const int sourceRows = form->lboxSourceItem->count();
    form->SetClientSize(size.width(), size.height());

    // The group box holds the bottom of the client area, the lists fill it
    // below their labels; heights that would be negative show as none.
    const int width = form->ClientArea()->width(), height = form->ClientArea()->height();
    EXPECT_EQ(height, size.height());
    const int group = std::max(height - 75, 0);
    EXPECT_EQ(form->gboxConversionItem->geometry(), QRect(0, height - group, width, group));
    const int half = width / 2, list = std::max(height - 75 - 48 - 5, 0);
    EXPECT_EQ(form->lboxSourceItem->geometry(), QRect(6, 48, std::max(half - 10, 0), list));
    EXPECT_EQ(form->lboxDestinationItem->geometry(),
              QRect(half + 5, 48, std::max(half - 10, 0), list));
    EXPECT_EQ(form->lboxSourceItem->count(), sourceRows);
}

int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void WorkoutTest::Compare() {
    const std::vector<TSeenBox>& seen = watchdog->Seen();
    ASSERT_EQ(seen.size(), boxesSeen_ + (ref_.Box ? 1 : 0))
        << (ref_.Box ? "expected the box \"" + ref_.Box->Text.toStdString() + "\"" : "");
    if (ref_.Box) {
        EXPECT_EQ(seen.back().Text.toStdString(), ref_.Box->Text.toStdString());
        EXPECT_EQ(seen.back().Icon, ref_.Box->Icon);
        EXPECT_EQ(seen.back().Title.toStdString(), Application().Title().toStdString());
        EXPECT_EQ(seen.back().Buttons, 1);
    }
    boxesSeen_ = seen.size();
    EXPECT_EQ(form->edtFactor->text().toStdString(), ref_.FactorText.toStdString());
    EXPECT_EQ(form->lblCalcResult->text().toStdString(), ref_.ResultText.toStdString());
    EXPECT_EQ(form->gboxConversionItem->title().toStdString(), ref_.Caption.toStdString());
    EXPECT_EQ(form->cboxFE->isChecked(), ref_.FE);
    EXPECT_EQ(SelectedRow(form->lboxSourceItem), ref_.SourceRow);
    EXPECT_EQ(SelectedRow(form->lboxDestinationItem), ref_.DestinationRow);
    // Bit for bit: the window's commands keep exactly the catalogue's factors.
    EXPECT_EQ(ConvTbl1::SourceFactor, ref_.Source);
    EXPECT_EQ(ConvTbl1::DestinationFactor, ref_.Destination);
}

// Starts again as the program starts: a fresh window over a freshly loaded
// catalogue, with one decimal mark or the other.
void WorkoutTest::Restart(TDraw& draw) {
    DecimalMark = draw.OneIn(4) ? ',' : '.';
    ConvTbl1::ResetConversionState();
    NewMainWindow();
    watchdog = std::make_unique<ModalWatchdog>();
    ref_ = TReference();
    boxesSeen_ = 0;
    log_ = QStringLiteral("fresh window, decimal mark '%1'").arg(QLatin1Char(DecimalMark));
}

void WorkoutTest::RunSequence(TDraw& draw, int steps) {
    for (int step = 0; step < steps && !HasFailure(); ++step) {
        ref_.Box.reset();
        const int kind = draw.Below(100);
        if (kind < 15)
            ClassStep(draw);
        else if (kind < 37)
            ListStep(draw, true);
        else if (kind < 59)
            ListStep(draw, false);
        else if (kind < 72)
            FEStep(draw);
        else if (kind < 92)
            CalcStep(draw);
        else
            ResizeStep(draw);
        Compare();
    }
}

TEST_F(WorkoutTest, RandomSequencesMatchTheReference) {
    const std::uint64_t seed = FromEnvironment("ZORVIK_WORKOUT_SEED", 20241210);
    const auto sequences = int(FromEnvironment("ZORVIK_WORKOUT_SEQUENCES", 10000));
    std::printf("workout: seed %llu (ZORVIK_WORKOUT_SEED), %d sequences "
                "(ZORVIK_WORKOUT_SEQUENCES)\n",
                static_cast<unsigned long long>(seed), sequences);
    shownMessages = qInstallMessageHandler(QuietAboutSizeHints);
    TDraw draw(seed);
    for (int n = 0; n < sequences; ++n) {
        // Each sequence goes on from where the last one left the window, so
        // that F-E and the input carry over class changes and long histories;
        // every so often the program starts afresh, for the paths that only
        // the start state has (no unit chosen yet).
        if (n % kSequencesPerStart == 0) Restart(draw);
        log_ += QStringLiteral("\nsequence %1:").arg(n);
        RunSequence(draw, 1 + draw.Below(10));
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << seed << ", since the last start:" << log_.toStdString();
            break;
        }
    }
    qInstallMessageHandler(shownMessages);
}

} // namespace
