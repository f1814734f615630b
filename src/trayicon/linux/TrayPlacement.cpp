// The placement decision: StatusNotifierItem, XEmbed, or none.
#include "TrayPlacement.h"

namespace zorvik {

TTrayPlacement PlaceTrayIcon(const TTrayWatches& W) {
    const bool sni = W.SniHost;
    const bool watcherMayCome = W.XEmbedTrayNew && W.BusReachable;
    const bool dock = W.XEmbedTray && W.BusSettled && !sni && !watcherMayCome;
    // The icon the window lives in stays until its replacement is seen.
    const bool keep = W.DockedShown && W.HiddenToTray && !(sni && W.SniItemListed);
    return {sni, dock || keep};
}

} // namespace zorvik
