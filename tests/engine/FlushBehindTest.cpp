// Files flushed and closed behind the copy: every file handed over ends flushed, closed and
// whole, however many wait their turn; a failure on a flushing thread reaches the caller; and
// whatever way the object ends, no file stays open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileLayer.h"
#include "FlushBehind.h"
#include "OpenedFile.h"
#include "TempDesktop.h"
#include "TestFiles.h"

#ifndef _WIN32
#include "FaultInjection.h"
#endif

using namespace ModKestrovane;

namespace {

constexpr int FileCount = 9;  // more than any depth below, so hand-overs wait their turn

class FlushBehindTest : public ::testing::Test {
protected:
    std::string HostPath(int index) const { return desktop.Root() + "/file " + std::to_string(index); }

    // Writes file `index` and gives it to be flushed and closed.
    void WriteAndHandOver(FlushBehind& flushes, int index)
    {
        OpenedFile file(WindowsPath(HostPath(index)), OpenFor::WritingNew);
        const Bytes content = PatternBytes(100000, static_cast<std::uint32_t>(index + 1));
        file.WriteAll(content.data(), static_cast<FileLayer::DWORD>(content.size()));
        flushes.FlushAndClose(std::move(file));
    }

    // Kill refuses a file that a handle still holds: each one going shows that it was closed.
    void ExpectEveryFileClosed()
    {
        for (int index = 0; index < FileCount; ++index) {
            SCOPED_TRACE(HostPath(index));
            if (HostFileExists(HostPath(index))) {  // one after an early failure was never made
                EXPECT_NO_THROW(FileLayer::Kill(WindowsPath(HostPath(index))));
            }
        }
    }

    TempDesktop desktop;
};

TEST_F(FlushBehindTest, EveryFileHandedOverEndsFlushedClosedAndWhole)
{
    for (const int depth : {1, 4}) {
        SCOPED_TRACE(depth);
        {
            FlushBehind flushes(depth);
            for (int index = 0; index < FileCount; ++index)
                WriteAndHandOver(flushes, index);
            flushes.WaitUntilDone();
        }
        for (int index = 0; index < FileCount; ++index)
            EXPECT_TRUE(ReadHostFile(HostPath(index)) == PatternBytes(100000, static_cast<std::uint32_t>(index + 1)));
        ExpectEveryFileClosed();
    }
}

TEST_F(FlushBehindTest, FilesStillQueuedWhenItEndsEarlyAreClosedToo)
{
    {
        FlushBehind flushes(2);
        for (int index = 0; index < FileCount; ++index)
            WriteAndHandOver(flushes, index);
        // Gone without WaitUntilDone, as when a split stops on its way.
    }
    ExpectEveryFileClosed();
}

TEST_F(FlushBehindTest, AFileTheCallerKeepsIsFlushedButLeftOpenForTheNextWrite)
{
    Bytes written;
    {
        const OpenedFile file(WindowsPath(HostPath(0)), OpenFor::WritingNew);
        FlushBehind flushes(2);  // after the file: it ends first
        for (int piece = 0; piece < FileCount; ++piece) {
            const Bytes content = PatternBytes(50000, static_cast<std::uint32_t>(piece + 1));
            file.WriteAll(content.data(), static_cast<FileLayer::DWORD>(content.size()));  // beside a flush under way
            written.insert(written.end(), content.begin(), content.end());
            flushes.Flush(file);
        }
        flushes.WaitUntilDone();
        const Bytes last = PatternBytes(10, 99);
        file.WriteAll(last.data(), static_cast<FileLayer::DWORD>(last.size()));  // still open
        written.insert(written.end(), last.begin(), last.end());
    }
    EXPECT_TRUE(ReadHostFile(HostPath(0)) == written);
}

#ifndef _WIN32  // POSIX only: faults injected into the host's file calls
TEST_F(FlushBehindTest, AFailureOnAFlushingThreadReachesTheCallerAndLeavesNothingOpen)
{
    const struct {
        IoFault fault;
        const char* call;
    } cases[] = {
        {IoFault::FlushFails, "FlushFileBuffers"},
        {IoFault::CloseFails, "CloseHandle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        std::string reason;
        {
            FlushBehind flushes(3);
            ScopedIoFault fault(c.fault, 2);  // the third file's
            try {
                for (int index = 0; index < FileCount; ++index)
                    WriteAndHandOver(flushes, index);
                flushes.WaitUntilDone();
            } catch (const FileLayer::RunTimeError& failure) {
                reason = failure.Operation();
            }
        }
        EXPECT_EQ(reason, c.call);
        ExpectEveryFileClosed();
    }
}
#endif

}  // namespace
