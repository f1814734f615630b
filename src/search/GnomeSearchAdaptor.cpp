// GnomeSearchAdaptor: GNOME Shell's calls turned into answers.
#include "search/GnomeSearchAdaptor.h"

#include <QDBusMetaType>

#include <optional>

namespace zorvik::search {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The words as one text; none for a text longer than the service answers,
// measured before joining, so that an overlong one is not copied again just
// to be refused.
std::optional<QString> Joined(const QStringList& terms) {
    qsizetype length = -1;
    for (const QString& term : terms) {
        length += term.size() + 1;
        if (length > kMostQueryChars) return std::nullopt;
    }
    return terms.join(QLatin1Char(' '));
}

} // namespace

TGnomeSearchAdaptor::TGnomeSearchAdaptor(QObject* object, TSearchService& service)
    : QDBusAbstractAdaptor(object), service_(service) {
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

QStringList TGnomeSearchAdaptor::GetInitialResultSet(const QStringList& terms) {
    const std::optional<QString> text = Joined(terms);
    const auto answer = text ? service_.Answer(*text) : std::nullopt;
    if (!text) service_.Called();
    return answer ? QStringList{Text(answer->Id)} : QStringList{};
}

QStringList TGnomeSearchAdaptor::GetSubsearchResultSet(const QStringList&,
                                                       const QStringList& terms) {
    return GetInitialResultSet(terms);
}

QList<QVariantMap> TGnomeSearchAdaptor::GetResultMetas(const QStringList& identifiers) {
    // The shell asks for the ids we gave it, one or two a search; any peer
    // on the bus may ask for more. A bounded number of distinct ones keeps
    // the reply small and the provider answering.
    QList<QVariantMap> metas;
    QStringList seen;
    for (const QString& id : identifiers) {
        if (seen.size() == kMostMetas) break;
        if (seen.contains(id)) continue;
        seen.append(id);
        const auto answer = service_.FromId(id);
        if (!answer) continue;
        // The general form as the row's name, the class, the factor and the
        // exponent form (the window's F-E) as its second line; activating
        // the row copies the result's digits. A note says why a conversion
        // is refused.
        QVariantMap meta{{QStringLiteral("id"), id},
                         {QStringLiteral("name"), Text(answer->Title)},
                         {QStringLiteral("description"), Text(answer->Description)},
                         {QStringLiteral("gicon"), QStringLiteral("zorvik")}};
        if (!answer->Note) meta.insert(QStringLiteral("clipboardText"), Text(answer->Result));
        metas.append(meta);
    }
    return metas;
}

void TGnomeSearchAdaptor::ActivateResult(const QString& identifier, const QStringList&, uint) {
    service_.Open(identifier);
}

void TGnomeSearchAdaptor::LaunchSearch(const QStringList& terms, uint) {
    // Too long to be a conversion: the window as it starts.
    service_.OpenSearch(Joined(terms).value_or(QString()));
}

} // namespace zorvik::search
