#include "game/net/SCInitSession.h"

#include "game/net/AccountManager.h"
#include "game/net/NetManager.h"

namespace DADav {

void SCInitSession::OnData() {
  // An answer without a code must not wipe the code this account already holds.
  if (code != -1) AccountManager::Instance().Code(code);
  NetManager::Instance().StartSession();
}

}  // namespace DADav
