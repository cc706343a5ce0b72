/*
 * Turns the state of the drive into the sentence the person is told, or into an empty string when
 * a diskette is mounted, so callers test only for emptiness.
 */
#include "DisketteInDrive.h"

#include "FileLayer.h"

namespace ModKestrovane {

std::string WhyNoDiskette(const DiskettePlace& place, const std::string& wanted)
{
    const std::string insert = wanted.empty() ? "" : ": insert " + wanted;
    const std::string byLetter = ": name the diskette drive by its letter, as A:";
    try {
        switch (FileLayer::MediumAt(place.path)) {
        case FileLayer::MediumState::Mounted:
            return "";
        case FileLayer::MediumState::NothingMounted:
            return "No diskette is mounted at " + place.shown + ": mount " + (wanted.empty() ? "one" : wanted) + " there";
        case FileLayer::MediumState::NoMedium:
            // Leaves the switch for the last return, which names the diskette to insert.
            break;
        case FileLayer::MediumState::NoDrive:
            return place.shown + " is no drive" + byLetter;
        case FileLayer::MediumState::NotRemovable:
            return place.shown + " is no diskette drive" + byLetter;
        }
    } catch (const FileLayer::RunTimeError& error) {
        // A failed look counts as no diskette: the caller gets a message with the reason and can
        // ask again.
        return "There is no diskette in " + place.shown + " (" + error.Reason() + ")" + insert;
    }
    return place.shown + " holds no diskette" + insert;
}

}  // namespace ModKestrovane
