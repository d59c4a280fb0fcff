#pragma once
// The engine's JSON value. Game code uses engine::Json and never includes the library itself.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;  // keeps member order, for stored and sent shapes
}  // namespace engine
