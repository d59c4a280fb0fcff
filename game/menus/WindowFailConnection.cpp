#include "game/menus/WindowFailConnection.h"

#include "engine/core/GameObject.h"

void WindowFailConnection::DisableThisObject() { gameObject()->SetActive(false); }

void WindowFailConnection::OnEnable() { StartRoutine(CloseLaterIE()); }

engine::Routine WindowFailConnection::CloseLaterIE() {
  co_await engine::WaitRealSeconds{SHOW_SECONDS};
  DisableThisObject();
}
