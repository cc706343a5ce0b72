// A byte of standard input that a stop never waits for. A signal that lands after the stop was
// last looked at but before the read began (while the question is written) would leave a plain
// read waiting for a line that may never come; here every signal is held back from the moment
// the stop is looked at until the wait itself lets it in, so it ends the wait.
#include "FileLayer.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "Interruption.h"

namespace FileLayer {

namespace {

// A signal can land on another thread of the program, which leaves this wait running: the
// stop is looked at again this often.
constexpr long LookAgainNanoseconds = 200L * 1000 * 1000;

enum class Waited { Readable, Interrupted, Failed };

Waited WaitForInput()
{
    sigset_t all;
    sigset_t earlier;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &earlier);
    Waited waited = Waited::Interrupted;
    while (!InterruptionRequested()) {
        struct pollfd input {0, POLLIN, 0};
        const struct timespec lookAgain {0, LookAgainNanoseconds};
        // The earlier mask lets the held-back signals in during the wait alone.
        const int ready = ppoll(&input, 1, &lookAgain, &earlier);
        if (ready > 0) {
            waited = Waited::Readable;  // a byte, the end of the input, or its failure
            break;
        }
        if (ready < 0 && errno != EINTR) {
            waited = Waited::Failed;
            break;
        }
    }
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, &earlier, nullptr);
    errno = error;
    return waited;
}

}  // namespace

InputRead ReadInputByte(char& byte)
{
    for (;;) {
        switch (WaitForInput()) {
        case Waited::Interrupted:
            return InputRead::Interrupted;
        case Waited::Failed:
            return InputRead::Failed;
        case Waited::Readable:
            break;
        }
        const ssize_t got = read(0, &byte, 1);
        if (got == 1)
            return InputRead::Byte;
        if (got == 0)
            return InputRead::End;
        if (errno != EINTR && errno != EAGAIN)
            return InputRead::Failed;
        // A signal, or another reader of the same input took the byte first: wait again.
    }
}

}  // namespace FileLayer
