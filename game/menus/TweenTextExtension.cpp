/*
 * Writes a running number into a text by means of a value tween. The public forms choose a
 * converter and lead to Count, which builds the tween, binds it to the text and returns it. The
 * rich-text forms first add their unit to the format, then go through the plain-text overloads. An
 * empty converter is accepted and produces an empty string.
 */
#include "game/menus/TweenTextExtension.h"

#include <charconv>
#include <cstdio>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {

// The getter always answers the initial value, so a restarted tween counts from it again.
template <class T>
engine::Tween& Count(engine::Text* text, T initialValue, T finalValue, float duration,
                     std::function<std::string(T)> convertor) {
  // The setter holds this Ref and tests it at every step, so a step that finds no text writes
  // nothing. The converter is copied into the setter rather than moved, because the zero-duration
  // branch below still calls it.
  engine::Ref<engine::Text> ref(text);
  engine::Tween& tween = engine::Tween::To<T>([initialValue] { return initialValue; },
                                              [ref, convertor](T value) {
                                                if (engine::Text* t = ref.get())
                                                  t->text =
                                                      convertor ? convertor(value) : std::string();
                                              },
                                              finalValue, duration);
  tween.SetTarget(text);
  // No time to count: the final figure shows at once, not a frame later.
  if (duration <= 0.0f && text) text->text = convertor ? convertor(finalValue) : std::string();
  return tween;
}

// An empty extension returns the base converter unwrapped. Otherwise the unit follows the number
// at every step: 12.34 through OneDecimal with a percent sign gives 12.3%. The base must hold a
// function, because the wrapper calls it without a test.
template <class T>
std::function<std::string(T)> WithExtension(std::function<std::string(T)> base,
                                            const std::string& extension) {
  if (extension.empty()) return base;
  return [base, extension](T v) { return base(v) + extension; };
}

}  // namespace

std::string TweenTextExtension::Decimal(int64_t value) { return std::to_string(value); }

// Without a precision, to_chars pads no zeros: 2.5 gives 2.5, where the std::to_string fallback
// would give 2.500000. The end pointer sets the string's length, as to_chars writes no terminator.
std::string TweenTextExtension::StandardFloat(double value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

// Rounds to one place, so 2.46 gives 2.5 and 3 gives 3.0. The size passed to snprintf limits the
// result to 63 characters plus the terminator, which cuts extremely large values short.
std::string TweenTextExtension::OneDecimal(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  return buf;
}

// --- plain texts ---
engine::Tween& TweenTextExtension::DOTextInt(engine::Text* text, int32_t from, int32_t to,
                                             float duration,
                                             std::function<std::string(int32_t)> convertor) {
  return Count<int32_t>(text, from, to, duration, std::move(convertor));
}
engine::Tween& TweenTextExtension::DOTextInt(engine::Text* text, int32_t from, int32_t to,
                                             float duration) {
  return DOTextInt(text, from, to, duration, [](int32_t v) { return Decimal(v); });
}
engine::Tween& TweenTextExtension::DOTextFloat(engine::Text* text, float from, float to,
                                               float duration,
                                               std::function<std::string(float)> convertor) {
  return Count<float>(text, from, to, duration, std::move(convertor));
}
engine::Tween& TweenTextExtension::DOTextFloat(engine::Text* text, float from, float to,
                                               float duration) {
  // Formats the float itself instead of calling StandardFloat: widened to double, 0.1f would print
  // as 0.10000000149011612 rather than 0.1.
  return DOTextFloat(text, from, to, duration, [](float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
  });
}
engine::Tween& TweenTextExtension::DOTextLong(engine::Text* text, int64_t from, int64_t to,
                                              float duration,
                                              std::function<std::string(int64_t)> convertor) {
  return Count<int64_t>(text, from, to, duration, std::move(convertor));
}
engine::Tween& TweenTextExtension::DOTextLong(engine::Text* text, int64_t from, int64_t to,
                                              float duration) {
  return DOTextLong(text, from, to, duration, [](int64_t v) { return Decimal(v); });
}
engine::Tween& TweenTextExtension::DOTextDouble(engine::Text* text, double from, double to,
                                                float duration,
                                                std::function<std::string(double)> convertor) {
  return Count<double>(text, from, to, duration, std::move(convertor));
}
engine::Tween& TweenTextExtension::DOTextDouble(engine::Text* text, double from, double to,
                                                float duration) {
  return DOTextDouble(text, from, to, duration, [](double v) { return StandardFloat(v); });
}

// --- rich texts ---
engine::Tween& TweenTextExtension::DOTextInt(engine::RichText* text, int32_t from, int32_t to,
                                             float duration, const std::string& extension) {
  // The std::function argument leads to the plain-text overload with a converter, since it cannot
  // convert to the string that this overload takes; without that difference the call would
  // recurse. The template argument is spelled out because it cannot be deduced from a lambda.
  return DOTextInt(text, from, to, duration,
                   WithExtension<int32_t>([](int32_t v) { return Decimal(v); }, extension));
}
engine::Tween& TweenTextExtension::DOTextFloat(engine::RichText* text, float from, float to,
                                               float duration, const std::string& extension) {
  return DOTextFloat(text, from, to, duration,
                     WithExtension<float>([](float v) { return OneDecimal(v); }, extension));
}
