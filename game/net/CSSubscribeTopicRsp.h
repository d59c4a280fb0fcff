/*
 * Tells the server how a topic request ended, naming the topic and the direction of the request.
 */
#pragma once
// The answer to a push-topic subscription.
#include <cstdint>
#include <string>

#include "game/net/CSMessage.h"
#include "game/net/CoreEvents.h"

namespace DADav {

class CSSubscribeTopicRsp : public CSMessageOf<CSSubscribeTopicRsp> {
 public:
  static constexpr const char* kTypeName = "CSSubscribeTopicRsp";
  std::string topicName;
  // True for subscribing, false for unsubscribing; whether it worked is told apart in success.
  bool subscribe = false;
  // Starts as false, so an answer counts as failed until the sender sets it.
  bool success = false;
  std::string GetEvent() const override { return CoreEvents::CS_SUBSCRIBE_TOPIC_RSP; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    CSMessage::Fields(self, visit);
    visit("topicName", self.topicName);
    visit("subscribe", self.subscribe);
    visit("success", self.success);
  }
};

}  // namespace DADav
