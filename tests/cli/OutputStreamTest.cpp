// The command line's checked output: a write or flush that fails is kept with its reason, and
// a message box that cannot be written is noticed. /dev/full fails every write with ENOSPC.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "OutputStream.h"
#include "PrintingReportTargets.h"
#include "TempDesktop.h"
#include "TestFiles.h"

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A unique_ptr does not call its deleter on null, so a path that cannot be opened gives an empty
// File and no fclose; each caller tests the result before using it.
File Open(const std::string& path)
{
    return File(std::fopen(path.c_str(), "w"), &std::fclose);
}

const std::string NoSpace = "test stream: No space left on device";

TEST(OutputStream, WritesAndFlushesWithoutAFailure)
{
    // Declared before the file, so that the stream is closed before the folder's destructor runs.
    const TempDesktop folder;
    const std::string path = folder.Root() + "/out";
    File file = Open(path);
    ASSERT_TRUE(file);
    OutputStream stream(file.get(), "test stream");
    stream.Write("first\n");
    stream.Write("second\n");
    stream.Flush();
    EXPECT_EQ(stream.Failure(), "");
    // Read through the path while the file is still open: without the flush the 13 bytes could
    // still sit in stdio's buffer.
    const Bytes written = ReadHostFile(path);
    EXPECT_EQ(std::string(written.begin(), written.end()), "first\nsecond\n");
}

TEST(OutputStream, KeepsTheFirstFailureWithItsReason)
{
    File full = Open("/dev/full");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    // Ten bytes fit in stdio's buffer, so their write succeeds and only the flush meets the full
    // device. 1 << 20 is 1048576 bytes, more than the buffer holds, so the device refuses them
    // during Write itself.
    const struct {
        const char* name;
        bool unbuffered;
        std::size_t length;
        const char* failureAfterWrite;  // the buffer may still hold the text
    } cases[] = {
        {"a short text into the buffer", false, 10, ""},
        {"a text larger than the buffer", false, 1 << 20, NoSpace.c_str()},
        {"an unbuffered stream", true, 10, NoSpace.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File file = Open("/dev/full");
        ASSERT_TRUE(file);
        if (c.unbuffered) {
            // setvbuf has to come before the first write to the stream.
            ASSERT_EQ(std::setvbuf(file.get(), nullptr, _IONBF, 0), 0);
        }
        OutputStream stream(file.get(), "test stream");
        stream.Write(std::string(c.length, 'x'));
        EXPECT_EQ(stream.Failure(), c.failureAfterWrite);
        stream.Flush();
        EXPECT_EQ(stream.Failure(), NoSpace);
        stream.Write("more");  // still tried; the first failure stays
        stream.Flush();
        EXPECT_EQ(stream.Failure(), NoSpace);
    }
}

TEST(OutputStream, TheFlushSeesAWriteMadePastIt)
{
    File file = Open("/dev/full");
    if (!file)
        GTEST_SKIP() << "no /dev/full";
    // Without a buffer fputs fails at once and leaves nothing for the flush to write, so the flush
    // brings no errno and the failure is worded without a reason.
    ASSERT_EQ(std::setvbuf(file.get(), nullptr, _IONBF, 0), 0);
    OutputStream stream(file.get(), "test stream");
    std::fputs("written directly\n", file.get());  // fails, and only the stream's error flag tells
    stream.Flush();
    EXPECT_EQ(stream.Failure(), "test stream: a write failed");
}

TEST(PrintingMessageBoxes, ABoxThatCannotBeWrittenIsAnsweredAndTheFailureKept)
{
    const TempDesktop folder;
    File file = Open(folder.Root() + "/err");
    ASSERT_TRUE(file);
    OutputStream written(file.get(), "standard error");
    PrintingMessageBoxes boxes(written);
    // The prompt's CR LF ends a line, and each of the two lines gets the program's prefix; the
    // title is not printed.
    EXPECT_EQ(boxes.MsgBox("a.doc: put in place, but\r\nnot confirmed", MsgBoxStyle::Exclamation, "Kestrovane"), MsgBoxAnswer::Ok);
    // Of the three texts only the last reaches the output.
    boxes.FailureBox("Split Files Failed  or \r\n You did not choose a file", "Split Failed", "a.doc: No space left on device");
    EXPECT_EQ(written.Failure(), "");
    const Bytes text = ReadHostFile(folder.Root() + "/err");  // each box is flushed at once
    EXPECT_EQ(std::string(text.begin(), text.end()), "kestrovane-cli: a.doc: put in place, but\n"
                                                     "kestrovane-cli: not confirmed\n"
                                                     "kestrovane-cli: a.doc: No space left on device\n");

    File full = Open("/dev/full");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    OutputStream lost(full.get(), "standard error");
    PrintingMessageBoxes lostBoxes(lost);
    // The text is lost, yet the box still answers Ok: the loss shows in the stream's Failure.
    EXPECT_EQ(lostBoxes.MsgBox("prompt", MsgBoxStyle::OkOnly, ""), MsgBoxAnswer::Ok);
    EXPECT_EQ(lost.Failure(), "standard error: No space left on device");
}

}  // namespace
