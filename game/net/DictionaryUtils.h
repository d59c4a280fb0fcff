#pragma once
// The record <-> map codec of the server link. A record lists its public fields with
//   template <class Self, class V> static void Fields(Self& self, V&& visit)
//   { Base::Fields(self, visit); visit("name", self.name); ... }
// and the codec walks that list: messages go to the wire as the encoded map, server messages
// and the remote configuration are decoded from one.
//
// Field kinds: numbers, bool, std::string ("number, bool or string"; std::optional of one of
// them may be absent and travels as null), engine::Json (any value), arrays (std::vector<E>),
// generic lists (std::list<E>), maps (std::map<std::string, V>), other records, and
// std::optional of an array, list, map or record (absent: skipped when encoding).
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"
#include "game/net/Extension.h"

namespace DADav {

namespace codec {

struct FieldProbe {
  template <class F>
  void operator()(const char*, F&) const {}
};

template <class T>
concept Record = requires(T& t) {
  T::Fields(t, FieldProbe{});
};

template <class T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// "number, bool or string"
template <class T>
concept Simple = Number<T> || std::is_same_v<T, bool> || std::is_same_v<T, std::string>;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

template <class T>
concept Plain = Simple<T> || std::is_same_v<T, engine::Json>;  // goes in and out unchanged

}  // namespace codec

class DictionaryUtils {
 public:
  // A value of the wrong shape for its field: the map is malformed for this record.
  class DecodeError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // None for none; otherwise the record's map (a JSON object, one member per field).
  template <codec::Record T>
  static std::optional<engine::Json> encode(const T* obj) {
    if (!obj) return std::nullopt;
    return encode(*obj);
  }
  template <codec::Record T>
  static engine::Json encode(const T& obj) {
    engine::Json map = engine::Json::object();
    T::Fields(obj, [&map](const char* name, const auto& field) { EncodeField(map, name, field); });
    return map;
  }

  // Fills the fields of `ret` whose names are keys of `dictionary` (a JSON object); the other
  // fields keep their values. Throws DecodeError on a value of the wrong shape; `ret` may then
  // be partly filled, so callers that must not change on failure decode into a copy.
  template <codec::Record T>
  static T& Decode(T& ret, const engine::Json& dictionary) {
    if (!dictionary.is_object())
      throw DecodeError(std::string("expected a map, got ") + dictionary.type_name());
    T::Fields(ret, [&dictionary](const char* name, auto& field) {
      auto it = dictionary.find(name);
      if (it == dictionary.end()) return;
      try {
        DecodeValue(field, *it);
      } catch (const DecodeError& e) {
        throw DecodeError(std::string(name) + ": " + e.what());
      }
    });
    return ret;
  }
  template <codec::Record T, class V>
  static T& Decode(T& ret, const std::map<std::string, V>& dictionary) {
    engine::Json map = engine::Json::object();
    for (const auto& [key, value] : dictionary) map[key] = value;
    return Decode(ret, map);
  }

 private:
  template <class F>
  static void EncodeField(engine::Json& map, const char* name, const F& field) {
    if constexpr (codec::IsOptional<F>::value) {
      using Inner = typename F::value_type;
      if constexpr (codec::Plain<Inner>) {
        map[name] = field ? engine::Json(*field) : engine::Json(nullptr);  // absent scalar: null
      } else if (field) {
        map[name] = EncodeValue(*field);  // absent array, list, map or record: skipped
      }
    } else {
      map[name] = EncodeValue(field);
    }
  }

  template <class F>
  static engine::Json EncodeValue(const F& value) {
    if constexpr (codec::Plain<F>) {
      return engine::Json(value);
    } else if constexpr (codec::IsVector<F>::value || Extension::IsGenericList<F>()) {
      using E = typename F::value_type;
      engine::Json out = engine::Json::array();
      for (const auto& element : value) {
        if constexpr (codec::Plain<E>)
          out.push_back(engine::Json(element));
        else
          out.push_back(EncodeValue(element));  // records become maps
      }
      return out;
    } else if constexpr (codec::IsStringMap<F>::value) {
      engine::Json out = engine::Json::object();
      for (const auto& [key, element] : value) out[key] = EncodeValue(element);
      return out;
    } else if constexpr (codec::Record<F>) {
      return encode(value);
    } else {
      static_assert(codec::Record<F>, "a record field of a kind the codec does not know");
    }
  }

