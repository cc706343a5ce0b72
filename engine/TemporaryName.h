#pragma once
// The one form of the names of the program's own files: "~kv<kind>-<process id>-<n>.tmp"
// ("~kvjoin-4711-1.tmp"), kind a word of lower-case letters, both numbers decimal without a
// leading zero and no larger than a DWORD. No set has such a name, so no join takes one for a
// piece, and no user file of another form ("~kvsplit1.tmp") is ever taken for one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ModKestrovane {

struct TemporaryName {
    std::string kind;
    std::uint32_t processId = 0;
    std::uint32_t serial = 0;
};

// "~kv<kind>-<processId>-<serial>.tmp"
std::string TemporaryNameText(const TemporaryName& name);

// The pattern that lists every name of that kind in a folder ("~kv<kind>-*.tmp").
std::string TemporaryNamePattern(const std::string& kind);

// The parts of a name of exactly that form; nothing for any other name.
std::optional<TemporaryName> ParseTemporaryName(std::string_view name);

}  // namespace ModKestrovane
