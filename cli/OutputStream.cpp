#include "OutputStream.h"

#include <cerrno>
#include <cstring>

#include "ConsoleText.h"

void OutputStream::Write(std::string_view text)
{
    if (m_stream == nullptr)
        return;
    errno = 0;
    // To a console on Windows as UTF-16, so that every name shows whatever its code page; to a
    // file or a pipe, and elsewhere, the UTF-8 bytes.
    if (!FileLayer::WriteText(m_stream, text))
        Failed(errno);
}

void OutputStream::Flush()
{
    if (m_stream == nullptr)
        return;
    errno = 0;
    if (std::fflush(m_stream) != 0)
        Failed(errno);
    else if (std::ferror(m_stream))
        Failed(0);  // an earlier write failed and its reason is gone
}

void OutputStream::Failed(int error)
{
    if (!m_failure.empty())
        return;
    m_failure = m_name + ": " + (error != 0 ? std::strerror(error) : "a write failed");
}
