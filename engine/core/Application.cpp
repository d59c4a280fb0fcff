/*
 * Forwards quit requests and the quit query to the Runtime singleton, which holds that state.
 */
#include "engine/core/Application.h"

#include "engine/core/Runtime.h"

namespace engine {

void Application::Quit() { Runtime::Get().RequestQuit(); }
bool Application::isQuitting() { return Runtime::Get().QuitRequested(); }

}  // namespace engine
