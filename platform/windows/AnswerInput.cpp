// A byte of standard input that a stop never waits for. A read of a pipe is not broken off by
// Ctrl-C, and a pipe cannot be waited on, so a thread of its own makes the read, one byte when
// asked, and the asker waits for it while it looks at the stop. A read still under way when a
// stop ends the wait is left to the end of the program; its byte is never used.
#include "FileLayer.h"

#include <windows.h>

#include "Interruption.h"

namespace FileLayer {

namespace {

// How often the stop is looked at while the byte is awaited.
constexpr ::DWORD LookAgainMilliseconds = 50;
// The console ends a read at Ctrl-C before its handler, on a thread of its own, has told of
// the stop: a read that gave nothing waits this long for the stop before it counts as the end.
constexpr ::DWORD StopTellsWithin = 200;

struct Reader {
    ::HANDLE asked = nullptr;  // set for each byte wanted
    ::HANDLE read = nullptr;   // set once it has been read
    bool pending = false;      // a byte asked for and not yet taken
    char byte = 0;
    ::DWORD got = 0;
    ::BOOL succeeded = 0;
    ::DWORD error = 0;  // the read's failure, when it failed
};

::DWORD WINAPI ReadWhenAsked(void* parameter)
{
    Reader& reader = *static_cast<Reader*>(parameter);
    const ::HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        ::WaitForSingleObject(reader.asked, INFINITE);
        reader.got = 0;
        reader.succeeded = ::ReadFile(input, &reader.byte, 1, &reader.got, nullptr);
        reader.error = reader.succeeded != 0 ? 0 : ::GetLastError();
        ::SetEvent(reader.read);
    }
}

// The one reader of the program, started at the first answer; nullptr when it cannot be.
Reader* TheReader()
{
    static Reader* const reader = [] {
        auto* made = new Reader;
        made->asked = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
        made->read = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
        ::HANDLE thread = made->asked != nullptr && made->read != nullptr
            ? ::CreateThread(nullptr, 0, ReadWhenAsked, made, 0, nullptr)
            : nullptr;
        if (thread == nullptr)
            return static_cast<Reader*>(nullptr);
        ::CloseHandle(thread);
        return made;
    }();
    return reader;
}

bool StopArrivesWithin(::DWORD milliseconds)
{
    for (::DWORD waited = 0; !InterruptionRequested() && waited < milliseconds; waited += 10)
        ::Sleep(10);
    return InterruptionRequested();
}

}  // namespace

InputRead ReadInputByte(char& byte)
{
    if (InterruptionRequested())
        return InputRead::Interrupted;
    Reader* const reader = TheReader();
    if (reader == nullptr)
        return InputRead::Failed;
    if (!reader->pending) {
        reader->pending = true;
        ::SetEvent(reader->asked);
    }
    while (::WaitForSingleObject(reader->read, LookAgainMilliseconds) != WAIT_OBJECT_0)
        if (InterruptionRequested())
            return InputRead::Interrupted;
    reader->pending = false;
    if (reader->succeeded != 0 && reader->got == 1) {
        byte = reader->byte;
        return InputRead::Byte;
    }
    if (StopArrivesWithin(StopTellsWithin))
        return InputRead::Interrupted;
    const bool ended = reader->succeeded != 0 || reader->error == ERROR_BROKEN_PIPE;
    return ended ? InputRead::End : InputRead::Failed;
}

}  // namespace FileLayer
