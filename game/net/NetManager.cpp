#include "game/net/NetManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/device/Device.h"
#include "game/net/AccountManager.h"
#include "game/net/CSInitSession.h"
#include "game/net/MessageCatalogue.h"
#include "game/net/NetReset.h"

namespace DADav {

namespace {

constexpr char kMagic[4] = {'H', 'I', 'M', 'Q'};
constexpr uint8_t kFormatVersion = 1;

std::unique_ptr<NetManager>& Slot() {
  static std::unique_ptr<NetManager> instance;
  return instance;
}

std::deque<NetManager::SentEvent>& SentLog() {
  static std::deque<NetManager::SentEvent> sent;
  return sent;
}

std::string Colour(const std::string& text) {
  return std::string("<color=") + NetManager::kLogColour + ">" + text + "</color>";
}

// "2024-05-01 10:00:00.250" on the device's local clock.
std::string LocalTimeText() {
  const int64_t local = CSMessage::NowLocalMillis();
  std::time_t seconds = static_cast<std::time_t>(local / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &parts);
  char millis[8];
  std::snprintf(millis, sizeof(millis), ".%03d", static_cast<int>(local % 1000));
  return std::string(text) + millis;
}

std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Moves an unreadable queue file out of the way, so that the next write does not destroy it.
void SetAside(const std::filesystem::path& path) {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%dT%H%M%SZ", &parts);
  std::filesystem::path aside = path;
  aside += std::string(".damaged-") + stamp;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
    aside = path;
    aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
  }
  std::filesystem::rename(path, aside, ec);
  if (ec)
    engine::Debug::LogError("The unreadable " + path.string() +
                            " could not be set aside: " + ec.message());
  else
    engine::Debug::LogWarning("The unreadable queue file was kept as " + aside.string());
}

}  // namespace

NetManager& NetManager::Instance() {
  NetReset::Hook();
  if (!Slot()) Slot() = std::make_unique<NetManager>();
  return *Slot();
}

bool NetManager::HasInstance() { return Slot() != nullptr; }

void NetManager::Destroy() {
  if (!Slot()) return;
  if (Slot()->manager) Slot()->manager->Close();
  Slot().reset();
}

NetManager::NetManager() = default;

NetManager::~NetManager() {
  if (manager) manager->Close();
}

engine::SocketIOClient::Query NetManager::BuildQuery() {
  return {
      {"version", engine::Device::Version()},
      {"platform", "android"},
      {"timezone", std::to_string(engine::Device::TimeZoneOffsetHours())},
      {"language", engine::Device::SystemLanguage()},
      {"code", std::to_string(AccountManager::Instance().Code())},
  };
}

void NetManager::Start(const std::string& startUri) {
  if (manager) {
    manager->Close();
    manager.reset();
  }
  uri = startUri;
  // A new connection needs a new session, whatever the old link left behind.
  _isSessionStarted = false;
  OnStartListening = [this](engine::SocketIOClient& socket) { RegisterConnectionHandlers(socket); };

  const engine::SocketIOClient::Query query = BuildQuery();
  manager = std::make_unique<engine::SocketIOClient>(clientOptions);
  OnStartListening(*manager);
  RegisterServerMessages(*manager);
  if (!manager->Connect(uri, "", query))
    engine::Debug::LogError(Colour("TarvoSDK: cannot connect to the malformed URL " + uri));

  if (!AccountManager::Instance().DeviceId()) RequestDeviceId();
}

void NetManager::RequestDeviceId() {
  std::weak_ptr<bool> alive = alive_;
  const bool supported = engine::Device::RequestAdvertisingIdentifierAsync(
      [this, alive](const std::string& id, bool, const std::string& error) {
        if (alive.expired()) return;
        if (!error.empty()) engine::Debug::LogWarning(Colour("Advertising id: " + error));
        AccountManager::Instance().DeviceId(id.empty() ? "UnSupported" : id);
        if (manager && manager->IsConnected()) SendInitSession();
      });
  if (!supported) {
    AccountManager::Instance().DeviceId("UnSupported");
    if (manager && manager->IsConnected()) SendInitSession();
  }
}

void NetManager::SendInitSession() { CSInitSession().Send(false); }

void NetManager::RegisterConnectionHandlers(engine::SocketIOClient& socket) {
  socket.OnConnect([this] { OnServerConnect(); });
  socket.OnDisconnect([this](const std::string& reason) { OnServerDisconnect(reason); });
  socket.OnConnectError([this](const std::string& message) { OnError(message); });
  socket.OnReconnect([this](int32_t) { OnReconnect(); });
  socket.OnReconnecting([this](int32_t) { OnReconnecting(); });
  socket.OnReconnectAttempt([this](int32_t) { OnReconnectAttempt(); });
  socket.OnReconnectFailed([this] { OnReconnectFailed(); });
}

