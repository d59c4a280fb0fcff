/*
 * Splits scenario text into commands in one pass over the characters of each line, with a quote
 * flag that decides whether a blank or '#' is content or syntax. An unclosed quote discards the
 * commands already read, so the caller gets either the whole script or an error.
 */
#include "app/driver/ScenarioScript.h"

#include <sstream>

namespace horde::driver {

ScenarioParseResult ParseScenario(const std::string& text) {
  ScenarioParseResult result;
  // Editors may save a UTF-8 byte-order mark; it is not part of the first command.
  const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
  std::istringstream in(bom ? text.substr(3) : text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::vector<std::string> words;
    std::string word;
    // hasWord is kept apart from the word's length so that "" still yields an empty argument.
    bool inQuotes = false, hasWord = false;
    for (size_t i = 0; i < raw.size(); ++i) {
      char c = raw[i];
      if (inQuotes) {
        if (c == '"') {
          inQuotes = false;
        } else {
          word += c;
        }
        continue;
      }
      if (c == '#') break;
      // A quote may open in mid-word: a"b c"d becomes the single word ab cd.
      if (c == '"') {
        inQuotes = true;
        hasWord = true;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        if (hasWord) words.push_back(word);
        word.clear();
        hasWord = false;
      } else {
        word += c;
        hasWord = true;
      }
    }
    if (inQuotes) {
      result.error = "line " + std::to_string(lineNo) + ": unclosed quote";
      result.commands.clear();
      return result;
    }
    if (hasWord) words.push_back(word);
    // Blank and comment lines give no command but have been counted, so line numbers match the
    // script.
    if (words.empty()) continue;
    ScenarioCommand cmd;
    cmd.line = lineNo;
    cmd.name = words[0];
    cmd.args.assign(words.begin() + 1, words.end());
    result.commands.push_back(std::move(cmd));
  }
  return result;
}

}  // namespace horde::driver
