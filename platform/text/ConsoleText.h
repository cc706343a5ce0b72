#pragma once
// What a command-line program is given and what it prints, in the program's UTF-8 on every
// system. One implementation per operating system, chosen in CMake (posix/, windows/).

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace FileLayer {

// The program's arguments, its own name left out. On Windows they come from the system's own
// UTF-16 command line (GetCommandLineW, split by CommandLineToArgvW), never from its 8-bit copy
// (argv), in which a name the ANSI code page cannot show has become another ("Ωmega.doc" is
// "Omega.doc" there). Elsewhere they are argv's own. Throws std::runtime_error when the system
// cannot split its command line.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Writes the text (UTF-8) to a standard stream, after what the stream has buffered. To a
// console on Windows it goes as UTF-16 (WriteConsoleW), so that every letter shows whatever
// the console's code page; to a file or a pipe, and on every other system, as its bytes. False
// when not all of it went, errno then telling why where the system said.
bool WriteText(std::FILE* stream, std::string_view text);

}  // namespace FileLayer
