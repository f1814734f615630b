// The tray icon component against a fake notification area
// (TrayIconFixture.h): its creation and end, its hint and its icon.
#include "TrayIconFixture.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tray_test;

TEST_F(Fixture, CreationRegistersTheApplicationsIconAndTitle) {
    area().title = "Zorvik";
    tray = std::make_unique<TTrayIcon>(nullptr, area());
    ASSERT_EQ(area().log, Log{"add"});
    const TNotifyIconData& d = area().requests[0];
    // The size adds up as six 4-byte fields, 24 bytes, and a 64-byte tip. The callback message
    // below is WM_USER + 1, that is 1024 + 1.
    EXPECT_EQ(d.cbSize, 88u);
    EXPECT_EQ(d.hWnd, 7u);
    EXPECT_EQ(d.uID, 0u);
    EXPECT_EQ(d.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    EXPECT_EQ(d.uCallbackMessage, 1025u);
    EXPECT_EQ(d.hIcon, area().appIcon.Handle());
    EXPECT_NE(d.hIcon, 0u);
    EXPECT_STREQ(d.szTip, "Zorvik");
    EXPECT_EQ(tray->Hint(), ""); // the tip shows the title, Hint stays empty
    EXPECT_FALSE(tray->ClickPending());
    EXPECT_EQ(tray->Icon()->Image(), area().appIcon.Image());
    EXPECT_EQ(area().onMinimize.Data, tray.get());
    EXPECT_EQ(area().onRestore.Data, tray.get());
}

TEST_F(Fixture, EmptyTitleLeavesTheTipFlagOut) {
    area().title = "";
    tray = std::make_unique<TTrayIcon>(nullptr, area());
    // 3 is NIF_MESSAGE, 1, plus NIF_ICON, 2; NIF_TIP, 4, is missing.
    EXPECT_EQ(area().requests.at(0).uFlags, 3u);
    EXPECT_STREQ(area().requests[0].szTip, "");
}

// An object whose constructor throws does not get its own destructor run, so the constructor must
// undo its steps: give back the window, leave the owner's list and restore the application's
// events. The delete is sent even though the add was refused. An entry left with the owner would
// dangle.
TEST_F(Fixture, RefusedIconRaisesAndTakesItselfApart) {
    area().addSucceeds = false;
    bool ownHandlerRan = false;
    area().onMinimize = TNotifyEvent([&](TObject*) { ownHandlerRan = true; }, &area());
    TComponent owner(nullptr);
    try {
        new TTrayIcon(&owner, area());
        FAIL() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Cannot create shell notification icon");
    }
    EXPECT_EQ(area().log, (Log{"add", "delete", "release 7"}));
    EXPECT_TRUE(area().liveWindows.empty());
    EXPECT_TRUE(owner.Components().empty());
    // The application's events are as they were.
    EXPECT_EQ(area().onMinimize.Data, &area());
    // Data alone would not prove that the old function came back, so it is called as well.
    area().onMinimize(nullptr);
    EXPECT_TRUE(ownHandlerRan);
    EXPECT_FALSE(area().onRestore.Assigned());
}

TEST_F(Fixture, DestructionRemovesTheIconAndGivesBackOnlyItsOwnEvents) {
    Create();
    tray.reset();
    EXPECT_EQ(area().log, (Log{"delete", "release 7"}));
    EXPECT_FALSE(area().onMinimize.Assigned());
    EXPECT_FALSE(area().onRestore.Assigned());

    // Another handler bound since creation stays bound.
    Create();
    // Rebinding after creation makes Data point elsewhere, so the destructor must leave onRestore
    // alone while still clearing onMinimize, which is its own.
    area().onRestore = TNotifyEvent([](TObject*) {}, &area());
    tray.reset();
    EXPECT_FALSE(area().onMinimize.Assigned());
    EXPECT_TRUE(area().onRestore.Assigned());
}

TEST_F(Fixture, OwnerFreesTheComponent) {
    auto* owner = new TComponent(nullptr);
    new TTrayIcon(owner, area());
    area().log.clear();
    delete owner;
    EXPECT_EQ(area().log, (Log{"delete", "release 7"}));
}

TEST_F(Fixture, DesigningComponentIsInert) {
    TComponent form(nullptr);
    // The form enters design mode before the component is created under it, since the constructor
    // already has to know: no icon is added and no event bound.
    form.SetDesigning(true);
    auto* t = new TTrayIcon(&form, area());
    EXPECT_TRUE(area().log.empty());
    EXPECT_FALSE(area().onMinimize.Assigned());
    EXPECT_EQ(t->Icon()->Image(), area().appIcon.Image());
    t->SetHint("tip"); // the record changes, nothing is sent
    EXPECT_STREQ(t->TrayData().szTip, "tip");
    TIcon other;
    other.SetImage(std::make_shared<TIconImage>());
    t->SetIcon(&other);
    EXPECT_EQ(t->TrayData().hIcon, other.Handle());
    t->RemoveTrayEntry(); // sent whatever the state
    EXPECT_EQ(area().log, Log{"delete"});
    area().log.clear();
    // Freed by hand while the form still lives, so it must leave the form's list or be freed
    // twice. With no icon added and no window held, neither a delete nor a release follows.
    delete t;
    EXPECT_TRUE(area().log.empty());
}

TEST_F(Fixture, HintWrites) {
    struct Case {
        const char* name;
        std::vector<std::string> writes; // written in turn; only the last is checked
        std::string hint;
        std::string tip;
        bool tipFlag;
        int modifies; // over all the writes
    };
    const std::string hundred(100, 'h');
    std::string hangul22;
    for (int i = 0; i < 22; ++i)
        hangul22 += "\xEA\xB0\x80";
    // A write equal to the held hint sends nothing, so "a" twice gives one modify, and an empty
    // write on a new component none, leaving the title in the tip. After "a" an empty write is a
    // change: it sends a second modify, clears the tip and drops NIF_TIP. The tip holds 63 bytes
    // and a terminator; 22 characters of 3 bytes are 66, so the last one is left out while Hint
    // keeps them all.
    const Case cases[] = {
        {"first hint",
         {"Press Mouse Right Button"},
         "Press Mouse Right Button",
         "Press Mouse Right Button",
         true,
         1},
        {"same text twice sends once", {"a", "a"}, "a", "a", true, 1},
        // An empty hint on a new component is the hint it already holds.
        {"empty on a new component", {""}, "", "Zorvik", true, 0},
        {"empty after non-empty", {"a", ""}, "", "", false, 2},
        {"100 bytes: hint keeps all, tip the first 63",
         {hundred},
         hundred,
         hundred.substr(0, 63),
         true,
         1},
        // Byte 63 would fall inside the 2-byte "é" at 62..63: the tip stops at 62.
        {"cut never splits a character",
         {std::string(62, 'x') + "\xC3\xA9yz"},
         std::string(62, 'x') + "\xC3\xA9yz",
         std::string(62, 'x'),
         true,
         1},
        // "가" is 3 bytes: 21 of them fill exactly 63, the 22nd starts at byte 63.
        {"whole characters up to 63 bytes", {hangul22}, hangul22, hangul22.substr(0, 63), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Create();
        for (const auto& w : c.writes)
            tray->SetHint(w);
        EXPECT_EQ(tray->Hint(), c.hint);
        EXPECT_EQ(std::string(tray->TrayData().szTip), c.tip);
        EXPECT_EQ((tray->TrayData().uFlags & NIF_TIP) != 0, c.tipFlag);
        EXPECT_EQ(std::count(area().log.begin(), area().log.end(), "modify"), c.modifies);
        // With no modify the list of requests is empty and back() would be undefined.
        if (c.modifies) {
            EXPECT_STREQ(area().requests.back().szTip, tray->TrayData().szTip);
        }
    }
}

TEST_F(Fixture, IconWrites) {
    Create();
    tray->SetIcon(tray->Icon()); // its own object: nothing
    tray->SetIcon(nullptr);      // none: nothing
    EXPECT_TRUE(area().log.empty());

    TIcon other;
    other.SetImage(std::make_shared<TIconImage>());
    // The component takes the image and not the TIcon object: its own icon stays a different
    // object sharing that image, and the record gets the image's handle, from which FromHandle
    // finds the image again.
    tray->SetIcon(&other);
    EXPECT_EQ(area().log, Log{"modify"});
    EXPECT_EQ(tray->Icon()->Image(), other.Image()); // one image, shared
    EXPECT_NE(tray->Icon(), &other);
    EXPECT_EQ(area().requests.back().hIcon, other.Handle());
    EXPECT_EQ(TIconImage::FromHandle(other.Handle()), other.Image().get());

    // A picture loaded straight into the icon object sends nothing and leaves
    // the handle as it was.
    area().log.clear();
    tray->Icon()->SetImage(std::make_shared<TIconImage>());
    EXPECT_TRUE(area().log.empty());
    EXPECT_EQ(tray->TrayData().hIcon, other.Handle());
}
