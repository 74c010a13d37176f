// Environment variables from a map, for the readers that take a lookup function.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace wrf::testing {

using EnvironmentMap = std::map<std::string, std::string>;
using EnvironmentFunction = std::function<std::string(std::string_view name)>;

// A variable's value; an unset one reads as empty, as getenv's caller sees it.
inline std::string ValueIn(const EnvironmentMap& variables, std::string_view name) {
  auto it = variables.find(std::string(name));
  return it == variables.end() ? std::string() : it->second;
}

// A lookup that owns its variables.
inline EnvironmentFunction LookupOf(EnvironmentMap variables) {
  return [variables = std::move(variables)](std::string_view name) { return ValueIn(variables, name); };
}

// A lookup that reads `variables` as they are at each call (they must outlive it).
inline EnvironmentFunction LookupIn(const EnvironmentMap& variables) {
  return [&variables](std::string_view name) { return ValueIn(variables, name); };
}

}  // namespace wrf::testing
