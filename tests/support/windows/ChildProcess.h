#pragma once
// Starting another program of this build on Windows: the test programs and their helpers land
// in one folder, so a helper is found beside the running program.

#include <string>
#include <vector>

// The full path of a program in the folder of the running one ("kestrovane-cli.exe").
std::string ProgramBesideThisOne(const std::string& fileName);

// One command line argument quoted as the run-time library's parser reads it back.
std::string QuotedArgument(const std::string& argument);

// A command line of the program and its arguments, each quoted.
std::string CommandLine(const std::string& program, const std::vector<std::string>& arguments);
