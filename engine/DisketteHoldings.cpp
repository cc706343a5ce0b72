/*
 * Judges a planned file against what the diskette has under its name, by kind, then length, then
 * bytes, so that the slow read comes last. A failed look or read becomes an Unreadable holding
 * with its reason. HeldAs then picks files by those holdings.
 */
#include "DisketteHoldings.h"

#include <algorithm>
#include <span>

#include "DisketteFiles.h"
#include "FileLayer.h"
#include "NameHolds.h"

namespace ModKestrovane {

DisketteHolding HoldingOf(const DiskettePlace& place, const DisketteFile& file)
{
    using Kind = DisketteHolding::Kind;
    const std::string path = place.PathOf(file.name);
    NameHolds holds;
    try {
        holds = WhatHasTheName(path);
    } catch (const FileLayer::RunTimeError& error) {
        return {Kind::Unreadable, FileLayer::FailureReason(error)};
    }
    switch (holds.kind) {
    case NameHolds::Kind::Nothing:
        return {Kind::Nothing, ""};
    case NameHolds::Kind::Folder:
    case NameHolds::Kind::Other:
        return {Kind::NoFile, ""};
    case NameHolds::Kind::OrdinaryFile:
        break;
    }
    if (holds.length != static_cast<std::int64_t>(file.bytes.size()))
        return {Kind::Other, ""};
    if (file.bytes.empty())
        return {Kind::Same, ""};
    try {
        const std::vector<unsigned char> held = ReadFromMedium(path, holds.length);
        // With both ends given, equal also compares the lengths: fewer bytes read back than
        // expected give Other, not a read past the end.
        const bool same = std::equal(held.begin(), held.end(), file.bytes.begin(), file.bytes.end());
        return {same ? Kind::Same : Kind::Other, ""};
    } catch (const std::exception& failure) {
        return {Kind::Unreadable, FileLayer::FailureReason(failure)};
    }
}

std::vector<DisketteFile> HeldAs(const std::vector<DisketteFile>& files, const std::vector<DisketteHolding>& holdings,
                                 DisketteHolding::Kind kind)
{
    std::vector<DisketteFile> held;
    // files[i] is judged by holdings[i], so holdings needs an entry for each file, in the same
    // order.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (holdings[i].kind == kind)
            held.push_back(files[i]);
    return held;
}

}  // namespace ModKestrovane
