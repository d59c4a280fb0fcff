/*
 * Gathers the event names in one place as compile-time strings. Message classes return their CS_
 * name from GetEvent, and CSMessage::Send hands it to NetManager along with the message. Both ends
 * must use exactly the same text, so a name changed here alone no longer matches the server's.
 */
#pragma once
// Socket.IO event names of the server link: CS_ are client to server, SC_ server to client.
namespace DADav {

class CoreEvents {
 public:
  static constexpr const char* CS_INIT_SESSION = "cs_init_session";
  static constexpr const char* SC_INIT_SESSION = "sc_init_session";
  static constexpr const char* CS_UPDATE_ACCOUNT = "cs_update_account";
  // The account answer ends in "_rsp", while the init-session answer does not, so an answer's name
  // can't be formed by just swapping the prefix.
  static constexpr const char* SC_UPDATE_ACCOUNT_RSP = "sc_update_account_rsp";
  // Has no CS_ counterpart in this list.
  static constexpr const char* SC_CLIENT_CONFIG = "sc_client_config";
  // The level, purchase and resource logs have no SC_ counterpart here, unlike the ad log.
  static constexpr const char* CS_LEVEL_LOG = "cs_level_log";
  static constexpr const char* CS_INAPP_LOG = "cs_inapp_log";
  static constexpr const char* CS_RESOURCE_LOG = "cs_resource_log";
  static constexpr const char* CS_AD_LOG = "cs_ad_log";
  static constexpr const char* SC_AD_LOG = "sc_ad_log";
  static constexpr const char* CS_SESSION_MODE_LOG = "cs_session_mode_log";
  static constexpr const char* SC_SESSION_MODE_LOG = "sc_session_mode_log";
  static constexpr const char* CS_UPDATE_AD_LOG = "cs_update_ad_log";
  static constexpr const char* SC_UPDATE_AD_LOG = "sc_update_ad_log";
  static constexpr const char* CS_LOAD_GAME_LOG = "cs_load_game_log";
  static constexpr const char* SC_LOAD_GAME_LOG = "sc_load_game_log";
  static constexpr const char* CS_FORCE_UPDATE_VERSION = "cs_force_update_version";
  static constexpr const char* SC_FORCE_UPDATE_VERSION = "sc_force_update_version";
  static constexpr const char* CS_FORCE_CLOSE = "cs_force_close";
  static constexpr const char* SC_FORCE_CLOSE = "sc_force_close";
  // The direction is turned round for topics: the server asks and the client answers with
  // CSSubscribeTopicRsp.
  static constexpr const char* SC_SUBSCRIBE_TOPIC = "sc_subscribe_topic";
  static constexpr const char* CS_SUBSCRIBE_TOPIC_RSP = "cs_subscribe_topic_rsp";
};

}  // namespace DADav
