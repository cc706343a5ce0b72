#include "FileLayer.h"

namespace FileLayer {

namespace {
std::string Describe(std::string_view operation, std::string_view path, std::string_view reason)
{
    std::string text(operation);
    text += "(\"";
    text += path;
    text += "\"): ";
    text += reason;
    return text;
}
}  // namespace

RunTimeError::RunTimeError(std::string_view operation, std::string_view path, std::string_view reason)
    : std::runtime_error(Describe(operation, path, reason))
{
}

}  // namespace FileLayer
