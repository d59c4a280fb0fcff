#pragma once
// Texts that count from one number to another: a value tween from initialValue to finalValue
// over `duration` seconds writes every step into the text through a converter. Each call
// returns the tween for further settings; the tween ends with the text.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class RichText;
class Text;
class Tween;
}  // namespace engine

class TweenTextExtension {
 public:
  TweenTextExtension() = delete;

  // Plain texts.
  static engine::Tween& DOTextInt(engine::Text* text, int32_t initialValue, int32_t finalValue,
                                  float duration, std::function<std::string(int32_t)> convertor);
  static engine::Tween& DOTextInt(engine::Text* text, int32_t initialValue, int32_t finalValue,
                                  float duration);
  static engine::Tween& DOTextFloat(engine::Text* text, float initialValue, float finalValue,
                                    float duration, std::function<std::string(float)> convertor);
  static engine::Tween& DOTextFloat(engine::Text* text, float initialValue, float finalValue,
                                    float duration);
  static engine::Tween& DOTextLong(engine::Text* text, int64_t initialValue, int64_t finalValue,
                                   float duration, std::function<std::string(int64_t)> convertor);
  static engine::Tween& DOTextLong(engine::Text* text, int64_t initialValue, int64_t finalValue,
                                   float duration);
  static engine::Tween& DOTextDouble(engine::Text* text, double initialValue, double finalValue,
                                     float duration, std::function<std::string(double)> convertor);
  static engine::Tween& DOTextDouble(engine::Text* text, double initialValue, double finalValue,
                                     float duration);

  // Rich texts with a unit: the integer and float forms append `extension` when it is not
  // empty; the float form writes one decimal place. Every other form takes a rich text as the
  // plain text it is.
  static engine::Tween& DOTextInt(engine::RichText* text, int32_t initialValue, int32_t finalValue,
                                  float duration, const std::string& extension);
  static engine::Tween& DOTextFloat(engine::RichText* text, float initialValue, float finalValue,
                                    float duration, const std::string& extension);

  // The built-in formats.
  [[nodiscard]] static std::string Decimal(int64_t value);
  [[nodiscard]] static std::string StandardFloat(
      double value);  // shortest text that reads back the same
  [[nodiscard]] static std::string OneDecimal(double value);
};
