/*
 * Ties the static state of the server link to the engine's reset signal: Hook subscribes ResetAll,
 * which clears each part in turn.
 */
#include "game/net/NetReset.h"

#include <functional>

#include "engine/core/Runtime.h"
#include "game/net/AccountManager.h"
#include "game/net/LogConfig.h"
#include "game/net/LogManager.h"
#include "game/net/NetManager.h"
#include "game/net/RemoteConfigManager.h"

namespace DADav {

void NetReset::Hook() {
  static bool hooked = false;
  // The flag is never cleared here, so repeated calls cannot add a second subscription.
  if (hooked) return;
  hooked = true;
  engine::Runtime::Get().onReset.Subscribe(std::function<void()>([] { ResetAll(); }));
}

void NetReset::ResetAll() {
  NetManager::Destroy();
  NetManager::TakeSentEvents();
  AccountManager::Destroy();
  RemoteConfigManager::Reset();
  LogConfig::Reset();
  LogManager::Reset();
}

}  // namespace DADav
