#pragma once
// What a name in a folder holds, told the one way the engine tells it: by the folder's listing,
// through links. The existence test alone cannot tell nothing from something that is no file
// (a folder, a link that leads nowhere, a pipe, a device).

#include <cstdint>
#include <string>

#include "FileLayer.h"

namespace ModKestrovane {

struct NameHolds {
    enum class Kind { Nothing, OrdinaryFile, Folder, Other };
    Kind kind = Kind::Nothing;
    std::int64_t length = 0;  // an ordinary file's

    bool OrdinaryFile() const { return kind == Kind::OrdinaryFile; }
};

// What one entry of a listing is.
NameHolds HoldsOf(const FileLayer::WIN32_FIND_DATAA& entry);

// What has that name (a Windows-form path). A folder that is not there holds nothing; a folder
// that cannot be listed throws RunTimeError.
NameHolds WhatHasTheName(const std::string& path);

}  // namespace ModKestrovane
