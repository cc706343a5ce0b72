#pragma once
// The person at the drive, for the diskette mode: asked to insert a diskette and press Enter,
// and told what became of it. The command line asks on standard error and reads the answers
// from standard input; a test answers itself, and swaps the diskette meanwhile.

#include <cstdio>
#include <string>

#include "OutputStream.h"

class DisketteDrive {
public:
    enum class Answer {
        Ready,       // Enter: the diskette is in the drive
        Stop,        // q
        EndOfInput,  // nothing more to read
        Interrupted  // Ctrl-C or a request to terminate
    };
    virtual ~DisketteDrive() = default;
    // "Insert diskette 2 of 5 into A:": the request, to which the drive adds how to answer.
    virtual Answer Ask(const std::string& request) = 0;
    // One line for the person: why a diskette was refused, what was written or read.
    virtual void Tell(const std::string& line) = 0;
    // What is under way meanwhile ("Writing diskette 2 of 5 ..."), while a diskette is
    // written or read, which on a real drive takes the better part of a minute; the next Ask
    // or Tell takes its place. Only a person at a terminal sees it.
    virtual void Working(const std::string& /*what*/) {}
};

// Asks on standard error ("... and press Enter (q to stop) "), reads one line of standard
// input for each answer: a line that is "q" (or "Q") stops, any other goes on.
class TerminalDrive : public DisketteDrive {
public:
    explicit TerminalDrive(OutputStream& err) : m_err(err) {}
    Answer Ask(const std::string& request) override;
    void Tell(const std::string& line) override;
    // On a terminal, a line rewritten in place, as the progress line of the other commands.
    void Working(const std::string& what) override;

private:
    void ClearWorking();

    OutputStream& m_err;
    std::size_t m_workingShown = 0;  // the length of the line shown, 0 when none
};
