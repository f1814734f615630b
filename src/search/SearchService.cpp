// SearchService: answers, the window, and the idle time.
#include "SearchService.h"

#include "WindowLauncher.h"

#include <QCoreApplication>

namespace zorvik::search {

TSearchService::TSearchService(query::TQueryAnswers& answers, int idleSeconds, QObject* parent)
    : QObject(parent), answers_(answers) {
    idle_.setSingleShot(true);
    idle_.setInterval(idleSeconds * 1000);
    connect(&idle_, &QTimer::timeout, QCoreApplication::instance(), &QCoreApplication::quit);
    idle_.start();
}

void TSearchService::Called() {
    idle_.start();
}

std::optional<query::TQueryAnswer> TSearchService::Answer(const QString& text) {
    Called();
    return answers_.Answer(text.toStdString());
}

std::optional<query::TQueryAnswer> TSearchService::FromId(const QString& id) {
    Called();
    return answers_.FromId(id.toStdString());
}

bool TSearchService::Open(const QString& id) {
    const auto answer = FromId(id);
    return answer && StartZorvik(WindowArguments(*answer));
}

bool TSearchService::OpenSearch(const QString& text) {
    const auto answer = Answer(text);
    return StartZorvik(answer ? WindowArguments(*answer) : QStringList{});
}

} // namespace zorvik::search
