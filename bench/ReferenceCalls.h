#pragma once
// The POSIX calls behind the reference split and join, with nothing added: each is retried on
// EINTR and throws SystemCallError naming the call and the path when it fails.

#include <sys/types.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace BenchReference {

class SystemCallError : public std::runtime_error {
public:
    SystemCallError(const std::string& call, const std::string& path, int error);
};

// Opens a file for reading and writing, creating it if it does not exist and never truncating
// it, and holds it exclusively (flock LOCK_EX | LOCK_NB): the way the program opens every file.
int OpenHeld(const std::string& path);

// The close is not checked: nothing is left to do about a failed one.
void CloseFile(int fd);

// stat(2): whether an ordinary file of that name exists, and its length.
bool IsOrdinaryFile(const std::string& path);
off_t LengthOf(const std::string& path);

void RemoveFile(const std::string& path);

// Reads until count bytes have arrived or the file ends; returns how many arrived. A file read
// normally takes one call; the loop only continues the short reads POSIX allows.
std::size_t ReadUpTo(int fd, unsigned char* buffer, std::size_t count, const std::string& path);

// Writes all count bytes, in one call unless the system accepts fewer.
void WriteAll(int fd, const unsigned char* buffer, std::size_t count, const std::string& path);

void FlushToDisk(int fd, const std::string& path);

}  // namespace BenchReference
