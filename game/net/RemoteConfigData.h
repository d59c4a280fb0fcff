#pragma once
// The remote configuration record; stored as the JSON object {"coinUpdateLevelBase": n}.
namespace DADav {

class RemoteConfigData {
 public:
  float coinUpdateLevelBase = 0;

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    visit("coinUpdateLevelBase", self.coinUpdateLevelBase);
  }
};

}  // namespace DADav
