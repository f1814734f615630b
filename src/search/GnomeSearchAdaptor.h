// GnomeSearchAdaptor: GNOME Shell's search provider interface
// (org.gnome.Shell.SearchProvider2). The shell sends the words of its search
// entry as terms on every pause in typing; a result's id is the answer's own,
// so GetResultMetas and ActivateResult need nothing kept between calls.
#pragma once

#include "search/SearchService.h"

#include <QDBusAbstractAdaptor>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace zorvik::search {

class TGnomeSearchAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
public:
    TGnomeSearchAdaptor(QObject* object, TSearchService& service);

public slots:
    QStringList GetInitialResultSet(const QStringList& terms);
    // Answered afresh: a longer query may name other units than the shorter
    // one did ("2 in m" → "2 in mm"), which a filter of the previous results
    // would lose.
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
    void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
    void LaunchSearch(const QStringList& terms, uint timestamp);

private:
    // The most distinct ids GetResultMetas answers in one call.
    static constexpr qsizetype kMostMetas = 16;
    TSearchService& service_;
};

} // namespace zorvik::search
