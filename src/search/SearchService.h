// SearchService: what both desktops' search interfaces ask of Zorvik, in
// their common terms: the answer to a query, an answer found again by its
// id, and the window opened on one. It also keeps the program's idle time:
// every call starts it over, and the program ends once it runs out with no
// request to the window unanswered.
#pragma once

#include "query/Query.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace zorvik::search {

// The longest text answered, and the longest id found again: what people
// type into a search box is a few words, and any program on the bus may
// send more (a 60 MiB query once made an answer, and an id, that took the
// reply past the bus's limit, and the bus dropped the provider). Every
// reply grows with the text at most a few times over, so with at most
// kMostMetas ids a call each stays well under that limit.
inline constexpr qsizetype kMostQueryChars = 1024;

class TSearchService : public QObject {
    Q_OBJECT
public:
    // Ends the application after `idleSeconds` without a call.
    TSearchService(query::TQueryAnswers& answers, int idleSeconds, QObject* parent = nullptr);

    // The answer to the text the user typed; nullopt for anything that is
    // not a conversion (most of what a desktop sends), and for a text or an
    // id longer than kMostQueryChars.
    std::optional<query::TQueryAnswer> Answer(const QString& text);
    std::optional<query::TQueryAnswer> FromId(const QString& id);
    // The window opened on the answer with that id (a note: the window as
    // it starts); nothing for an answer the window cannot show. False for
    // an unknown id or no bus to reach the window on.
    bool Open(const QString& id);
    // The window opened on the text when it is a conversion the window can
    // show, else the window as it starts with no options.
    bool OpenSearch(const QString& text);
    // A call came: the idle time starts over.
    void Called();

private:
    bool Hand(const QStringList& arguments);

    query::TQueryAnswers& answers_;
    QTimer idle_;
    int waiting_ = 0; // requests sent to the window and not yet answered
};

} // namespace zorvik::search
