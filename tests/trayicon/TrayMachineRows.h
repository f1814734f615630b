// The tray machine's tests' rows: the commands, watch states and inputs as
// the rows write them, and Play, which runs one sequence of a desktop's
// life through a fresh machine.
#pragma once

#include "trayicon/TrayMachine.h"
#include "trayicon/TrayPlacement.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zorvik {
// Readable commands in a failure's message.
inline void PrintTo(const TTrayCommand& C, std::ostream* Os) {
    // Indexed by the kind's number, so the names must stand in the same order as TKind's values.
    static const char* const kinds[] = {"MakeSni",    "WithdrawSni", "Dock",
                                        "Withdraw",   "HideWindow",  "RestoreWindow",
                                        "CheckLater", "StartTimer",  "StopTimer"};
    *Os << kinds[int(C.Kind)] << "(icon " << C.Icon;
    // A zero Docked leaves out the tray and visual as well. Dock(5, 9) prints "Dock(icon 1, docked
    // 5, tray 9, visual 0)".
    if (C.Docked) *Os << ", docked " << C.Docked << ", tray " << C.Tray << ", visual " << C.Visual;
    if (C.Kind == TTrayCommand::TKind::StartTimer || C.Kind == TTrayCommand::TKind::StopTimer)
        *Os << (C.Timer == TTrayTimer::KeepLimit ? ", keep" : ", grace");
    *Os << ")";
}
} // namespace zorvik

namespace tray_rows {

using namespace zorvik;
using TKind = TTrayCommand::TKind;

// Commands, as the rows write them.
inline TTrayCommand Cmd(TKind Kind, std::uint32_t Icon = 0, std::uint32_t Docked = 0,
                 std::uint32_t Tray = 0, std::uint32_t Visual = 0) {
    // Fields not set here keep their defaults. That matters because the tests compare whole
    // commands, not just kinds.
    TTrayCommand c{Kind};
    c.Icon = Icon;
    c.Docked = Docked;
    c.Tray = Tray;
    c.Visual = Visual;
    return c;
}
// The icon is 1 here and in the helpers below because Play adds its only icon under that id.
inline TTrayCommand MakeSni() {
    return Cmd(TKind::MakeSniItem, 1);
}
inline TTrayCommand WithdrawSni() {
    return Cmd(TKind::WithdrawSniItem, 1);
}
inline TTrayCommand Dock(std::uint32_t Docked, std::uint32_t Tray, std::uint32_t Visual = 0) {
    return Cmd(TKind::DockXEmbedIcon, 1, Docked, Tray, Visual);
}
inline TTrayCommand Withdraw(std::uint32_t Docked) {
    // Tray and Visual stay 0, so a withdrawal matches only if the machine leaves them at 0 too.
    TTrayCommand c = Cmd(TKind::WithdrawXEmbedIcon, 1);
    c.Docked = Docked;
    return c;
}
// Window commands carry icon 0, as they concern the window and not one icon.
inline const TTrayCommand HideW = Cmd(TKind::HideWindow);
inline const TTrayCommand RestoreW = Cmd(TKind::RestoreWindow);
inline const TTrayCommand CheckLater = Cmd(TKind::CheckStrandedLater);
inline TTrayCommand TimerCmd(TKind Kind, TTrayTimer Which) {
    TTrayCommand c{Kind};
    c.Timer = Which;
    // The keep limit belongs to an icon and carries its id; the grace timer keeps icon 0. Elapsed
    // passes the same ids back.
    if (Which == TTrayTimer::KeepLimit) c.Icon = 1;
    return c;
}
inline const TTrayCommand StartGrace = TimerCmd(TKind::StartTimer, TTrayTimer::XEmbedTrayGrace);
inline const TTrayCommand StopGrace = TimerCmd(TKind::StopTimer, TTrayTimer::XEmbedTrayGrace);
inline const TTrayCommand StartKeep = TimerCmd(TKind::StartTimer, TTrayTimer::KeepLimit);
inline const TTrayCommand StopKeep = TimerCmd(TKind::StopTimer, TTrayTimer::KeepLimit);

// Watch states.
inline TSniWatchState Bus(bool Host, bool Listed, bool Settled = true, bool Reachable = true) {
    // The state's fields come in a different order from the parameters. All four are bool, so a
    // swap would still compile.
    return {Settled, Reachable, Host, Listed};
}
inline const TSniWatchState NoHost = Bus(false, false);
inline const TSniWatchState HostOnly = Bus(true, false);
inline const TSniWatchState Listed = Bus(true, true);
inline const TSniWatchState Unsettled = Bus(false, false, false);
// Settled but unreachable, whereas Unsettled is reachable with its answer still open.
inline const TSniWatchState NoBus = Bus(false, false, true, false);

// Inputs, as the rows write them.
using TInput = std::function<TTrayCommands(TTrayMachine&)>;
// Inputs capture their arguments by value, since they run later, when Play reaches their step.
inline TInput Sni(TSniWatchState S) {
    return [S](TTrayMachine& M) { return M.SniWatchChanged(S); };
}
inline TInput Owner(std::uint32_t Tray, std::uint32_t Visual = 0) {
    return [=](TTrayMachine& M) { return M.XEmbedOwnerChanged(Tray, Visual); };
}
inline TInput Visual(std::uint32_t V) {
    return [V](TTrayMachine& M) { return M.XEmbedVisualChanged(V); };
}
inline TInput Shown(std::uint32_t Docked, bool S = true) {
    return [=](TTrayMachine& M) { return M.DockedShownChanged(Docked, S); };
}
inline TInput Proxy(std::uint32_t Docked) {
    return [Docked](TTrayMachine& M) { return M.DockedInProxy(Docked); };
}
inline TInput Elapsed(TTrayTimer T) {
    return [T](TTrayMachine& M) { return M.TimerElapsed(T, T == TTrayTimer::KeepLimit ? 1 : 0); };
}
inline const TInput Hide = [](TTrayMachine& M) { return M.HideWindow(); };
inline const TInput Restore = [](TTrayMachine& M) { return M.RestoreWindow(); };
inline const TInput Remove = [](TTrayMachine& M) { return M.RemoveIcon(1); };
inline const TInput Check = [](TTrayMachine& M) { return M.CheckStranded(); };
// Ending is called for its effect alone, so a step using End expects an empty list.
inline const TInput End = [](TTrayMachine& M) {
    M.Ending();
    return TTrayCommands{};
};

// Expect is the full answer to Input: an empty one asserts that the machine asks for nothing.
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

// Start must give no commands, whatever the bus and tray, since no icon exists yet; what they lead
// to appears in Added. The checks are EXPECTs, so the run goes on after a mismatch and later
// failures may only follow from the first one.
inline void Play(const Sequence& S) {
    SCOPED_TRACE(S.Name);
    TTrayMachine m;
    EXPECT_EQ(m.Start(S.Bus, S.Tray, 0), TTrayCommands{});
    EXPECT_EQ(m.AddIcon(1), S.Added);
    for (const Step& step : S.Steps) {
        // This trace ends with each pass, so a failure names the sequence and the current step
        // only.
        SCOPED_TRACE(step.What);
        EXPECT_EQ(step.Input(m), step.Expect);
    }
    // Checked once, after the last step; states in between are covered only through the commands.
    EXPECT_EQ(m.Shown(), S.Shown);
    EXPECT_EQ(m.Hidden(), S.Hidden);
}

} // namespace tray_rows
