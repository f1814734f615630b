// SearchService: answers, the window, and the idle time.
#include "search/SearchService.h"

#include "search/WindowLauncher.h"

#include <QCoreApplication>

namespace zorvik::search {

TSearchService::TSearchService(query::TQueryAnswers& answers, int idleSeconds, QObject* parent)
    : QObject(parent), answers_(answers) {
    idle_.setSingleShot(true);
    idle_.setInterval(idleSeconds * 1000);
    // A request still on its way to the window (one the bus is starting)
    // would be lost with this program's connection.
    connect(&idle_, &QTimer::timeout, this, [this] {
        if (waiting_ > 0)
            idle_.start();
        else
            QCoreApplication::quit();
    });
    idle_.start();
}

void TSearchService::Called() {
    idle_.start();
}

std::optional<query::TQueryAnswer> TSearchService::Answer(const QString& text) {
    Called();
    if (text.size() > kMostQueryChars) return std::nullopt;
    return answers_.Answer(text.toStdString());
}

std::optional<query::TQueryAnswer> TSearchService::FromId(const QString& id) {
    Called();
    if (id.size() > kMostQueryChars) return std::nullopt;
    return answers_.FromId(id.toStdString());
}

bool TSearchService::Open(const QString& id) {
    const auto answer = FromId(id);
    if (!answer) return false;
    // An answer without a catalogue pair (a temperature, kPa, a compound)
    // opens nothing: the window would show another pair, other digits or
    // none of them, beside an answer the user has just read. GNOME Shell
    // copies the row's result digits (its clipboardText) as it activates
    // it; KRunner has no such field, and the digits stay on its row.
    if (!answer->Note && !answer->WindowShows) return true;
    return Hand(WindowArguments(*answer));
}

bool TSearchService::OpenSearch(const QString& text) {
    const auto answer = Answer(text);
    return Hand(answer ? WindowArguments(*answer) : QStringList{});
}

bool TSearchService::Hand(const QStringList& arguments) {
    if (!OpenWindow(arguments, [this] {
            --waiting_;
            Called();
        }))
        return false;
    ++waiting_;
    return true;
}

} // namespace zorvik::search
