#pragma once
// The stand-in attribution service: in-app events with a name and string values. Nothing is
// sent anywhere; events are recorded so the scenario driver's dump can list them. Main thread
// only. A runtime reset drops what was recorded.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

struct AttributionEvent {
  std::string name;
  std::map<std::string, std::string> values;
  double realTime = 0.0;  // Time::unscaledTimeAsDouble when it was sent

  // {"kind":"attribution","name":...,"values":{...}}, the dump's shape.
  Json ToJson() const;
};

class AttributionEvents {
 public:
  // Recorded events beyond this count push out the oldest (a long desktop session nobody
  // dumps); a warning says so once.
  static constexpr size_t kMaxRecorded = 1000;

  static void SendEvent(const std::string& eventName,
                        const std::map<std::string, std::string>& values);
  // Everything recorded since the last take, oldest first; clears the record.
  static std::vector<AttributionEvent> TakeRecordedEvents();
  // Looks without clearing.
  static const std::vector<AttributionEvent>& RecordedEvents();
};

}  // namespace engine
