// TXEmbedHost: the X11 side of docking into a freedesktop system tray. It
// finds the tray host (the owner of _NET_SYSTEM_TRAY_S<screen>), sends dock
// requests, and reports the host's arrival (the MANAGER message on the root
// window), its departure, and the embedding of our windows.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

struct xcb_connection_t;

namespace zorvik {

class TXEmbedHost : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Null when the program does not run on X11.
    static TXEmbedHost* Create(QObject* Parent);
    ~TXEmbedHost() override;

    bool HasHost() const { return FManager != 0; }
    // Asks the current host to embed Window; nothing without a host.
    void RequestDock(std::uint32_t Window);

signals:
    void HostAppeared();
    void HostLost();
    void Embedded(std::uint32_t Window);

protected:
    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    TXEmbedHost(QObject* Parent, xcb_connection_t* Connection, int ScreenNumber);
    std::uint32_t Atom(const char* Name);
    // Reads the selection owner and watches it for destruction.
    void FindManager();
    void SelectStructureEvents(std::uint32_t Window);

    xcb_connection_t* FConnection;
    std::uint32_t FRoot = 0;
    std::uint32_t FSelection = 0;
    std::uint32_t FManagerAtom = 0;
    std::uint32_t FOpcode = 0;
    std::uint32_t FXEmbed = 0;
    std::uint32_t FXEmbedInfo = 0;
    std::uint32_t FManager = 0;
};

} // namespace zorvik