void NetManager::RegisterServerMessages(engine::SocketIOClient& socket) {
  for (const MessageCatalogue::ServerFactory& factory : MessageCatalogue::ServerMessages()) {
    const std::string event = factory()->GetEvent();
    socket.On(event, [factory, event](const engine::Json& args) {
      if (!args.is_array() || args.empty() || !args[0].is_object()) {
        engine::Debug::LogWarning(
            Colour("TarvoSDK: " + event + " without a data object: " + args.dump()));
        return;
      }
      std::unique_ptr<SCMessage> message = factory();
      try {
        message->FromJson(args[0]);
      } catch (const std::exception& e) {
        engine::Debug::LogWarning(
            Colour("TarvoSDK: " + event + " cannot be decoded: " + std::string(e.what())));
        return;
      }
      engine::Debug::Log(Colour(message->ToString()));
      message->OnData();  // may end this manager (a restart): nothing here runs after it
    });
  }
}

void NetManager::OnServerConnect() {
  engine::Debug::Log(Colour(std::string("Connected, socket open: ") +
                            (manager && manager->IsConnected() ? "true" : "false")));
  if (!manager) return;
  manager->SetQueryParameter("session", manager->Id());
  if (AccountManager::Instance().DeviceId()) SendInitSession();
}

void NetManager::OnServerDisconnect(const std::string& reason) {
  // A lost link ends the session at once, not only when the client starts reconnecting.
  _isSessionStarted = false;
  engine::Debug::Log(Colour("OnDisconnect: " + reason));
}

void NetManager::OnError(const std::string& message) {
  engine::Debug::Log(Colour("OnError: " + message));
}

void NetManager::OnReconnect() { engine::Debug::Log(Colour("Reconnected")); }

void NetManager::OnReconnecting() {
  _isSessionStarted = false;
  engine::Debug::Log(Colour("Reconnecting"));
}

void NetManager::OnReconnectAttempt() { engine::Debug::Log(Colour("ReconnectAttempt")); }

void NetManager::OnReconnectFailed() { engine::Debug::Log(Colour("ReconnectFailed")); }

bool NetManager::IsOnline() const { return _isSessionStarted && manager && manager->IsConnected(); }

void NetManager::Send(const std::string& eventConst, const CSMessage& message, bool isImportant) {
  engine::Debug::LogWarning(Colour(LocalTimeText()));
  engine::Debug::LogWarning(Colour(message.TypeName()));
  engine::Debug::LogWarning(
      Colour(message.ToLogJson().dump(-1, ' ', false, engine::Json::error_handler_t::replace)));

  bool important = isImportant;
  if (important && !MessageCatalogue::IsStorable(message)) {
    engine::Debug::LogError(Colour("TarvoSDK: " + message.TypeName() +
                                   " cannot wait in the important-message queue; sent as an "
                                   "ordinary message"));
    important = false;
  }
  const bool isInit = message.TypeName() == CSInitSession::kTypeName;
  if (!IsOnline() && !isInit && !important) {
    engine::Debug::Log(Colour("TarvoSDK: Not online"));
    return;
  }
  if (!IsOnline() && important) {
    LoadQueueOnce();
    queueImportantMessage.push_back(message.Clone());
    WriteToFile();
    return;
  }
  Emit(eventConst, message);
}

void NetManager::Emit(const std::string& eventConst, const CSMessage& message) {
  if (!manager) return;
  try {
    if (manager->Emit(eventConst, message.ToJson())) RecordSent(eventConst, message);
  } catch (const std::exception& e) {
    engine::Debug::LogError(Colour(std::string("Send --- Exception: ") + e.what()));
  }
}

void NetManager::RecordSent(const std::string& eventConst, const CSMessage& message) {
  auto& sent = SentLog();
  sent.push_back(SentEvent{eventConst, message.ToLogJson()});
  while (sent.size() > kSentEventsKept) sent.pop_front();
}

std::vector<NetManager::SentEvent> NetManager::TakeSentEvents() {
  auto& sent = SentLog();
  std::vector<SentEvent> out(std::make_move_iterator(sent.begin()),
                             std::make_move_iterator(sent.end()));
  sent.clear();
  return out;
}

void NetManager::StartSession() {
  _isSessionStarted = true;
  PushQueue();
}

