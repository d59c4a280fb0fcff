/*
 * Gives each distinct tag a number by its place in one process-wide list, and lets a set hold both
 * its tags and the OR of their bits.
 */
#include "engine/steering/SteeringTagSet.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

namespace {
std::vector<std::string>& InternedTags() {
  static std::vector<std::string> tags;
  return tags;
}
}  // namespace

SteeringTagSet::SteeringTagSet(std::initializer_list<std::string> tags) {
  for (const auto& t : tags) Add(t);
}

void SteeringTagSet::Set(const std::vector<std::string>& tags) {
  Clear();
  for (const auto& t : tags) Add(t);
}

void SteeringTagSet::Add(const std::string& tag) {
  if (Contains(tag)) return;
  tags_.push_back(tag);
  mask_ |= BitOf(tag);
}

void SteeringTagSet::Clear() {
  tags_.clear();
  mask_ = 0;
}

bool SteeringTagSet::Contains(const std::string& tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

// The list only grows, so a tag keeps its bit: the third distinct tag gets 1 << 2 = 4. Asking for
// an unknown tag registers it, so agents' tags use up bits as well as filters' tags.
uint64_t SteeringTagSet::BitOf(const std::string& tag) {
  auto& tags = InternedTags();
  for (size_t i = 0; i < tags.size(); ++i)
    if (tags[i] == tag) return i < 64 ? (uint64_t{1} << i) : 0;
  tags.push_back(tag);
  const size_t i = tags.size() - 1;
  if (i == 64)
    Debug::LogError("Steering tag filters: more than 64 distinct tags; \"" + tag +
                    "\" and later tags never match a filter");
  return i < 64 ? (uint64_t{1} << i) : 0;
}

}  // namespace engine
