// KRunnerAdaptor: Plasma's runner interface (org.kde.krunner1). KRunner
// sends the whole query text on every keystroke past the letter count the
// plugin's desktop file asks for; Run gets back the id of the match chosen.
#pragma once

#include "search/SearchService.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QList>
#include <QVariantMap>

namespace zorvik::search {

// One match, (sssida{sv}): id, text, icon name, match type, relevance and
// properties such as the second line ("subtext").
struct TRemoteMatch {
    QString Id, Text, IconName;
    int Type = 0;
    double Relevance = 0;
    QVariantMap Properties;
};
// One action offered beside every match, (sss): id, text, icon name.
struct TRemoteAction {
    QString Id, Text, IconName;
};
using TRemoteMatches = QList<TRemoteMatch>;
using TRemoteActions = QList<TRemoteAction>;

QDBusArgument& operator<<(QDBusArgument& argument, const TRemoteMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, TRemoteMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const TRemoteAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, TRemoteAction& action);

class TKRunnerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")
public:
    TKRunnerAdaptor(QObject* object, TSearchService& service);

public slots:
    zorvik::search::TRemoteMatches Match(const QString& query);
    // None: choosing the match (the default action) opens the window, the
    // one thing to do with an answer.
    zorvik::search::TRemoteActions Actions();
    void Run(const QString& matchId, const QString& actionId);
    // The end of a search session: nothing is kept between calls, so
    // nothing to free, but KRunner calls it and expects an answer.
    void Teardown() {}

private:
    TSearchService& service_;
};

} // namespace zorvik::search

Q_DECLARE_METATYPE(zorvik::search::TRemoteMatch)
Q_DECLARE_METATYPE(zorvik::search::TRemoteAction)