  template <class F>
  static void DecodeValue(F& field, const engine::Json& value) {
    if constexpr (codec::IsOptional<F>::value) {
      if (value.is_null()) {
        field.reset();
        return;
      }
      typename F::value_type inner{};
      DecodeValue(inner, value);
      field = std::move(inner);
    } else if constexpr (std::is_same_v<F, engine::Json>) {
      field = value;
    } else if constexpr (std::is_same_v<F, bool>) {
      field = ToBool(value);
    } else if constexpr (codec::Number<F>) {
      field = ToNumber<F>(value);
    } else if constexpr (std::is_same_v<F, std::string>) {
      if (value.is_null())
        field.clear();
      else if (value.is_string())
        field = value.get<std::string>();
      else
        throw DecodeError(std::string("expected a string, got ") + value.type_name());
    } else if constexpr (codec::IsVector<F>::value || Extension::IsGenericList<F>()) {
      if (!value.is_array())
        throw DecodeError(std::string("expected an array, got ") + value.type_name());
      F out;  // a new array or list, elements converted or decoded from their maps
      for (const auto& item : value) {
        typename F::value_type element{};
        DecodeValue(element, item);
        out.push_back(std::move(element));
      }
      field = std::move(out);
    } else if constexpr (codec::IsStringMap<F>::value) {
      if (!value.is_object())
        throw DecodeError(std::string("expected a map, got ") + value.type_name());
      F out;
      for (auto it = value.begin(); it != value.end(); ++it) {
        typename F::mapped_type element{};
        DecodeValue(element, it.value());
        out.emplace(it.key(), std::move(element));
      }
      field = std::move(out);
    } else if constexpr (codec::Record<F>) {
      F fresh{};  // a new record of the field's kind
      Decode(fresh, value);
      field = std::move(fresh);
    } else {
      static_assert(codec::Record<F>, "a record field of a kind the codec does not know");
    }
  }

  static bool ToBool(const engine::Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) {
      std::string s = value.get<std::string>();
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (s == "true") return true;
      if (s == "false") return false;
    }
    throw DecodeError(std::string("expected a bool, got ") + value.dump());
  }

  // Numbers convert between kinds when the value fits; numeric text is read as its number.
  template <class T>
  static T ToNumber(const engine::Json& value) {
    if (value.is_string()) {
      const std::string text = value.get<std::string>();
      if constexpr (std::is_integral_v<T>) {
        int64_t n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty())
          return FromInteger<T>(n);
      } else {
        double d = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty())
          return ToFloating<T>(d, value);
      }
      throw DecodeError("expected a number, got " + value.dump());
    }
    if (value.is_number_unsigned()) {
      const uint64_t u = value.get<uint64_t>();
      if constexpr (std::is_integral_v<T>) {
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
          throw DecodeError("number out of range: " + value.dump());
        return FromInteger<T>(static_cast<int64_t>(u));
      } else {
        return static_cast<T>(u);
      }
    }
    if (value.is_number_integer()) {
      if constexpr (std::is_integral_v<T>)
        return FromInteger<T>(value.get<int64_t>());
      else
        return static_cast<T>(value.get<int64_t>());
    }
    if (value.is_number_float()) {
      const double d = value.get<double>();
      if constexpr (std::is_integral_v<T>) {
        if (std::trunc(d) != d || d < -9.2e18 || d > 9.2e18)
          throw DecodeError("expected a whole number, got " + value.dump());
        return FromInteger<T>(static_cast<int64_t>(d));
      } else {
        return ToFloating<T>(d, value);
      }
    }
    throw DecodeError(std::string("expected a number, got ") + value.type_name());
  }

  // A value beyond T's range would become infinity (and null once encoded again): refused.
  template <class T>
  static T ToFloating(double d, const engine::Json& value) {
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      throw DecodeError("number out of range: " + value.dump());
    return static_cast<T>(d);
  }

  template <class T>
  static T FromInteger(int64_t n) {
    if constexpr (std::is_signed_v<T>) {
      if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          n > static_cast<int64_t>(std::numeric_limits<T>::max()))
        throw DecodeError("number out of range: " + std::to_string(n));
    } else {
      if (n < 0 || static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
        throw DecodeError("number out of range: " + std::to_string(n));
    }
    return static_cast<T>(n);
  }
};

}  // namespace DADav
