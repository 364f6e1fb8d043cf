#include "game/ui/nine_slice/ui_nine_slice.h"

#include "game/ui/manager/ui_manager.h"

void UINineSlice::OnEnable() {
  if (UIManager* manager = UIManager::Instance()) manager->AddNineSlice(this);
}

void UINineSlice::OnDisable() {
  if (UIManager* manager = UIManager::Instance()) manager->RemoveNineSlice(this);
}

TORVANE_REGISTER(UINineSlice);
