// The workout's reference: what the main window should show after each
// step, worked out from the catalogue, the number texts and plain extended
// arithmetic, without the window.
#pragma once

#include "base/Errors.h"
#include "catalogue/ConvTbl3.h"
#include "conversion/ConvTbl1.h"
#include "numbers/NumberForms.h"

#include <QMessageBox>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace zorvik::workout {

// A fault of the extended arithmetic, with the text its box shows.
struct TFault {
    QString Text;
};

inline Extended Divide(Extended a, Extended b) {
    if (b == 0)
        throw TFault{a == 0 ? "Invalid floating point operation."
                            : "Floating point division by zero."};
    const Extended q = a / b;
    if (IsInf(q)) throw TFault{"Floating point overflow."};
    return q;
}

inline Extended Multiply(Extended a, Extended b) {
    const Extended p = a * b;
    if (IsInf(p)) throw TFault{"Floating point overflow."};
    if (IsNaN(p)) throw TFault{"Invalid floating point operation."};
    return p;
}

struct TExpectedBox {
    QString Text;
    QMessageBox::Icon Icon;
};

// What the window should show after each step, worked out without it.
class TReference {
public:
    TReference() : Input(QLatin1String("1") + QLatin1Char(DecimalMark) + QLatin1String("0")) {}

    Extended Source = 0, Destination = 0;
    bool FE = false;
    QString FactorText, ResultText = QStringLiteral("Result");
    QString Caption = QStringLiteral("  Conversion Item  ");
    QString Input;
    std::vector<int> Units; // places in UnitSources of the listed units, in list order
    int SourceRow = -1, DestinationRow = -1;
    std::optional<TExpectedBox> Box; // the box the last step shows, if any

    // A new pair, as at the start; F-E and the input stay the user's.
    void ChooseClass(const ConvTbl1::TClassCommand& command) {
        Caption = QString::fromUtf8(command.GroupCaption);
        Source = Destination = 0;
        FactorText.clear();
        ResultText = QStringLiteral("Result");
        Units.clear();
        for (int i = 1; i <= ConvTbl3::UnitCount; ++i)
            if (ConvTbl3::UnitSources[i].ClassTag == command.Tag) Units.push_back(i);
        SourceRow = DestinationRow = -1;
    }

    // The window's list commands follow the selection: a click on the row
    // already selected chooses nothing.
    void Choose(bool source, int row) {
        if ((source ? SourceRow : DestinationRow) == row) return;
        (source ? SourceRow : DestinationRow) = row;
        (source ? Source : Destination) = ConvTbl3::UnitSources[Units.at(std::size_t(row))].Factor;
        ResultText = QStringLiteral("Result"); // a number of the old pair no longer holds
        if ((source ? DestinationRow : SourceRow) == -1) return;
        Guarded([this] { FactorText = Shown(Divide(Source, Destination)); });
    }

    void ToggleFE() {
        FE = !FE;
        if (Destination == 0) {
            Box = TExpectedBox{QStringLiteral("Select Item !"), QMessageBox::NoIcon};
            return;
        }
        Guarded([this] {
            FactorText = Shown(Divide(Source, Destination));
            CalcSteps();
        });
    }

    void Calc() {
        Guarded([this] { CalcSteps(); });
    }

private:
    QString Shown(Extended value) const {
        return QString::fromStdString(FE ? FormatExponent(value) : FormatGeneral(value));
    }

    void CalcSteps() {
        Extended value = 0;
        try {
            value = ParseFloat(Input.toStdString());
        } catch (const EConvertError&) {
            throw TFault{QStringLiteral("'%1' is not a valid floating point value.").arg(Input)};
        }
        const Extended factor = Divide(Source, Destination);
        ResultText = Shown(Multiply(value, factor));
    }

    template <typename TStep> void Guarded(TStep step) {
        try {
            step();
        } catch (const TFault& fault) {
            Box = TExpectedBox{fault.Text, QMessageBox::Critical};
        }
    }
};

} // namespace zorvik::workout
