// The tray's state machine (rows as in test_tray_machine.cpp): the sequences
// that once stranded the window or left two icons, and the program removing
// its icon itself.
#include "TrayMachineRows.h"

#include <gtest/gtest.h>

using namespace tray_rows;

// The faults this machine was built against, each as the sequence that
// showed it. (Long for a function: a table, one sequence a row.)
TEST(TrayMachine, TheSequencesThatOnceStrandedTheWindow) {
    // Three rows limit how long a docked icon may sit beside a new item. With the window hidden to
    // icon 1, Sni(HostOnly) gives MakeSni and StartKeep, and there are three ways out. Listing the
    // item gives StopKeep and withdraws the docked icons, the window still hidden.
    // Elapsed(KeepLimit) gives Withdraw(1) and RestoreW, with no StopKeep because the timer has
    // already run out. Restore gives RestoreW, StopKeep and Withdraw(1). In the proxy rows,
    // Proxy(1) withdraws the icon even after Shown(1), and adds RestoreW if the window was hidden
    // to it.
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
    // The last two rows concern the tray's owner. Owner(10) must count as a change even though the
    // id is the same: icon 1 belonged to the old tray, so it is withdrawn and Dock(2, 10) follows
    // after the wait. Comparing ids alone would miss that. In the last row a timer event may
    // already be on its way when StopGrace is given, so Elapsed with no owner must do nothing.
    for (const Sequence& s : rows)
        Play(s);
}

// The program removing its icon itself (Quit, the end of a session) never
// shows the window from inside its own handler.
TEST(TrayMachine, TheProgramRemovingItsIcon) {
    // Remove gives CheckLater instead of RestoreW, and the decision waits for Check. If End came
    // in between, Check gives nothing, which is why the first row ends with no icon and a hidden
    // window. Without End, Check gives RestoreW, since no icon is left to bring the window back.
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
    // Both kinds of icon are covered, the docked one by Withdraw(1) and the item by WithdrawSni(),
    // so the restore must be put off whichever was in use.
    for (const Sequence& s : rows)
        Play(s);
}
