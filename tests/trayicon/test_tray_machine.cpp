// The tray's state machine, one sequence of a desktop's life per row: what it
// tells the platform layer to do after each input, and whether the icon is
// shown and the window hidden at the end. Every transition of the machine
// appears in some row; the rows named after a fault are the sequences that
// once stranded the window or left two icons. First, the placement rule
// inside it, as a table of what the two sides know.
#include "trayicon/TrayMachine.h"
#include "trayicon/TrayPlacement.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace zorvik {
// Readable commands in a failure's message.
void PrintTo(const TTrayCommand& C, std::ostream* Os) {
    static const char* const kinds[] = {"MakeSni",    "WithdrawSni", "Dock",
                                        "Withdraw",   "HideWindow",  "RestoreWindow",
                                        "CheckLater", "StartTimer",  "StopTimer"};
    *Os << kinds[int(C.Kind)] << "(icon " << C.Icon;
    if (C.Docked) *Os << ", docked " << C.Docked << ", tray " << C.Tray << ", visual " << C.Visual;
    if (C.Kind == TTrayCommand::TKind::StartTimer || C.Kind == TTrayCommand::TKind::StopTimer)
        *Os << (C.Timer == TTrayTimer::KeepLimit ? ", keep" : ", grace");
    *Os << ")";
}
} // namespace zorvik

using namespace zorvik;
using TKind = TTrayCommand::TKind;

namespace {

// Commands, as the rows write them.
TTrayCommand Cmd(TKind Kind, std::uint32_t Icon = 0, std::uint32_t Docked = 0,
                 std::uint32_t Tray = 0, std::uint32_t Visual = 0) {
    TTrayCommand c{Kind};
    c.Icon = Icon;
    c.Docked = Docked;
    c.Tray = Tray;
    c.Visual = Visual;
    return c;
}
TTrayCommand MakeSni() {
    return Cmd(TKind::MakeSniItem, 1);
}
TTrayCommand WithdrawSni() {
    return Cmd(TKind::WithdrawSniItem, 1);
}
TTrayCommand Dock(std::uint32_t Docked, std::uint32_t Tray, std::uint32_t Visual = 0) {
    return Cmd(TKind::DockXEmbedIcon, 1, Docked, Tray, Visual);
}
TTrayCommand Withdraw(std::uint32_t Docked) {
    TTrayCommand c = Cmd(TKind::WithdrawXEmbedIcon, 1);
    c.Docked = Docked;
    return c;
}
const TTrayCommand HideW = Cmd(TKind::HideWindow);
const TTrayCommand RestoreW = Cmd(TKind::RestoreWindow);
const TTrayCommand CheckLater = Cmd(TKind::CheckStrandedLater);
TTrayCommand TimerCmd(TKind Kind, TTrayTimer Which) {
    TTrayCommand c{Kind};
    c.Timer = Which;
    if (Which == TTrayTimer::KeepLimit) c.Icon = 1;
    return c;
}
const TTrayCommand StartGrace = TimerCmd(TKind::StartTimer, TTrayTimer::XEmbedTrayGrace);
const TTrayCommand StopGrace = TimerCmd(TKind::StopTimer, TTrayTimer::XEmbedTrayGrace);
const TTrayCommand StartKeep = TimerCmd(TKind::StartTimer, TTrayTimer::KeepLimit);
const TTrayCommand StopKeep = TimerCmd(TKind::StopTimer, TTrayTimer::KeepLimit);

// Watch states.
TSniWatchState Bus(bool Host, bool Listed, bool Settled = true, bool Reachable = true) {
    return {Settled, Reachable, Host, Listed};
}
const TSniWatchState NoHost = Bus(false, false);
const TSniWatchState HostOnly = Bus(true, false);
const TSniWatchState Listed = Bus(true, true);
const TSniWatchState Unsettled = Bus(false, false, false);
const TSniWatchState NoBus = Bus(false, false, true, false);

// Inputs, as the rows write them.
using TInput = std::function<TTrayCommands(TTrayMachine&)>;
TInput Sni(TSniWatchState S) {
    return [S](TTrayMachine& M) { return M.SniWatchChanged(S); };
}
TInput Owner(std::uint32_t Tray, std::uint32_t Visual = 0) {
    return [=](TTrayMachine& M) { return M.XEmbedOwnerChanged(Tray, Visual); };
}
TInput Visual(std::uint32_t V) {
    return [V](TTrayMachine& M) { return M.XEmbedVisualChanged(V); };
}
TInput Shown(std::uint32_t Docked, bool S = true) {
    return [=](TTrayMachine& M) { return M.DockedShownChanged(Docked, S); };
}
TInput Proxy(std::uint32_t Docked) {
    return [Docked](TTrayMachine& M) { return M.DockedInProxy(Docked); };
}
TInput Elapsed(TTrayTimer T) {
    return [T](TTrayMachine& M) { return M.TimerElapsed(T, T == TTrayTimer::KeepLimit ? 1 : 0); };
}
const TInput Hide = [](TTrayMachine& M) { return M.HideWindow(); };
const TInput Restore = [](TTrayMachine& M) { return M.RestoreWindow(); };
const TInput Remove = [](TTrayMachine& M) { return M.RemoveIcon(1); };
const TInput Check = [](TTrayMachine& M) { return M.CheckStranded(); };
const TInput End = [](TTrayMachine& M) {
    M.Ending();
    return TTrayCommands{};
};

struct Step {
    const char* What;
    TInput Input;
    TTrayCommands Expect;
};

struct Sequence {
    const char* Name;
    TSniWatchState Bus;  // at start
    std::uint32_t Tray;  // the XEmbed tray at start (0: none)
    TTrayCommands Added; // when the program adds its icon
    std::vector<Step> Steps;
    bool Shown, Hidden; // at the end
};

void Play(const Sequence& S) {
    SCOPED_TRACE(S.Name);
    TTrayMachine m;
    EXPECT_EQ(m.Start(S.Bus, S.Tray, 0), TTrayCommands{});
    EXPECT_EQ(m.AddIcon(1), S.Added);
    for (const Step& step : S.Steps) {
        SCOPED_TRACE(step.What);
        EXPECT_EQ(step.Input(m), step.Expect);
    }
    EXPECT_EQ(m.Shown(), S.Shown);
    EXPECT_EQ(m.Hidden(), S.Hidden);
}

} // namespace

