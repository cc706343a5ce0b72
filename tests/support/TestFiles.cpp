/*
 * Generates test bytes and moves them to and from host files, with POSIX calls for existence, size
 * and write bits. A file that cannot be opened or sized throws std::runtime_error, so a test stops
 * there instead of going on without it.
 */
#include "TestFiles.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "FileLayer.h"

Bytes PatternBytes(std::size_t count, std::uint32_t seed)
{
    Bytes bytes(count);
    std::uint32_t state = seed * 2654435761u + 1u;
    for (auto& byte : bytes) {
        state = state * 1664525u + 1013904223u;  // a plain LCG is plenty for test data
        // The top byte is used because the low bits of such a generator repeat soon: the lowest
        // byte comes round after at most 256 steps.
        byte = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

void WriteHostFile(const std::string& hostPath, const Bytes& content)
{
    std::ofstream file(hostPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    if (!file)
        throw std::runtime_error("cannot write " + hostPath);
}

Bytes ReadHostFile(const std::string& hostPath)
{
    std::ifstream file(hostPath, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + hostPath);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

#ifndef _WIN32  // windows/HostFiles.cpp has these on Windows
bool HostFileExists(const std::string& hostPath)
{
    struct stat status {};
    return stat(hostPath.c_str(), &status) == 0;
}

void MakeSparseFile(const std::string& hostPath, std::int64_t length)
{
    // Creates the file or empties an old one first, so that the bytes truncate adds all read as
    // zeros.
    WriteHostFile(hostPath, {});
    if (truncate(hostPath.c_str(), static_cast<off_t>(length)) != 0)
        throw std::runtime_error("cannot size " + hostPath);
}

void MakeReadOnly(const std::string& hostPath)
{
    if (chmod(hostPath.c_str(), 0444) != 0)
        throw std::runtime_error("cannot chmod " + hostPath);
}
#endif

std::string WindowsPath(const std::string& hostPath)
{
    return FileLayer::WindowsPathFromHost(hostPath);
}
