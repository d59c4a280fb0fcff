/*
 * Answers each query afresh from system calls, text files under /etc, /proc and /sys, environment
 * variables or Screen. File contents pass through ReadFile, which turns a failed open into an
 * empty string, so the parsers treat a missing file like one without the wanted entry and fall
 * back. The two static parsers take plain text and so can be exercised without the machine's real
 * files.
 */
#include "engine/device/LinuxDeviceBackend.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "engine/camera/Screen.h"

namespace engine {
namespace {

std::string ReadFile(const char* path) {
  std::ifstream in(path);
  if (!in) return {};
  // Reads until end of file rather than by size, since files under /proc report a size of 0.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The casts matter: isspace is undefined for negative char values, which UTF-8 bytes can be. Text
// made only of whitespace becomes empty.
std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

// The language names are the English names a phone platform reports.
const std::pair<const char*, const char*> kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},    {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"zh", "Chinese"},   {"cs", "Czech"},
    {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},   {"et", "Estonian"},
    {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},    {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"hu", "Hungarian"}, {"is", "Icelandic"},
    {"id", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},  {"ko", "Korean"},
    {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"}, {"no", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},  {"ru", "Russian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
};

}  // namespace

bool LinuxDeviceBackend::RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) {
  (void)callback;
  return false;
}

std::string LinuxDeviceBackend::DeviceName() const {
  char host[256] = {};
  // gethostname may leave a truncated name unterminated; the zeroed buffer and the byte held back
  // guarantee an end.
  if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return "Unknown";
  return host;
}

std::string LinuxDeviceBackend::OperatingSystem() const {
  std::string pretty;
  std::istringstream release(ReadFile("/etc/os-release"));
  for (std::string line; std::getline(release, line);) {
    // rfind with position 0 tests only the start of the line. The 12 below is the length of
    // "PRETTY_NAME=".
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    pretty = line.substr(12);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"')
      pretty = pretty.substr(1, pretty.size() - 2);
  }
  utsname u{};
  std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
  return pretty.empty() ? kernel : pretty + " (" + kernel + ")";
}

std::string LinuxDeviceBackend::DeviceModel() const {
  // The kernel ends this text with a newline, hence the Trim. Machines without DMI data lack the
  // file and get the architecture instead, such as "x86_64 PC".
  std::string product = Trim(ReadFile("/sys/devices/virtual/dmi/id/product_name"));
  if (!product.empty()) return product;
  utsname u{};
  return uname(&u) == 0 ? std::string(u.machine) + " PC" : "Unknown";
}

int LinuxDeviceBackend::ParseMemTotalMB(const std::string& meminfo) {
  std::istringstream in(meminfo);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("MemTotal:", 0) != 0) continue;
    // Skips the 9 characters of "MemTotal:"; atoll then passes over the padding and stops at "
    // kB". 16384000 kB gives 16000 MB.
    long long kb = std::atoll(line.c_str() + 9);
    return kb > 0 ? static_cast<int>(kb / 1024) : 0;
  }
  return 0;
}

int LinuxDeviceBackend::SystemMemorySize() const {
  return ParseMemTotalMB(ReadFile("/proc/meminfo"));
}

int LinuxDeviceBackend::UtcOffsetMinutes() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  // tm_gmtoff is in seconds east of UTC and includes daylight saving: 19800 gives 330, -12600
  // gives -210.
  return static_cast<int>(local.tm_gmtoff / 60);
}

std::string LinuxDeviceBackend::LanguageFromLocale(const std::string& locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0)
    return "English";
  std::string code;
  // Takes the leading letters in lower case, so "pt_BR.UTF-8" yields "pt". The whole code must
  // match an entry: "fil" is not taken for "fi".
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const auto& [iso, name] : kLanguages)
    if (code == iso) return name;
  return "Unknown";
}

std::string LinuxDeviceBackend::SystemLanguage() const {
  // The first variable that is set and not empty decides, even if its language is unknown.
  // LC_ALL=C gives "English" although LANG is de_DE.UTF-8.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return LanguageFromLocale(v);
  return "English";
}

int LinuxDeviceBackend::ScreenWidth() const { return Screen::width; }
int LinuxDeviceBackend::ScreenHeight() const { return Screen::height; }

}  // namespace engine
