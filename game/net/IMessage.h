#pragma once
// What every message of the server link says about itself: the event it travels under.
#include <string>

namespace DADav {

class IMessage {
 public:
  virtual ~IMessage() = default;
  virtual std::string GetEvent() const = 0;
};

}  // namespace DADav
