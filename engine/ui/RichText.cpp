/*
 * Turns tagged label text into runs in one left-to-right pass and caches the result. Plain
 * characters and refused tags gather in a pending buffer, which becomes a run when an accepted tag
 * arrives or the input ends. The functions that rebuild a string go through runs(), which parses
 * again once the text differs from its cached copy.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace engine {
namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which UTF-8 bytes become where char is signed, hence
  // the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Unquote(const std::string& v) {
  // The size check keeps a lone quote character from counting as both the opening and the closing
  // one.
  if (v.size() >= 2 &&
      ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    return v.substr(1, v.size() - 2);
  return v;
}

std::optional<Color> ParseColor(const std::string& raw) {
  std::string v = Unquote(raw);
  if (!v.empty() && v[0] == '#') return Color::FromHex(v);
  struct Named {
    const char* name;
    Color color;
  };
  static const Named kNamed[] = {
      {"black", Color::FromRGB(0, 0, 0)},       {"blue", Color::FromRGB(0, 0, 255)},
      {"green", Color::FromRGB(0, 255, 0)},     {"orange", Color::FromRGB(255, 128, 0)},
      {"purple", Color::FromRGB(160, 32, 240)}, {"red", Color::FromRGB(255, 0, 0)},
      {"white", Color::FromRGB(255, 255, 255)}, {"yellow", Color::FromRGB(255, 255, 0)},
  };
  std::string l = Lower(v);
  for (const Named& n : kNamed)
    if (l == n.name) return n.color;
  return std::nullopt;
}

// A whole number of at most 6 digits, optionally quoted.
std::optional<int> ParseIndex(const std::string& raw) {
  std::string v = Unquote(raw);
  // Six digits keep n at 999999 or below, so the sum cannot overflow an int.
  if (v.empty() || v.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

class Parser {
 public:
  std::vector<RichTextRun> Run(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] != '<') {
        pending_ += s[i++];
        continue;
      }
      size_t close = s.find('>', i + 1);
      size_t nextOpen = s.find('<', i + 1);
      // In "a < b <sprite=2>" the second '<' comes before the '>', so the first is kept as text
      // and the second gets its own turn as a tag.
      if (close == std::string::npos || (nextOpen != std::string::npos && nextOpen < close)) {
        pending_ += s[i++];  // a lone '<', kept as text
        continue;
      }
      std::string body = s.substr(i + 1, close - i - 1);
      // Tag returns false before changing any state, so a refused tag joins the surrounding text
      // without splitting its run.
      if (!Tag(body)) pending_ += s.substr(i, close - i + 1);
      i = close + 1;
    }
    Flush();
    return std::move(runs_);
  }

 private:
  // Applies a known, well-formed tag; false keeps it as text.
  bool Tag(const std::string& body) {
    // Only the match uses the lowered copy; it has the same length as body, so the offsets below
    // cut the value from the original.
    std::string l = Lower(body);
    if (l.rfind("color=", 0) == 0) {
      auto c = ParseColor(body.substr(6));
      if (!c) return false;
      // Text gathered so far must take the colour in force before this tag, so it is flushed
      // before the push.
      Flush();
      colors_.push_back(*c);
      return true;
    }
    if (l == "/color") {
      if (colors_.empty()) return false;
      Flush();
      colors_.pop_back();
      return true;
    }
    std::optional<int> sprite;
    if (l.rfind("sprite=", 0) == 0)
      sprite = ParseIndex(body.substr(7));
    else if (l.rfind("sprite index=", 0) == 0)
      sprite = ParseIndex(body.substr(13));
    else
      return false;
    if (!sprite) return false;
    Flush();
    RichTextRun r;
    r.kind = RichTextRun::Kind::Sprite;
    r.sprite = *sprite;
    runs_.push_back(r);
    return true;
  }

  // Ends the pending text as a run in the innermost open colour. Neighbouring text of equal colour
  // is merged: "a<color=red></color>b" gives the single run "ab".
  void Flush() {
    if (pending_.empty()) return;
    std::optional<Color> color;
    if (!colors_.empty()) color = colors_.back();
    if (!runs_.empty() && runs_.back().kind == RichTextRun::Kind::Text &&
        runs_.back().color == color) {
      runs_.back().text += pending_;
    } else {
      RichTextRun r;
      r.text = pending_;
      r.color = color;
      runs_.push_back(std::move(r));
    }
    pending_.clear();
  }

  std::vector<RichTextRun> runs_;
  std::vector<Color> colors_;
  std::string pending_;
};

}  // namespace

std::vector<RichTextRun> RichText::Parse(const std::string& source) { return Parser().Run(source); }

const std::vector<RichTextRun>& RichText::runs() const {
  // The returned reference points into the cache, so a call after a text change replaces what
  // earlier callers hold.
  if (!parsed_ || parsedSource_ != text) {
    runs_ = Parse(text);
    parsedSource_ = text;
    parsed_ = true;
  }
  return runs_;
}

std::string RichText::plainText() const {
  std::string out;
  for (const RichTextRun& r : runs())
    if (r.kind == RichTextRun::Kind::Text) out += r.text;
  return out;
}

std::string RichText::DisplayText() const {
  std::string out;
  for (const RichTextRun& r : runs()) {
    if (r.kind == RichTextRun::Kind::Text)
      out += r.text;
    else
      out += "<sprite=" + std::to_string(r.sprite) + ">";
  }
  return out;
}

}  // namespace engine
