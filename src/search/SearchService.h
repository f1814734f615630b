// SearchService: what both desktops' search interfaces ask of Zorvik, in
// their common terms: the answer to a query, an answer found again by its
// id, and the window opened on one. It also keeps the program's idle time:
// every call starts it over, and the program ends once it runs out.
#pragma once

#include "Query.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace zorvik::search {

class TSearchService : public QObject {
    Q_OBJECT
public:
    // Ends the application after `idleSeconds` without a call.
    TSearchService(query::TQueryAnswers& answers, int idleSeconds, QObject* parent = nullptr);

    // The answer to the text the user typed; nullopt for anything that is
    // not a conversion (most of what a desktop sends).
    std::optional<query::TQueryAnswer> Answer(const QString& text);
    std::optional<query::TQueryAnswer> FromId(const QString& id);
    // The window opened on the answer with that id; false for an unknown id
    // or a window that could not be started.
    bool Open(const QString& id);
    // The window opened on the text when it is a conversion, else the
    // window as it starts with no options.
    bool OpenSearch(const QString& text);
    // A call came: the idle time starts over.
    void Called();

private:
    query::TQueryAnswers& answers_;
    QTimer idle_;
};

} // namespace zorvik::search
