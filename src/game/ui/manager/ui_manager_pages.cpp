/*
 * Switches the single active page and keeps the popup stack, whose back is the popup in front.
 * Names are resolved to registered elements first, and the pointer overloads do the work. Each
 * push or enqueue of a popup that pauses the game calls PauseGame once, and the pop or removal of
 * that entry calls ResumeGame. Handlers run in the middle of these changes and may alter the
 * stack, so it is read afresh after them.
 */
#include "game/ui/manager/ui_manager.h"

#include "engine/scene/node.h"

#include <algorithm>

namespace {

// Compares the nodes' current names on every call, so renaming a node changes what a lookup finds.
template <class T>
T* FindByName(const KVX::Core::IntrusiveList<T>& list, std::string_view name) {
  for (T* each = list.Head(); each; each = each->next.Get()) {
    if (each->GetNode()->GetName() == name) return each;
  }
  return nullptr;
}

template <class T>
std::string NameOf(const engine::Ref<T>& element) {
  const T* target = element.Get();
  return target ? target->GetNode()->GetName() : std::string();
}

}  // namespace

// ---- pages ----

std::string UIManager::ActivePageName() const { return NameOf(activePage); }
std::string UIManager::PreviousPageName() const { return NameOf(prevPage); }
UIPage* UIManager::GetPage(std::string_view name) const { return FindByName(pages, name); }

void UIManager::GoToPage(std::string_view name) {
  // Recorded before the lookup, so an unknown name counts too: from A, a wrong name leaves
  // previous A and no active page, and going on to B then leaves no previous page.
  prevPage = activePage;
  GoToPage(GetPage(name));
}

void UIManager::GoToPage(UIPage* page) {
  if (UIPage* current = activePage.Get()) {
    // Handlers still see the page active and as ActivePage.
    current->onExit.Invoke(current);
    current->GetNode()->SetActive(false);
    activePage = nullptr;
  }
  // Checked after the exit, so a null or unregistered page still closes the current one.
  if (!page || !pages.Contains(page)) return;
  activePage = page;
  page->GetNode()->SetActive(true);
}

// ---- popups ----

UIPopup* UIManager::GetPopup(std::string_view name) const { return FindByName(popups, name); }

UIPopup* UIManager::FrontPopup() const { return popupsStack.empty() ? nullptr : popupsStack.back().Get(); }

std::string UIManager::FrontPopupName() const {
  const UIPopup* front = FrontPopup();
  return front ? front->GetNode()->GetName() : std::string();
}

bool UIManager::IsPopupInStack(const UIPopup* popup) const {
  return popup &&
         std::any_of(popupsStack.begin(), popupsStack.end(), [&](const auto& entry) { return entry == popup; });
}

void UIManager::ShowPopup(UIPopup* popup) {
  if (popup) popup->GetNode()->SetActive(true);
}

void UIManager::HidePopup(UIPopup* popup) {
  if (popup) popup->GetNode()->SetActive(false);
}

void UIManager::PushPopup(std::string_view name, bool deactivatePrevious) {
  if (UIPopup* popup = GetPopup(name)) PushPopup(popup, deactivatePrevious);
}

void UIManager::PushPopup(UIPopup* popup, bool deactivatePrevious) {
  if (!popup) return;
  // Hiding comes before showing: a popup pushed on top of itself must end up visible.
  if (!popupsStack.empty() && deactivatePrevious) HidePopup(popupsStack.back().Get());
  popupsStack.emplace_back(popup);
  if (popup->pausesGame) PauseGame();
  ShowPopup(popup);
}

bool UIManager::PopPopup() {
  if (popupsStack.empty()) return false;
  UIPopup* top = popupsStack.back().Get();
  // Out of the stack, then out of sight, as a removal does: the popup's hide handlers see the stack without it, and
  // one that opens another popup cannot have that one popped in this one's place.
  popupsStack.pop_back();
  HidePopup(top);
  ++popupsRemoved;
  if (top) {
    if (top->pausesGame) ResumeGame();
    top->onRemoveFromStack.Invoke(top);
  }
  // A handler may have changed the stack: the rest works on it as it is now.
  if (!popupsStack.empty()) ShowPopup(popupsStack.back().Get());
  return true;
}

bool UIManager::RemovePopupFromStack(UIPopup* popup) {
  if (!popup) return false;
  // Searched from the top, so of several entries for one popup the uppermost goes.
  auto found = std::find(popupsStack.rbegin(), popupsStack.rend(), popup);
  if (found == popupsStack.rend()) return false;
  // Taken before the erase, which invalidates the iterator.
  const bool wasTop = found == popupsStack.rbegin();
  // A reverse iterator's base is one element further on: in A, B, C with B found, found.base() is
  // C and next(found).base() is B.
  popupsStack.erase(std::next(found).base());
  ++popupsRemoved;
  HidePopup(popup);
  if (popup->pausesGame) ResumeGame();
  popup->onRemoveFromStack.Invoke(popup);
  if (wasTop && !popupsStack.empty()) ShowPopup(popupsStack.back().Get());
  return true;
}

bool UIManager::BringPopupToFront(UIPopup* popup) {
  if (!popup) return false;
  auto found = std::find(popupsStack.rbegin(), popupsStack.rend(), popup);
  if (found == popupsStack.rend()) return false;
  if (found == popupsStack.rbegin()) return true;
  HidePopup(popupsStack.back().Get());
  popupsStack.erase(std::next(found).base());
  // A, B, C with A brought forward becomes B, C, A. The number of entries is unchanged, so no
  // pause or removal is counted.
  popupsStack.emplace_back(popup);
  ShowPopup(popup);
  return true;
}

void UIManager::EnqueuePopup(std::string_view name) {
  if (UIPopup* popup = GetPopup(name)) EnqueuePopup(popup);
}

void UIManager::EnqueuePopup(UIPopup* popup) {
  if (!popup) return;
  // In an empty stack the bottom is also the top, so the popup must show now; PushPopup does its
  // own pausing.
  if (popupsStack.empty()) {
    PushPopup(popup, true);
    return;
  }
  popupsStack.emplace(popupsStack.begin(), popup);
  // The pause that its leaving the stack will give back.
  if (popup->pausesGame) PauseGame();
}

void UIManager::ClearPopups() {
  // Each pop shows the next popup before that one is popped in turn, and popups opened by handlers
  // meanwhile go too.
  while (PopPopup()) {
  }
}

void UIManager::RemovePopup(UIPopup* popup) {
  // Done while the popup is still registered, so its handlers can still find it by name.
  RemovePopupFromStack(popup);
  popups.Remove(popup);
}
