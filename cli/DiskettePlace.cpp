#include "DiskettePlace.h"

#include "FileLayer.h"

DiskettePlace DiskettePlaceOf(const std::string& argument)
{
    DiskettePlace place;
    place.shown = argument;
#ifdef _WIN32
    // A drive letter alone ("A:", "a:\") is the drive's root, not the drive's current folder.
    if ((argument.size() == 2 || (argument.size() == 3 && (argument[2] == '\\' || argument[2] == '/')))
        && argument[1] == ':' && ((argument[0] >= 'A' && argument[0] <= 'Z') || (argument[0] >= 'a' && argument[0] <= 'z'))) {
        place.path = argument.substr(0, 2);
        place.shown = place.path;
        return place;
    }
#endif
    place.path = FileLayer::WindowsPathFromCommandLine(argument);
    // Stops at three characters so that a root such as "C:\" gets here whole; the next test
    // shortens it to "C:".
    while (place.path.size() > 3 && place.path.back() == '\\')
        place.path.pop_back();
    if (place.path.size() == 3 && place.path[1] == ':' && place.path[2] == '\\')
        place.path.pop_back();  // a drive's root: "C:" + "\" + name
    return place;
}
