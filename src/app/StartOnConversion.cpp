// StartOnConversion: the Convert menu's item, the list rows, the input box
// and Calc, driven in the order a user drives them.
#include "app/StartOnConversion.h"

#include "ui/TfrmMain.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace zorvik {

namespace {

// A row picked as a click picks it, scrolled into view first as the user
// would scroll to it: the selection change runs the list's command.
void Pick(QListWidget& list, int row) {
    QListWidgetItem* item = list.item(row);
    if (!item) return;
    list.scrollToItem(item);
    list.setCurrentItem(item);
}

} // namespace

void StartOnConversion(ConvTbl1::TfrmMain& window, const TStartConversion& conversion) {
    const QList<QAction*> classItems = window.nmuConvert->actions();
    for (std::size_t i = 0; i < ConvTbl1::ClassCommands.size(); ++i)
        if (ConvTbl1::ClassCommands[i].Tag == conversion.ClassTag)
            classItems[static_cast<qsizetype>(i)]->trigger();
    Pick(*window.lboxSourceItem, conversion.SourceRow);
    Pick(*window.lboxDestinationItem, conversion.DestinationRow);
    if (!conversion.Value) return;
    window.edtInputData->setText(QString::fromStdString(*conversion.Value));
    window.btnCalc->click();
}

void TakeWindowRequest(ConvTbl1::TfrmMain& window,
                       const std::optional<TStartConversion>& conversion,
                       const QVariantMap& platformData) {
    window.BringToFront(platformData);
    if (conversion) StartOnConversion(window, *conversion);
}

} // namespace zorvik
