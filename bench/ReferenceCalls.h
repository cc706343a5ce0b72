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

// Opens a file with open(2)'s flags and holds it exclusively (flock LOCK_EX | LOCK_NB), as the
// program holds every file it opens: O_RDONLY for what is only read, O_RDWR | O_CREAT | O_EXCL
// for a new piece or the join's new content.
int OpenHeld(const std::string& path, int flags);

// For a file that was only read: nothing is left to do about a failed close.
void CloseFile(int fd);
// For a file that was written: a failed close is a failed write.
void CloseWritten(int fd, const std::string& path);

// Lists the folder once, as the program does to find the pieces of a name.
std::size_t CountNamesStartingWith(const std::string& folder, const std::string& prefix);

// rename(2), then fsync(2) of the folder.
void ReplaceAndFlushFolder(const std::string& from, const std::string& to, const std::string& folder);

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
