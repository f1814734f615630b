// KRunnerAdaptor: KRunner's calls turned into answers.
#include "search/KRunnerAdaptor.h"

#include <QDBusMetaType>

namespace zorvik::search {

namespace {

// Plasma's QueryMatch::ExactMatch: the answer to exactly what was typed,
// listed first and run (the window opened) when chosen.
constexpr int kExactMatch = 100;

} // namespace

// The order of the fields is the wire format, so the reading operator below must take them in the
// same order; a field added or moved here has to change there and in the struct's signature too.
QDBusArgument& operator<<(QDBusArgument& argument, const TRemoteMatch& match) {
    argument.beginStructure();
    argument << match.Id << match.Text << match.IconName << match.Type << match.Relevance
             << match.Properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TRemoteMatch& match) {
    argument.beginStructure();
    argument >> match.Id >> match.Text >> match.IconName >> match.Type >> match.Relevance >>
        match.Properties;
    argument.endStructure();
    return argument;
}

// The same pairing holds for actions: three strings inside one structure, read back in the order
// written.
QDBusArgument& operator<<(QDBusArgument& argument, const TRemoteAction& action) {
    argument.beginStructure();
    argument << action.Id << action.Text << action.IconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TRemoteAction& action) {
    argument.beginStructure();
    argument >> action.Id >> action.Text >> action.IconName;
    argument.endStructure();
    return argument;
}

TKRunnerAdaptor::TKRunnerAdaptor(QObject* object, TSearchService& service)
    : QDBusAbstractAdaptor(object), service_(service) {
    // QtDBus can only marshal types registered with it, so this happens before main exports the
    // object. The lists need their own registration beside their elements.
    qDBusRegisterMetaType<TRemoteMatch>();
    qDBusRegisterMetaType<TRemoteMatches>();
    qDBusRegisterMetaType<TRemoteAction>();
    qDBusRegisterMetaType<TRemoteActions>();
}

// Gives one match or none. The answer's id travels with the match and comes back through Run, so
// nothing has to be remembered between the two calls.
TRemoteMatches TKRunnerAdaptor::Match(const QString& query) {
    const auto answer = service_.Answer(query);
    if (!answer) return {};
    return {TRemoteMatch{
        QString::fromStdString(answer->Id), QString::fromStdString(answer->Title),
        QStringLiteral("zorvik"), kExactMatch, 1.0,
        QVariantMap{{QStringLiteral("subtext"), QString::fromStdString(answer->Description)},
                    {QStringLiteral("actions"), QStringList{}}}}};
}

TRemoteActions TKRunnerAdaptor::Actions() {
    // Unlike Match and Run, this asks the service for nothing that restarts the idle time, so it
    // does so itself.
    service_.Called();
    return {};
}

// The action id is ignored because Actions offers none. An unknown match id opens nothing, and
// KRunner is not told, since the slot returns no value.
void TKRunnerAdaptor::Run(const QString& matchId, const QString&) {
    service_.Open(matchId);
}

} // namespace zorvik::search
