/*
 * Starts the drive's server as a child process on a fresh temporary folder and waits until its
 * mount appears. A failure to start or mount does not throw but leaves m_mounted false and the
 * reason in m_why. The destructor undoes it in order: unmount, end the server, delete the folder.
 * In between, m_server is nonzero only while there is a child still to be waited for.
 */
#include "FlippingDrive.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {

// A mounted file system has a device number of its own, so the folder differs from its parent only
// once the mount is there.
bool MountedOn(const std::string& folder)
{
    struct stat mounted {};
    struct stat parent {};
    return stat(folder.c_str(), &mounted) == 0 && stat((folder + "/..").c_str(), &parent) == 0
        && mounted.st_dev != parent.st_dev;
}

// Waits at most about five seconds for the server to end; true when it did.
bool Ended(pid_t server)
{
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        const pid_t ended = waitpid(server, &status, WNOHANG);
        // A negative result means there is no such child left to wait for, which counts as ended.
        if (ended == server || ended < 0)
            return true;
        usleep(10000);
    }
    return false;
}

}  // namespace

FlippingDrive::FlippingDrive(const std::string& nameEnd)
{
    std::string root = (std::filesystem::temp_directory_path() / "kestrovane-flipping-XXXXXX").string();
    // mkdtemp replaces the X's in place, so root holds the real name afterwards.
    if (mkdtemp(root.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_root = root;
    std::filesystem::create_directory(Folder());
    std::filesystem::create_directory(Backing());
    const std::string log = m_root + "/server.log";
    std::vector<std::string> arguments = {KESTROVANE_FLIPPING_DRIVE, Backing(), Folder()};
    if (!nameEnd.empty())
        arguments.push_back(nameEnd);
    // These pointers lead into the strings of arguments, which must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order added: output 1 is the log by now, so errors land there too.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);  // a group of its own, ended whole
    posix_spawnattr_setpgroup(&attributes, 0);
    const int spawned = posix_spawn(&m_server, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        // With no child started, 0 keeps the destructor from waiting or killing.
        m_server = 0;
        m_why = "kestrovane-flipping-drive could not be started";
        return;
    }
    for (int i = 0; i < 500 && !m_mounted; ++i) {
        m_mounted = MountedOn(Folder());
        // The server ended before it mounted. This call has reaped it, so its id may be given out
        // again and must be forgotten.
        if (!m_mounted && waitpid(m_server, nullptr, WNOHANG) == m_server) {
            m_server = 0;
            break;
        }
        if (!m_mounted)
            usleep(10000);
    }
    if (!m_mounted) {
        std::ifstream file(log);
        std::stringstream text;
        text << file.rdbuf();
        m_why = text.str().empty() ? "the drive was not mounted within five seconds" : text.str();
    }
}

FlippingDrive::~FlippingDrive()
{
    if (m_mounted)
        umount2(Folder().c_str(), MNT_DETACH);  // the server then ends by itself
    if (m_server != 0 && !Ended(m_server)) {
        // The negative id reaches the whole group, whose number is the server's own id because the
        // group was set to 0 at the spawn.
        kill(-m_server, SIGKILL);
        waitpid(m_server, nullptr, 0);
    }
    // Errors are swallowed, since a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}
