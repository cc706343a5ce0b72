// Text of the program's UTF-8 at the console and in files: a console shows every letter whatever
// its code page, a file gets the UTF-8 bytes. With the window tests, on their X server: Wine's
// console is a window there.
#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "ConsoleText.h"
#include "TempDesktop.h"

namespace {

const std::string Text = "\xCE\xA9mega \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB caf\xC3\xA9 \xE2\x9C\x93";  // Ωmega файл café ✓
const std::wstring Shown = L"\u03A9mega \u0444\u0430\u0439\u043B caf\u00E9 \u2713";

// The screen buffer of a console of this process's own, opened as a stream (the one it was
// started with, if any, is left: under CTest its output goes to a pipe).
class ConsoleStream {
public:
    ConsoleStream()
    {
        ::FreeConsole();
        if (::AllocConsole())
            m_handle = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        if (m_handle != INVALID_HANDLE_VALUE) {
            const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(m_handle), _O_TEXT);
            m_stream = descriptor < 0 ? nullptr : ::_fdopen(descriptor, "w");
        }
    }
    ~ConsoleStream()
    {
        if (m_stream != nullptr)
            std::fclose(m_stream);  // the handle with it
        ::FreeConsole();
    }
    ConsoleStream(const ConsoleStream&) = delete;
    ConsoleStream& operator=(const ConsoleStream&) = delete;

    std::FILE* Stream() const { return m_stream; }
    HANDLE Handle() const { return m_handle; }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::FILE* m_stream = nullptr;
};

TEST(ConsoleText, AConsoleShowsEveryLetterWhateverItsCodePage)
{
    const ConsoleStream console;
    ASSERT_NE(console.Stream(), nullptr) << "no console could be had";
    ASSERT_NE(GetConsoleOutputCP(), 65001u);  // a code page that cannot show these letters
    CONSOLE_SCREEN_BUFFER_INFO before{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(console.Handle(), &before));
    // What the stream buffered goes first.
    std::fputs("x ", console.Stream());
    ASSERT_TRUE(FileLayer::WriteText(console.Stream(), Text));
    ASSERT_EQ(std::fflush(console.Stream()), 0);

    std::wstring shown(2 + Shown.size(), L'\0');
    DWORD read = 0;
    ASSERT_TRUE(ReadConsoleOutputCharacterW(console.Handle(), shown.data(), static_cast<DWORD>(shown.size()),
                                            before.dwCursorPosition, &read));
    shown.resize(read);
    EXPECT_TRUE(shown == L"x " + Shown) << "the console shows other letters";
}

TEST(ConsoleText, AFileGetsTheBytesOfUtf8)
{
    const TempDesktop folder;
    const std::string path = folder.Root() + "\\out.txt";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(FileLayer::WriteText(file, Text + "\n"));
    ASSERT_EQ(std::fclose(file), 0);
    file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char bytes[64] = {};
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    EXPECT_EQ(std::string(bytes, got), Text + "\r\n");  // in text mode, as every line the program prints
}

}  // namespace
