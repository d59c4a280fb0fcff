#pragma once
// Lists in the stored settings: a JSON object with the one member "Items" holding the array.
//
//   compact:  {"Items":[0,0,0,0,0,0]}             (no whitespace at all)
//   indented: {                                   (line breaks, 4-space indentation,
//                 "Items": [                       one space after each colon)
//                     {
//                         "id": 0,
//                         "claimedState": 0
//                     }
//                 ]
//             }
//
// Elements: integers as JSON integers, bool as true/false, records as objects whose members
// are the record's fields by name in declaration order (the record's ToJsonObject and
// FromJsonObject). Readers match members by name, ignore members they do not know and accept
// either form. Nothing here throws.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/JsonText.h"

class JsonHelper {
 public:
  static constexpr const char* ITEMS = "Items";
  static constexpr int INDENT = 4;
  // A stored list nests three deep (wrapper, Items, record); anything far deeper is damage.
  static constexpr int kMaxDepth = 16;

  // What a tolerant read found: one entry per element of Items, empty where the element is
  // not a T (wrong type, out of range, a record member missing).
  template <class T>
  struct Parsed {
    bool wellFormed = false;  // JSON text of an object whose Items is an array
    std::vector<std::optional<T>> items;
    std::string error;  // why it is not well formed, or what the first bad element was

    bool IsComplete() const {
      if (!wellFormed) return false;
      for (const auto& item : items) {
        if (!item) return false;
      }
      return true;
    }
  };

  template <class T>
  static Parsed<T> Read(const std::string& json) {
    Parsed<T> out;
    engine::Json root = engine::JsonText::Parse(json, kMaxDepth);
    if (root.is_discarded()) {
      out.error = "not JSON, or nested deeper than " + std::to_string(kMaxDepth);
      return out;
    }
    if (!root.is_object()) {
      out.error = "not a JSON object";
      return out;
    }
    auto items = root.find(ITEMS);
    if (items == root.end() || !items->is_array()) {
      out.error = std::string("no \"") + ITEMS + "\" array";
      return out;
    }
    out.wellFormed = true;
    out.items.reserve(items->size());
    for (size_t i = 0; i < items->size(); ++i) {
      out.items.push_back(Decode<T>((*items)[i]));
      if (!out.items.back() && out.error.empty()) {
        out.error = "element " + std::to_string(i) + " (" +
                    engine::JsonText::Quote((*items)[i].dump()) + ") is not valid";
      }
    }
    return out;
  }

  // The array held in Items, up to the first element that is not a T; empty when the text is
  // not a wrapper object.
  template <class T>
  static std::vector<T> FromJson(const std::string& json) {
    std::vector<T> out;
    for (auto& item : Read<T>(json).items) {
      if (!item) break;
      out.push_back(std::move(*item));
    }
    return out;
  }

  // The wrapper around array (a std::vector or std::array of T): compact, or indented when
  // prettyPrint is true.
  template <class Container>
  static std::string ToJson(const Container& array, bool prettyPrint = false) {
    using T = std::decay_t<typename Container::value_type>;
    engine::OrderedJson items = engine::OrderedJson::array();
    for (const auto& element : array) items.push_back(Encode<T>(static_cast<T>(element)));
    engine::OrderedJson root = engine::OrderedJson::object();
    root[ITEMS] = std::move(items);
    return prettyPrint ? root.dump(INDENT) : root.dump();
  }

  // An integer of type T from a JSON integer in T's range; none for anything else (floats,
  // booleans, strings, out of range). Used by the records' readers too.
  template <class T>
  static std::optional<T> ReadInteger(const engine::Json& value) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
      const uint64_t u = value.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
      return static_cast<T>(u);
    }
    const int64_t v = value.get<int64_t>();
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
      return std::nullopt;
    }
    return static_cast<T>(v);
  }

  // The member name of object as a T (ReadInteger), or none when absent or not a T.
  template <class T>
  static std::optional<T> ReadMember(const engine::Json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(name);
    if (it == object.end()) return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
      if (!it->is_boolean()) return std::nullopt;
      return it->template get<bool>();
    } else {
      return ReadInteger<T>(*it);
    }
  }

 private:
  template <class T>
  static engine::OrderedJson Encode(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return engine::OrderedJson(value);
    } else if constexpr (std::is_integral_v<T>) {
      return engine::OrderedJson(static_cast<int64_t>(value));
    } else {
      return value.ToJsonObject();
    }
  }

  template <class T>
  static std::optional<T> Decode(const engine::Json& value) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!value.is_boolean()) return std::nullopt;
      return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      return ReadInteger<T>(value);
    } else {
      return T::FromJsonObject(value);
    }
  }
};