// Where the icon goes, for each moment of a desktop's start in either order.
TEST(TrayPlacement, OneIconWhereverTheDesktopIs) {
    struct Case {
        const char* name;
        TTrayWatches watches;
        TTrayPlacement placement;
    };
    TTrayWatches settled;
    settled.BusSettled = true;
    const auto with = [](TTrayWatches w, auto change) {
        change(w);
        return w;
    };
    const TTrayWatches xembed = with(settled, [](auto& w) { w.XEmbedTray = true; });
    const TTrayWatches sni = with(settled, [](auto& w) { w.SniHost = true; });
    const TTrayWatches both = with(xembed, [](auto& w) { w.SniHost = true; });
    const TTrayWatches hiddenToDocked = with(xembed, [](auto& w) {
        w.DockedShown = true;
        w.HiddenToTray = true;
    });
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
    for (const Sequence& s : rows)
        Play(s);
}

// A desktop starting after the program, in either order, and trays that
// come, go and change while the window is hidden to them.
TEST(TrayMachine, TraysComingAndGoing) {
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
    for (const Sequence& s : rows)
        Play(s);
}

// The faults this machine was built against, each as the sequence that
// showed it.
TEST(TrayMachine, TheSequencesThatOnceStrandedTheWindow) {
    const Sequence rows[] = {
        {"Plasma, plasmashell killed while hidden (kded5 and xembedsniproxy stay): the window "
         "comes back, and the proxy is not docked into again",
         Listed,
         30,
         {MakeSni()},
         {{"minimize", Hide, {HideW}},
          {"the host goes: the proxy is the only tray left",
           Sni(NoHost),
           {WithdrawSni(), Dock(1, 30), RestoreW}},
          {"the docked icon is found in a see-through container", Proxy(1), {Withdraw(1)}},
          {"minimizing now is an ordinary minimize", Hide, {}},
          {"plasmashell returns", Sni(HostOnly), {MakeSni()}},
          {"it lists our item", Sni(Listed), {}},
          {"minimize hides to it again", Hide, {HideW}}},
         true,
         true},
        {"an icon in a proxy that the server calls shown still counts for nothing",
         NoHost,
         30,
         {Dock(1, 30)},
         {{"embedded", Shown(1), {}},
          {"minimize", Hide, {HideW}},
          {"found in the proxy", Proxy(1), {Withdraw(1), RestoreW}}},
         false,
         false},
        {"xembedsniproxy alone, no host: no icon, minimize stays ordinary",
         NoHost,
         30,
         {Dock(1, 30)},
         {{"found in the proxy", Proxy(1), {Withdraw(1)}}, {"minimize", Hide, {}}},
         false,
         false},
        {"two trays, then a host before the second embeds: neither docked icon is left behind",
         NoHost,
         10,
         {Dock(1, 10)},
         {{"embedded in tray A", Shown(1), {}},
          {"minimize", Hide, {HideW}},
          {"tray B takes the selection: A's icon kept while B's wait runs",
           Owner(11),
           {StartGrace}},
          {"B's wait is over: docked into B, A's icon kept",
           Elapsed(TTrayTimer::XEmbedTrayGrace),
           {Dock(2, 11)}},
          {"a host appears before B embeds: A's icon kept beside the item, for a while",
           Sni(HostOnly),
           {MakeSni(), StartKeep}},
          {"the item is listed: both docked icons go",
           Sni(Listed),
           {StopKeep, Withdraw(1), Withdraw(2)}}},
         true,
         true},
        {"the two-icon moment is bounded: an item listed late brings the window back",
         NoHost,
         10,
         {Dock(1, 10)},
         {{"embedded", Shown(1), {}},
          {"minimize", Hide, {HideW}},
          {"a host appears", Sni(HostOnly), {MakeSni(), StartKeep}},
          {"not listed in time", Elapsed(TTrayTimer::KeepLimit), {Withdraw(1), RestoreW}},
          {"listed at last", Sni(Listed), {}},
          {"minimize hides to the item", Hide, {HideW}}},
         true,
         true},
        {"restored while an icon is kept beside an item: the kept icon goes at once",
         NoHost,
         10,
         {Dock(1, 10)},
         {{"embedded", Shown(1), {}},
          {"minimize", Hide, {HideW}},
          {"a host appears", Sni(HostOnly), {MakeSni(), StartKeep}},
          {"the user restores", Restore, {RestoreW, StopKeep, Withdraw(1)}}},
         false,
         false},
        {"a tray dies and the next one gets its window id (the server reuses a dead client's "
         "ids): still a new tray",
         NoHost,
         10,
         {Dock(1, 10)},
         {{"embedded", Shown(1), {}},
          {"the new owner, same id", Owner(10), {StartGrace, Withdraw(1)}},
          {"its wait is over", Elapsed(TTrayTimer::XEmbedTrayGrace), {Dock(2, 10)}}},
         false,
         false},
        {"a tray that dies just after announcing itself: the owner is none again",
         NoHost,
         0,
         {},
         {{"announced", Owner(20), {StartGrace}},
          {"read as gone", Owner(0), {StopGrace}},
          {"a late timer changes nothing", Elapsed(TTrayTimer::XEmbedTrayGrace), {}}},
         false,
         false},
    };
    for (const Sequence& s : rows)
        Play(s);
}

// The program removing its icon itself (Quit, the end of a session) never
// shows the window from inside its own handler.
TEST(TrayMachine, TheProgramRemovingItsIcon) {
    const Sequence rows[] = {
        {"Quit while hidden: the window is looked at after the handler, and stays hidden as "
         "the program ends",
         NoHost,
         10,
         {Dock(1, 10)},
         {{"embedded", Shown(1), {}},
          {"minimize", Hide, {HideW}},
          {"removed", Remove, {Withdraw(1), CheckLater}},
          {"the program ends", End, {}},
          {"looked at", Check, {}}},
         false,
         true},
        {"an icon removed while hidden, the program going on: the window comes back",
         Listed,
         0,
         {MakeSni()},
         {{"minimize", Hide, {HideW}},
          {"removed", Remove, {WithdrawSni(), CheckLater}},
          {"looked at", Check, {RestoreW}}},
         false,
         false},
    };
    for (const Sequence& s : rows)
        Play(s);
}
