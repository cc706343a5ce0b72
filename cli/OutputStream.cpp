#include "OutputStream.h"

#include <cerrno>
#include <cstring>

void OutputStream::Write(std::string_view text)
{
    if (m_stream == nullptr)
        return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), m_stream) != text.size())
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
