/*
 * Masks the token in the encoded copy only, so the message keeps the real one.
 */
#include "game/net/CSInAppLog.h"

namespace DADav {

engine::Json CSInAppLog::ToLogJson() const {
  engine::Json json = ToJson();
  if (!purchaseToken.empty()) json["purchaseToken"] = kMaskedToken;
  return json;
}

}  // namespace DADav
