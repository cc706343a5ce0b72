// Arguments and output on POSIX are bytes, UTF-8 in the user's locale: nothing to carry across.
#include "ConsoleText.h"

namespace FileLayer {

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool WriteText(std::FILE* stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace FileLayer
