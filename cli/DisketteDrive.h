#pragma once
// The person at the drive, for the diskette mode: the engine asks through DisketteDrive
// (DisketteFlows.h) to insert a diskette and press Enter, and tells what became of it; the
// command line asks on standard error and reads the answers from standard input.

#include <cstdio>
#include <optional>
#include <string>

#include "DisketteFlows.h"
#include "OutputStream.h"

using ModKestrovane::DisketteDrive;

// Asks on standard error ("... and press Enter (q to stop) "), reads one line of standard
// input for each answer: a line that is "q" (or "Q") stops, any other goes on. A question to
// confirm takes y or n (or q), and is asked again for anything else.
class TerminalDrive : public DisketteDrive {
public:
    explicit TerminalDrive(OutputStream& err) : m_err(err) {}
    Answer Ask(const std::string& request) override;
    Answer Confirm(const std::string& question) override;
    void Tell(const std::string& line) override;
    // On a terminal, a line rewritten in place, as the progress line of the other commands.
    void Working(const std::string& what) override;

private:
    // Writes the text and reads the answer's line; an answer that ends the run (the end of the
    // input, a stop) when there is no line.
    std::optional<Answer> Question(const std::string& text, std::string& line);
    void ClearWorking();

    OutputStream& m_err;
    std::size_t m_workingShown = 0;  // the length of the line shown, 0 when none
};
