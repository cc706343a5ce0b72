#pragma once
// The fixture of the tests that run kestrovane-cli as a script does: a temporary desktop, the
// program started with chosen arguments, and what it printed and returned.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDesktop.h"
#include "TestFiles.h"

// An open folder for the program to run in, closed with the object.
class OpenFolder {
public:
    explicit OpenFolder(const std::string& path) : m_fd(open(path.c_str(), O_RDONLY | O_DIRECTORY)) {}
    ~OpenFolder()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

extern char** environ;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

inline std::string Slurp(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Where the program runs: its current folder and where its output streams go (a file that the
// outcome reads back, unless another path such as /dev/full is given).
struct Setting {
    int folder = -1;  // an open folder to run in; the test's own current folder if -1
    std::string out;
    std::string err;
    std::string in = {};  // a file for standard input; /dev/null if empty
};

class Cli : public ::testing::Test {
protected:
    Outcome Run(std::vector<std::string> arguments, const Setting& setting = {})
    {
        arguments.insert(arguments.begin(), KESTROVANE_CLI);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        const std::string out = setting.out.empty() ? desktop.Root() + "/stdout" : setting.out;
        const std::string err = setting.err.empty() ? desktop.Root() + "/stderr" : setting.err;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, setting.in.empty() ? "/dev/null" : setting.in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (setting.folder >= 0)
            posix_spawn_file_actions_addfchdir_np(&actions, setting.folder);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        int status = 0;
        waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, setting.out.empty() ? Slurp(out) : "",
                setting.err.empty() ? Slurp(err) : ""};
    }

    // The bytes of the pieces of a split, joined in number order; in the desktop's output folder
    // unless another folder is given.
    Bytes PiecesOf(const std::string& name, const std::string& folder = "") const
    {
        const std::string prefix = (folder.empty() ? desktop.OutputFolder() : folder) + "/" + name + " Disk ";
        Bytes joined;
        for (int disk = 1; HostFileExists(prefix + std::to_string(disk)); ++disk) {
            const Bytes piece = ReadHostFile(prefix + std::to_string(disk));
            joined.insert(joined.end(), piece.begin(), piece.end());
        }
        return joined;
    }

    TempDesktop desktop;  // the child inherits XDG_DESKTOP_DIR
};
