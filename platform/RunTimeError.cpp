/*
 * Builds the layer's error: one joined message for what(), and each part kept apart for its
 * accessor.
 */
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

// Every view is copied, so the caller's text need not outlive the constructor.
RunTimeError::RunTimeError(std::string_view operation, std::string_view path, std::string_view reason,
                           std::uint32_t errorCode)
    : std::runtime_error(Describe(operation, path, reason))
    , m_operation(operation)
    , m_path(path)
    , m_reason(reason)
    , m_errorCode(errorCode)
{
}

}  // namespace FileLayer
