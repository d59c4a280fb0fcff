/*
 * Keeps sent events in one function-local record. SendEvent appends to it with the current
 * unscaled time, and TakeRecordedEvents hands the list over and leaves it empty. Both reach it
 * through Recorded(), whose first call also hooks the runtime reset.
 */
#include "engine/adsdk/AttributionEvents.h"

#include <cassert>
#include <functional>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Record {
  std::vector<AttributionEvent> events;
  bool warnedFull = false;
};

Record& Recorded() {
  static Record record;
  static bool hooked = false;
  // Subscribing once keeps handlers from piling up. The handler calls Recorded() again, by then
  // with hooked already true, and so just replaces the contents.
  if (!hooked) {
    hooked = true;
    Runtime::Get().onReset.Subscribe(std::function<void()>([] { Recorded() = Record{}; }));
  }
  return record;
}

}  // namespace

Json AttributionEvent::ToJson() const {
  Json map = Json::object();
  for (const auto& [k, v] : values) map[k] = v;
  return Json{{"kind", "attribution"}, {"name", name}, {"values", map}};
}

void AttributionEvents::SendEvent(const std::string& eventName,
                                  const std::map<std::string, std::string>& values) {
  assert(!eventName.empty() && "SendEvent without an event name?");
  if (eventName.empty()) {
    Debug::LogError("[Attribution] Event without a name dropped");
    return;
  }
  Record& r = Recorded();
  if (r.events.size() >= kMaxRecorded) {
    if (!r.warnedFull) {
      Debug::LogWarning("[Attribution] Record full: oldest events are dropped");
      r.warnedFull = true;
    }
    r.events.erase(r.events.begin());
  }
  r.events.push_back(AttributionEvent{eventName, values, Time::unscaledTimeAsDouble});
  Debug::Log("[Attribution] " + eventName);
}

std::vector<AttributionEvent> AttributionEvents::TakeRecordedEvents() {
  Record& r = Recorded();
  std::vector<AttributionEvent> out;
  // The swap moves the events out without copying them; clearing the flag lets the next overflow
  // warn again.
  out.swap(r.events);
  r.warnedFull = false;
  return out;
}

// The reference is to the live record, so a later send or take changes what the caller sees.
const std::vector<AttributionEvent>& AttributionEvents::RecordedEvents() {
  return Recorded().events;
}

}  // namespace engine
