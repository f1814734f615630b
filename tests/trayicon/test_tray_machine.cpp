// The tray's state machine, one sequence of a desktop's life per row: what it
// tells the platform layer to do after each input, and whether the icon is
// shown and the window hidden at the end. Every transition of the machine
// appears in some row; the rows named after a fault are the sequences that
// once stranded the window or left two icons. First, the placement rule
// inside it, as a table of what the two sides know.
#include "TrayMachineRows.h"

#include <gtest/gtest.h>

using namespace tray_rows;

// Where the icon goes, for each moment of a desktop's start in either order.
// (Long for a function: a table, one moment a row.)
TEST(TrayPlacement, OneIconWhereverTheDesktopIs) {
    // Each row pairs what is known of both sides with three expected answers. Going by the rows,
    // the placement's flags are, in order: make the StatusNotifierItem, dock into the XEmbed tray,
    // keep the docked icon already there. The first and third may hold together.
    struct Case {
        const char* name;
        TTrayWatches watches;
        TTrayPlacement placement;
    };
    TTrayWatches settled;
    settled.BusSettled = true;
    // The record is passed by value, so a change touches a copy and the base stays as it was. Rows
    // can then differ from a shared base by a flag or two, and the flag that decides the answer
    // stands out.
    const auto with = [](TTrayWatches w, auto change) {
        change(w);
        return w;
    };
    const TTrayWatches xembed = with(settled, [](auto& w) { w.XEmbedTray = true; });
    const TTrayWatches sni = with(settled, [](auto& w) { w.SniHost = true; });
    const TTrayWatches both = with(xembed, [](auto& w) { w.SniHost = true; });
    // The docked icon is the user's way back to the window in this state, so it may not vanish
    // before something else can take over. The rows built on it check what ends the keeping.
    const TTrayWatches hiddenToDocked = with(xembed, [](auto& w) {
        w.DockedShown = true;
        w.HiddenToTray = true;
    });
    // Neighbouring rows isolate one cause. With both sides present and DockedShown set, a shown
    // window gives {true, false, false}. Hide the window and it becomes {true, false, true}; add
    // SniItemListed or KeepExpired and it is {true, false, false} again. No row here expects the
    // second flag together with another.
    const Case cases[] = {
        {"nothing known yet", {}, {false, false, false}},
        {"an XEmbed tray, the bus not yet answered: wait, it may run a watcher",
         with(xembed, [](auto& w) { w.BusSettled = false; }),
         {false, false, false}},
        {"an XEmbed tray alone (trayer, tint2)", xembed, {false, true, false}},
        {"an XEmbed tray alone, no session bus at all",
         with(xembed, [](auto& w) { w.BusReachable = false; }),
         {false, true, false}},
        {"a StatusNotifierItem host alone (waybar, Wayland)", sni, {true, false, false}},
        {"both (Plasma, GNOME, Xfce): the StatusNotifierItem", both, {true, false, false}},
        {"an XEmbed tray that just appeared (GNOME on X11 starting): its watcher may follow",
         with(xembed, [](auto& w) { w.XEmbedTrayNew = true; }),
         {false, false, false}},
        {"the same with no session bus: nothing can follow",
         with(xembed,
              [](auto& w) {
                  // XEmbedTrayNew holds docking back only while a watcher could still arrive over
                  // the bus. Clearing BusReachable removes that chance, so the answer turns from
                  // {false, false, false} to {false, true, false}.
                  w.XEmbedTrayNew = true;
                  w.BusReachable = false;
              }),
         {false, true, false}},
        {"a watcher came while docked, window shown: the docked icon goes at once",
         with(both, [](auto& w) { w.DockedShown = true; }),
         {true, false, false}},
        {"a watcher came while the window is hidden to the docked icon: it stays",
         with(hiddenToDocked, [](auto& w) { w.SniHost = true; }),
         {true, false, true}},
        {"... until the watcher lists the new item",
         with(hiddenToDocked,
              [](auto& w) {
                  w.SniHost = true;
                  w.SniItemListed = true;
              }),
         {true, false, false}},
        {"... or until it has been kept beside the item long enough",
         with(hiddenToDocked,
              [](auto& w) {
                  // SniItemListed stays unset here: the time limit alone must end the overlap, or
                  // a host that never lists the item would leave two icons for as long as the
                  // window is hidden.
                  w.SniHost = true;
                  w.KeepExpired = true;
              }),
         {true, false, false}},
        {"the window hidden to the docked icon while the XEmbed tray is new: kept, none docks",
         with(hiddenToDocked, [](auto& w) { w.XEmbedTrayNew = true; }),
         {false, false, true}},
        {"a proxy with no host (Plasma with plasmashell gone): nothing docks",
         with(xembed, [](auto& w) { w.XEmbedTrayProxy = true; }),
         {false, false, false}},
        {"a proxy with its host (Plasma): the StatusNotifierItem",
         with(both, [](auto& w) { w.XEmbedTrayProxy = true; }),
         {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceTrayIcon(c.watches), c.placement);
    }
}

// Each desktop's tray in its steady state, and minimizing to it.
TEST(TrayMachine, OneIconWhereverTheDesktopIs) {
    // Each row gives the watcher's state, the XEmbed tray's owner (0 for none), the actions due at
    // the start, the steps with their expected actions, then whether an icon is shown and the
    // window hidden at the end. In Dock(1, 10) the first number is the icon, counted from 1, and
    // the second the owner. Docking is not yet showing: Hide gives HideW only after Shown(1), and
    // the row without that step expects no action from it.
    const Sequence rows[] = {
        {"an XEmbed tray alone (trayer, tint2): docked, and minimize hides to it",
         NoHost,
         10,
         {Dock(1, 10)},
         {{"the tray embeds it", Shown(1), {}},
          {"minimize", Hide, {HideW}},
          {"a second minimize changes nothing", Hide, {HideW}}},
         true,
         true},
        {"no tray at all: minimize is an ordinary minimize",
         NoHost,
         0,
         {},
         {{"minimize", Hide, {}}},
         false,
         false},
        {"a StatusNotifierItem host alone (waybar, Wayland)",
         HostOnly,
         0,
         {MakeSni()},
         {{"not listed yet: an ordinary minimize", Hide, {}},
          {"listed", Sni(Listed), {}},
          {"minimize", Hide, {HideW}},
          {"the program restores", Restore, {RestoreW}}},
         true,
         false},
        {"both (Plasma, GNOME, Xfce): the item alone", Listed, 10, {MakeSni()}, {}, true, false},
        {"the bus not answered yet: nothing docks until it has",
         Unsettled,
         10,
         {},
         {{"it answers: no host", Sni(NoHost), {Dock(1, 10)}}},
         false,
         false},
        {"no session bus at all: a new tray is docked into at once",
         NoBus,
         0,
         {},
         {{"a tray appears", Owner(10), {StartGrace, Dock(1, 10)}}},
         false,
         false},
        {"a tray that shows nothing it holds: never hidden to it",
         NoHost,
         10,
         {Dock(1, 10)},
         {{"minimize", Hide, {}}},
         false,
         false},
    };
    // A row carries its own start and its icon numbers begin at 1 again, so rows can be added or
    // reordered without touching the others.
    for (const Sequence& s : rows)
        Play(s);
}

// A desktop starting after the program, in either order, and trays that
// come, go and change while the window is hidden to them. (Long for a
// function: a table, one sequence a row.)
TEST(TrayMachine, TraysComingAndGoing) {
    // Icon numbers move on within a row: after Withdraw(1) the restarted tray gets Dock(2, 12),
    // which keeps events about the two icons apart. A new owner starts XEmbedTrayGrace, and what
    // comes first decides: a host gives MakeSni and the later Elapsed does nothing, while Elapsed
    // with no host gives Dock(1, 20). When the visual changes, icon 2 is docked with Dock(2, 10,
    // 77) and icon 1 is withdrawn only after Shown(2), so the hidden window is never without an
    // icon and needs no RestoreW.
    const Sequence rows[] = {
        {"GNOME on X11 starting: the watcher follows its tray, one icon only",
         NoHost,
         0,
         {},
         {{"the XEmbed tray appears: wait for a watcher", Owner(20), {StartGrace}},
          {"the watcher and host come", Sni(HostOnly), {MakeSni()}},
          {"the wait is over: nothing docks", Elapsed(TTrayTimer::XEmbedTrayGrace), {}},
          {"listed", Sni(Listed), {}}},
         true,
         false},
        {"an XEmbed tray alone gets the icon once the wait is over",
         NoHost,
         0,
         {},
         {{"a tray appears", Owner(20), {StartGrace}},
          {"the wait is over", Elapsed(TTrayTimer::XEmbedTrayGrace), {Dock(1, 20)}}},
         false,
         false},
        {"a late first answer (the watch gave up waiting, then asked again)",
         Unsettled,
         10,
         {},
         {{"the wait gave up: no host known", Sni(NoHost), {Dock(1, 10)}},
          {"asked again: a host, our item listed", Sni(Listed), {MakeSni(), Withdraw(1)}}},
         true,
         false},
        {"the tray goes while hidden to it (one path, however it went): the window comes back",
         NoHost,
         10,
         {Dock(1, 10)},
         {{"embedded", Shown(1), {}},
          {"minimize", Hide, {HideW}},
          {"the owner is gone; the icon's own event not seen yet: kept", Owner(0), {}},
          {"the icon is handed back to the root", Shown(1, false), {Withdraw(1), RestoreW}},
          {"the tray restarts", Owner(12), {StartGrace}},
          {"its wait is over", Elapsed(TTrayTimer::XEmbedTrayGrace), {Dock(2, 12)}},
          {"embedded again", Shown(2), {}},
          {"minimize hides to it again", Hide, {HideW}}},
         true,
         true},
        {"the tray goes while the window is shown: the icon goes at once",
         NoHost,
         10,
         {Dock(1, 10)},
         {{"embedded", Shown(1), {}}, {"the owner is gone", Owner(0), {Withdraw(1)}}},
         false,
         false},
        {"the tray's visual changes (a compositor starts): the icon is made anew",
         NoHost,
         10,
         {Dock(1, 10)},
         {{"embedded", Shown(1), {}},
          {"minimize", Hide, {HideW}},
          {"a new visual: the old icon stays until the new one shows",
           Visual(77),
           {Dock(2, 10, 77)}},
          {"the new one shows", Shown(2), {Withdraw(1)}}},
         true,
         true},
        {"a tray that lets the icon go while hidden: the window comes back",
         NoHost,
         10,
         {Dock(1, 10)},
         {{"embedded", Shown(1), {}},
          {"minimize", Hide, {HideW}},
          {"let go", Shown(1, false), {RestoreW}},
          {"minimizing now is an ordinary minimize", Hide, {}}},
         false,
         false},
        {"the SNI host goes while hidden to its item, and comes back",
         Listed,
         0,
         {MakeSni()},
         {{"minimize", Hide, {HideW}},
          {"the host goes", Sni(NoHost), {WithdrawSni(), RestoreW}},
          {"a host comes: a fresh item", Sni(HostOnly), {MakeSni()}},
          {"listed", Sni(Listed), {}},
          {"minimize hides to it again", Hide, {HideW}}},
         true,
         true},
        {"the host forgets our item while hidden to it",
         Listed,
         0,
         {MakeSni()},
         {{"minimize", Hide, {HideW}}, {"unlisted", Sni(HostOnly), {RestoreW}}},
         false,
         false},
    };
    // The last two rows differ in what is lost while hidden. With the host gone, the item is
    // withdrawn and the window restored; with the host present but the item unlisted, only
    // RestoreW is due and the item stays.
    for (const Sequence& s : rows)
        Play(s);
}
