/*
 * Builds command lines for helper programs: the helper's path comes from the running program's
 * folder, and each part is quoted for the C run-time library's parser.
 */
#include "ChildProcess.h"

#include <windows.h>

#include <stdexcept>

std::string ProgramBesideThisOne(const std::string& fileName)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        throw std::runtime_error("GetModuleFileNameA failed");
    std::string folder(path, length);
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder + fileName;
}

std::string QuotedArgument(const std::string& argument)
{
    // Backslashes are literal except before a quote, where each pair stands for one.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // For a\"b one backslash is pending at the quote, so three are written before it; before
        // other characters the count stays as it was.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // Doubled so that an argument ending in a backslash does not escape the closing quote.
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

std::string CommandLine(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string line = QuotedArgument(program);
    for (const std::string& argument : arguments) {
        line += ' ';
        line += QuotedArgument(argument);
    }
    return line;
}
