// The placement decision: StatusNotifierItem, XEmbed, kept, or none.
#include "trayicon/TrayPlacement.h"

namespace zorvik {

TTrayPlacement PlaceTrayIcon(const TTrayWatches& W) {
    const bool sni = W.SniHost;
    const bool watcherMayCome = W.XEmbedTrayNew && W.BusReachable;
    const bool dock = W.XEmbedTray && !W.XEmbedTrayProxy && W.BusSettled && !sni && !watcherMayCome;
    // The icon the window lives in stays until its replacement is seen, for
    // a bounded while beside an item.
    const bool keep =
        !dock && W.DockedShown && W.HiddenToTray && !(sni && (W.SniItemListed || W.KeepExpired));
    return {sni, dock, keep};
}

} // namespace zorvik
