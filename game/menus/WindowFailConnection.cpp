#include "game/menus/WindowFailConnection.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

bool WindowFailConnection::Show(engine::GameObject* window, const char* message) {
  if (!window || window->activeInHierarchy()) return false;
  if (auto* w = window->GetComponent<WindowFailConnection>(); w && w->txtMessage)
    w->txtMessage->text = message;
  window->SetActive(true);
  return true;
}

void WindowFailConnection::DisableThisObject() { gameObject()->SetActive(false); }

void WindowFailConnection::OnEnable() { StartRoutine(CloseLaterIE()); }

engine::Routine WindowFailConnection::CloseLaterIE() {
  co_await engine::WaitRealSeconds{SHOW_SECONDS};
  DisableThisObject();
}
