/*
 * Quits the application whenever this message is handled, without any condition.
 */
#include "game/net/SCForceClose.h"

#include "engine/core/Application.h"

void SCForceClose::OnData() { engine::Application::Quit(); }
