#pragma once
// A small set of GameObject tags, kept as a bit mask so that filtering neighbours by tag costs one
// AND per neighbour. Tags are interned for the run; the first 64 distinct tags get a bit each.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class SteeringTagSet {
 public:
  SteeringTagSet() = default;
  SteeringTagSet(std::initializer_list<std::string> tags);

  void Set(const std::vector<std::string>& tags);
  void Add(const std::string& tag);
  void Clear();

  bool empty() const { return tags_.empty(); }
  const std::vector<std::string>& tags() const { return tags_; }
  bool Contains(const std::string& tag) const;
  bool ContainsBit(uint64_t bit) const { return (mask_ & bit) != 0; }

  // The tag's bit for the run. 0 for a tag past the 64th distinct one (logged once): such a tag
  // never matches a filter.
  static uint64_t BitOf(const std::string& tag);

 private:
  std::vector<std::string> tags_;
  uint64_t mask_ = 0;
};

}  // namespace engine
