#pragma once
// A standard stream as the command line writes it: every write and flush is checked, and the
// first failure is kept with its reason, so that a report nobody could read ends the program
// with a failure instead of "done".

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

class OutputStream {
public:
    // name says which stream it is in a failure ("standard output"). A null stream takes every
    // text and writes nothing: what verify --quiet and --status leave unsaid.
    OutputStream(std::FILE* stream, std::string name) : m_stream(stream), m_name(std::move(name)) {}

    // Writes the text; after a failure later writes are still tried.
    void Write(std::string_view text);
    // Hands what is buffered to the system. It also sees a failed write made past this object.
    void Flush();

    // Empty while every write and flush went through; else the first failure with its reason,
    // e.g. "standard output: No space left on device".
    const std::string& Failure() const { return m_failure; }

private:
    void Failed(int error);

    std::FILE* m_stream;
    std::string m_name;
    std::string m_failure;
};
