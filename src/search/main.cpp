// zorvik-search: Zorvik's answers in the desktop's own search, GNOME Shell's
// and KRunner's, on the session bus. The bus starts it on the first query
// (its service file) and it ends after a minute without one, so it costs
// nothing while nobody searches.
#include "search/GnomeSearchAdaptor.h"
#include "search/KRunnerAdaptor.h"
#include "search/SearchService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kBusName = "io.github.zorvik.Zorvik.SearchProvider";
constexpr const char* kObjectPath = "/io/github/zorvik/Zorvik/SearchProvider";
constexpr int kIdleSeconds = 60;

constexpr const char* kUsage =
    "Usage: zorvik-search [--idle-exit=SECONDS]\n"
    "Answers GNOME Shell's and KRunner's searches with Zorvik's conversions.\n"
    "The session bus starts it when a search first asks; it ends after\n"
    "SECONDS (60) without a call.\n";

// The idle time from --idle-exit=SECONDS: 1 to 86400; 0 for a bad value.
int IdleSeconds(const char* text) {
    if (*text == '\0' || std::strlen(text) > 5) return 0;
    int seconds = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return 0;
        seconds = seconds * 10 + (*c - '0');
    }
    return seconds <= 86400 ? seconds : 0;
}

} // namespace

int main(int argc, char** argv) {
    int idleSeconds = kIdleSeconds;
    for (int i = 1; i < argc; ++i) {
        constexpr const char* idleOption = "--idle-exit=";
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strncmp(argv[i], idleOption, std::strlen(idleOption)) == 0 &&
            (idleSeconds = IdleSeconds(argv[i] + std::strlen(idleOption))) > 0)
            continue;
        std::fprintf(stderr, "zorvik-search: bad option '%s'\n%s", argv[i], kUsage);
        return 2;
    }

    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "zorvik-search: no session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    // Loaded before the name is taken: the bus holds the first call until
    // then, and answers it as soon as the name is ours.
    zorvik::query::TQueryAnswers answers;
    zorvik::search::TSearchService service(answers, idleSeconds);
    QObject provider;
    new zorvik::search::TGnomeSearchAdaptor(&provider, service);
    new zorvik::search::TKRunnerAdaptor(&provider, service);
    if (!bus.registerObject(QString::fromLatin1(kObjectPath), &provider,
                            QDBusConnection::ExportAdaptors)) {
        std::fprintf(stderr, "zorvik-search: could not serve %s\n", kObjectPath);
        return 1;
    }
    // Another copy answers already: this one is not needed.
    if (!bus.registerService(QString::fromLatin1(kBusName))) {
        std::fprintf(stderr, "zorvik-search: %s is already taken on this session bus; leaving it\n",
                     kBusName);
        return 0;
    }
    // The session is over when its bus goes: nobody can ask any more.
    bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"),
                &application, SLOT(quit()));
    return application.exec();
}
