/*
 * Checks the UI manager's page switching and its popup stack by the signals they send and the
 * state they leave. Pages and popups are built inactive under the manager's node, wired to a
 * shared journal, then activated so that they register. Tests drive the manager by name or pointer
 * and compare the journal's lines in exact order. Taking the lines also empties the journal, so
 * each check covers what happened since the last one.
 */
#include "ui_fixture.h"

namespace ui_testing {
namespace {

using Lines = std::vector<std::string>;

class PagesAndPopups : public UITest {
 protected:
  UIPage* AddPage(const std::string& name, bool showOnAwake = false) {
    engine::Node* node = MakeNode(name);
    auto* page = node->Add<UIPage>();
    page->showOnAwake = showOnAwake;
    page->onEnter.AddTarget(journal->GetNode(), "Entered");
    page->onExit.AddTarget(journal->GetNode(), "Exited");
    node->SetActive(true);  // authored active, so that it registers
    return page;
  }
  // All three signals aim at the shared journal, whose lines start with the popup's name, so one
  // list shows the order of events across several popups.
  UIPopup* AddPopup(const std::string& name, bool pausesGame) {
    engine::Node* node = MakeNode(name);
    auto* popup = node->Add<UIPopup>();
    popup->pausesGame = pausesGame;
    popup->onShow.AddTarget(journal->GetNode(), "Shown");
    popup->onHide.AddTarget(journal->GetNode(), "Hidden");
    popup->onRemoveFromStack.AddTarget(journal->GetNode(), "Removed");
    node->SetActive(true);
    return popup;
  }
  // The node is inactive when returned, so callers can add and wire components before activating
  // it.
  engine::Node* MakeNode(const std::string& name) {
    engine::Node* node = world->CreateNode(name, Manager()->GetNode());
    node->SetActive(false);
    return node;
  }
  // Reads the node's own active flag, so an inactive parent does not make an element count as
  // hidden here.
  static bool Shown(const engine::Component* element) { return element->GetNode()->ActiveSelf(); }
};

TEST_F(PagesAndPopups, PagesHideAtCreationAndGoingByNameExitsTheActiveOneEvenForAnUnknownName) {
  UIPage* start = AddPage("StartPage", true);
  UIPage* garage = AddPage("GaragePage");
  EXPECT_EQ(manager->ActivePage(), start) << "shown at creation";
  EXPECT_FALSE(Shown(garage));
  EXPECT_EQ(journal->Take(), Lines{}) << "a page shown at creation does not announce it";

  manager->GoToPage("GaragePage");
  EXPECT_EQ(journal->Take(), (Lines{"StartPage:exited", "GaragePage:entered"}));
  EXPECT_FALSE(Shown(start));
  EXPECT_EQ(manager->PreviousPageName(), "StartPage");

  manager->GoToPage("GaragePage");
  EXPECT_EQ(journal->Take(), (Lines{"GaragePage:exited", "GaragePage:entered"})) << "the active page re-enters";

  // An unknown name still exits the current page: no page is active afterwards, but the one just
  // left is remembered as previous.
  manager->GoToPage("NoSuchPage");
  EXPECT_EQ(journal->Take(), Lines{"GaragePage:exited"});
  EXPECT_EQ(manager->ActivePage(), nullptr);
  EXPECT_EQ(manager->ActivePageName(), "");
  EXPECT_EQ(manager->PreviousPageName(), "GaragePage");
  EXPECT_FALSE(Shown(garage));

  manager->GoToPage(start);
  EXPECT_EQ(manager->ActivePageName(), "StartPage");
  EXPECT_EQ(manager->PreviousPageName(), "GaragePage") << "the page form leaves the previous page alone";
}

TEST_F(PagesAndPopups, PopupsThatPauseHoldTheGameWhileAnyEntryOfThemIsInTheStack) {
  UIPopup* a = AddPopup("A", true);
  UIPopup* b = AddPopup("B", false);
  // The second argument tells whether the popup beneath is hidden: pushing B with true hides A
  // first, then shows B. A keeps its pause while hidden, so the game stays paused although B asks
  // for none.
  manager->PushPopup("A", true);
  manager->PushPopup("B", true);
  EXPECT_EQ(journal->Take(), (Lines{"A:shown", "A:hidden", "B:shown"}));
  EXPECT_TRUE(GamePaused());
  EXPECT_EQ(manager->FrontPopupName(), "B");

  // Popping hides and removes the top before the one beneath is shown again. The pause ends with
  // the second pop, when A leaves the stack.
  EXPECT_TRUE(manager->PopPopup());
  EXPECT_EQ(journal->Take(), (Lines{"B:hidden", "B:removed", "A:shown"}));
  EXPECT_TRUE(GamePaused());
  EXPECT_TRUE(manager->PopPopup());
  EXPECT_EQ(journal->Take(), (Lines{"A:hidden", "A:removed"}));
  EXPECT_FALSE(GamePaused());
  EXPECT_FALSE(manager->PopPopup());
  EXPECT_EQ(manager->FrontPopup(), nullptr);

  // Pushed twice: two entries, two pauses; one pop shows the same popup again and keeps the game paused.
  manager->PushPopup(a, true);
  manager->PushPopup(a, true);
  EXPECT_EQ(manager->PopupsInStack(), 2);
  journal->Take();
  // The popup is hidden and removed for the upper entry, then shown for the lower one, whose own
  // pause still holds.
  EXPECT_TRUE(manager->PopPopup());
  EXPECT_EQ(journal->Take(), (Lines{"A:hidden", "A:removed", "A:shown"}));
  EXPECT_TRUE(GamePaused());
  EXPECT_TRUE(manager->IsPopupInStack("A"));
  manager->ClearPopups();
  EXPECT_FALSE(GamePaused());
  EXPECT_FALSE(Shown(b));
}

TEST_F(PagesAndPopups, RemovingBringingToFrontAndEnqueueingKeepTheOthersInOrder) {
  AddPopup("A", false);
  AddPopup("B", false);
  UIPopup* c = AddPopup("C", true);
  manager->PushPopup("A", false);
  manager->PushPopup("B", false);
  manager->PushPopup("C", false);
  journal->Take();

  EXPECT_TRUE(manager->BringPopupToFront("C"));
  EXPECT_EQ(journal->Take(), Lines{}) << "already on top";
  EXPECT_TRUE(manager->RemovePopupFromStack("B"));
  EXPECT_EQ(journal->Take(), (Lines{"B:hidden", "B:removed"})) << "the top is left as it is";
  EXPECT_FALSE(manager->RemovePopupFromStack("B"));
  // The stack is A, C from the bottom, so this makes it C, A. C is hidden, and A sends no shown
  // signal because pushing with false never hid it.
  EXPECT_TRUE(manager->BringPopupToFront("A"));
  EXPECT_EQ(journal->Take(), (Lines{"C:hidden"})) << "A was still shown beneath";
  EXPECT_EQ(manager->FrontPopupName(), "A");
  EXPECT_TRUE(GamePaused()) << "bringing to front changes no pause";

  manager->EnqueuePopup("B");
  EXPECT_EQ(journal->Take(), Lines{}) << "an enqueued popup waits hidden at the bottom";
  // With B enqueued the stack is B, C, A from the bottom. Popping A uncovers C, and popping C
  // uncovers B and ends the pause, since C was the one popup here that pauses.
  EXPECT_TRUE(manager->PopPopup());
  EXPECT_EQ(manager->FrontPopup(), c);
  EXPECT_TRUE(manager->PopPopup());
  EXPECT_EQ(manager->FrontPopupName(), "B");
  EXPECT_FALSE(GamePaused());

  // Unknown names do nothing and answer false.
  manager->PushPopup("Nope", true);
  EXPECT_FALSE(manager->BringPopupToFront("Nope"));
  EXPECT_FALSE(manager->IsPopupInStack("Nope"));
  EXPECT_EQ(manager->PopupsInStack(), 1);
}

TEST_F(PagesAndPopups, APopupsOwnHandlersOfItsHideRunThoughItIsAlreadyOutOfSight) {
  // As the game's popups are wired: the hide signal aims at a handler on the popup itself and one on a child.
  engine::Node* holder = MakeNode("Holder");
  holder->SetActive(true);
  UIPopup* a = AddPopup("A", false);
  a->GetNode()->SetParent(holder);
  engine::Node* card = world->CreateNode("Card", a->GetNode());
  Journal* own = a->GetNode()->Add<Journal>();
  Journal* cards = card->Add<Journal>();
  a->onHide.AddTarget(a->GetNode(), "Hidden");
  a->onHide.AddTarget(card, "Hidden");
  AddPopup("B", false);
  // Gathers and empties both journals, the popup's own first, and marks the child's lines with
  // "card" to tell them apart.
  const auto heard = [&] {
    Lines lines = own->Take();
    for (const std::string& line : cards->Take()) lines.push_back("card " + line);
    return lines;
  };
  const Lines both{"A:hidden", "card A:hidden"};

  // Pushing B with true hides A, so A's node and its child are inactive, yet handlers on both must
  // still hear the signal.
  manager->PushPopup("A", true);
  manager->PushPopup("B", true);
  EXPECT_EQ(heard(), both) << "hidden beneath another";
  EXPECT_TRUE(manager->PopPopup());
  EXPECT_EQ(heard(), Lines{}) << "B's hide is B's";
  EXPECT_TRUE(manager->PopPopup());
  EXPECT_EQ(heard(), both) << "popped";
  manager->PushPopup(a, true);
  EXPECT_TRUE(manager->RemovePopupFromStack(a));
  EXPECT_EQ(heard(), both) << "removed";
  // B is pushed with false, so A stays shown beneath it. Bringing A to the front therefore hides
  // B, and bringing B back hides A.
  manager->PushPopup(a, true);
  manager->PushPopup("B", false);
  EXPECT_TRUE(manager->BringPopupToFront(a));
  EXPECT_EQ(heard(), Lines{}) << "B was on top";
  EXPECT_TRUE(manager->BringPopupToFront("B"));
  EXPECT_EQ(heard(), both) << "another brought in front of it";
  manager->ClearPopups();
  // Drops what clearing the stack reported, so the next check hears the parent's deactivation
  // alone.
  heard();
  // A stays in the stack here: switching off its parent is enough to send the hide signal.
  manager->PushPopup(a, true);
  holder->SetActive(false);
  EXPECT_EQ(heard(), both) << "hidden by its parent";
  EXPECT_EQ(journal->Take().back(), "A:hidden") << "a target elsewhere hears it as before";
}

TEST_F(PagesAndPopups, ADestroyedPopupLeavesTheStackWithItsPause) {
  UIPopup* a = AddPopup("A", true);
  manager->PushPopup(a, true);
  ASSERT_TRUE(GamePaused());
  // The node is destroyed without a pop first, so the stack entry, the pause and the lookup by
  // name must all go with it.
  world->DestroyNow(a->GetNode());
  EXPECT_FALSE(GamePaused());
  EXPECT_EQ(manager->PopupsInStack(), 0);
  EXPECT_EQ(manager->GetPopup("A"), nullptr);
}

TEST_F(PagesAndPopups, OnlyTheFrontPopupTakesTouchesThoughThePopupsBehindStayShown) {
  // Each popup as the kit builds it: a full-screen blocker below its own buttons' layer.
  auto withButtons = [&](const std::string& name, Vec2 okAt) {
    UIPopup* popup = AddPopup(name, false);
    AddButton(name + "Blocker", Vec2(480, 320), Vec2(960, 640), popup->GetNode(), 20);
    return AddButton(name + "Ok", okAt, Vec2(100, 60), popup->GetNode(), 22);
  };
  UIButton* shopOk = withButtons("Shop", Vec2(300, 320));
  UIButton* messageOk = withButtons("Message", Vec2(600, 320));
  UIButton* currencyBar = AddButton("CurrencyBar", Vec2(300, 320), Vec2(60, 60), nullptr, 30);
  // The bar covers the same point as the shop's button, so it stays inactive until its own check.
  currencyBar->GetNode()->SetActive(false);
  manager->PushPopup("Shop", false);
  manager->PushPopup("Message", false);
  ASSERT_TRUE(shopOk->GetNode()->ActiveInHierarchy()) << "the shop stays shown under the message";

  // The shop's button has layer 22 and the message's blocker 20, yet the blocker wins because its
  // popup is in front. Layers decide between buttons of the same popup, as the next line shows
  // with 22 over 20.
  EXPECT_EQ(manager->GetButton(Vec2(300, 320))->GetNode()->GetName(), "MessageBlocker");
  EXPECT_EQ(manager->GetButton(Vec2(600, 320)), messageOk);
  currencyBar->GetNode()->SetActive(true);
  // The bar's layer 30 beats the blocker's 20 although a popup is open.
  EXPECT_EQ(manager->GetButton(Vec2(300, 320)), currencyBar) << "what is in no popup ranks by its layer alone";
  currencyBar->GetNode()->SetActive(false);

  // With the message gone the shop is in front, and its button at layer 22 wins over its own
  // blocker at 20.
  EXPECT_TRUE(manager->PopPopup());
  EXPECT_EQ(manager->GetButton(Vec2(300, 320)), shopOk);
}

}  // namespace
}  // namespace ui_testing