void NetManager::PushQueue() {
  LoadQueueOnce();
  while (!queueImportantMessage.empty()) {
    std::unique_ptr<CSMessage> message = std::move(queueImportantMessage.front());
    queueImportantMessage.pop_front();
    message->Send(false);  // one try: a message that still cannot go is dropped
  }
  WriteToFile();
}

void NetManager::Restart() {
  if (manager) manager->Close();
  Start(uri);
}

void NetManager::LoadQueueOnce() {
  if (queueLoaded_) return;
  queueLoaded_ = true;
  // The file's messages are older than anything queued in memory before the first load.
  std::deque<std::unique_ptr<CSMessage>> newer = std::move(queueImportantMessage);
  queueImportantMessage.clear();
  ReadFile();
  for (auto& message : newer) queueImportantMessage.push_back(std::move(message));
}

std::filesystem::path NetManager::QueueFilePath() {
  if (engine::Application::persistentDataPath.empty()) return {};
  return std::filesystem::path(engine::Application::persistentDataPath) / kQueueFileName;
}

void NetManager::WriteToFile() {
  const std::filesystem::path path = QueueFilePath();
  try {
    if (path.empty())
      throw std::runtime_error("no data folder is set; the important messages stay in memory");
    BytesToFile(ObjectToBytes(queueImportantMessage), path);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Exception caught in process: ") + e.what());
  }
}

void NetManager::ReadFile() {
  const std::filesystem::path path = QueueFilePath();
  if (path.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size == 0) return;
  try {
    queueImportantMessage = BytesToObject(FileToBytes(path));
  } catch (const std::exception& e) {
    engine::Debug::LogError("Error read file");
    engine::Debug::LogWarning(path.string() + ": " + e.what());
    SetAside(path);
  }
}

std::vector<uint8_t> NetManager::ObjectToBytes(
    const std::deque<std::unique_ptr<CSMessage>>& queue) {
  if (queue.empty()) return {};
  engine::Json items = engine::Json::array();
  for (const auto& message : queue)
    items.push_back({{"type", message->TypeName()}, {"data", message->ToJson()}});
  std::vector<uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
  bytes.push_back(kFormatVersion);
  engine::Json::to_msgpack(items, bytes);  // appends
  return bytes;
}

std::deque<std::unique_ptr<CSMessage>> NetManager::BytesToObject(
    const std::vector<uint8_t>& bytes) {
  std::deque<std::unique_ptr<CSMessage>> queue;
  if (bytes.empty()) return queue;
  if (bytes.size() < sizeof(kMagic) + 1 ||
      !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
    throw std::runtime_error("not an important-message file");
  const uint8_t version = bytes[sizeof(kMagic)];
  if (version != kFormatVersion)
    throw std::runtime_error("unknown format version " + std::to_string(version) +
                             " (this build reads version " + std::to_string(kFormatVersion) + ")");
  engine::Json items;
  try {
    items = engine::Json::from_msgpack(bytes.begin() + sizeof(kMagic) + 1, bytes.end());
  } catch (const engine::Json::exception& e) {
    throw std::runtime_error(std::string("damaged content: ") + e.what());
  }
  if (!items.is_array()) throw std::runtime_error("damaged content: not a list of messages");
  for (const engine::Json& item : items) {
    if (!item.is_object() || !item.contains("type") || !item["type"].is_string() ||
        !item.contains("data") || !item["data"].is_object())
      throw std::runtime_error("damaged content: an entry without type and data");
    const std::string type = item["type"].get<std::string>();
    std::unique_ptr<CSMessage> message = MessageCatalogue::MakeStorable(type, item["data"]);
    if (!message) throw std::runtime_error("a message of the unknown type " + type);
    queue.push_back(std::move(message));
  }
  return queue;
}

std::vector<uint8_t> NetManager::FileToBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(ErrnoText("cannot open", path));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error(ErrnoText("cannot read", path));
  return bytes;
}

void NetManager::BytesToFile(const std::vector<uint8_t>& bytes, const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);

  std::filesystem::path temp = path;
  temp += ".tmp";
  // Only this user may read the queue: in-app logs carry purchase tokens.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error(ErrnoText("cannot create", temp));
  auto fail = [&](const std::string& what) {
    const std::string text = ErrnoText(what, temp);
    ::close(fd);
    ::unlink(temp.c_str());
    throw std::runtime_error(text);
  };
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("cannot write");
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) fail("cannot sync");
  if (::close(fd) != 0) {
    const std::string text = ErrnoText("cannot close", temp);
    ::unlink(temp.c_str());
    throw std::runtime_error(text);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string text = ErrnoText("cannot replace", path);
    ::unlink(temp.c_str());
    throw std::runtime_error(text);
  }
  // The rename itself must survive a power loss too.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace DADav
