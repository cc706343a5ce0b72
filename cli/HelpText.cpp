/*
 * Builds the two texts that main writes to standard output for a help or a version request. The
 * preprocessor picks one of two sets of four fragments, and HelpText splices them into the wording
 * both systems share; VersionText joins the program's name to the version and its notice. Nothing
 * here prints or keeps state, so the calls need no order. A fragment must exist under the same
 * name in both branches, or one system's build fails.
 */
#include "HelpText.h"

#include "KestrovaneVersion.h"

namespace {

// What differs between the systems: the checksum tool beside the program, the desktop, the
// diskette's place and how a run is stopped.
#ifdef _WIN32
constexpr const char* ChecksumReader = "kestrovane-cli verify reads it";
constexpr const char* OutputFolder = "DIR\\Kestrovane1";
// Whole lines, not a phrase: the text before it in HelpText ends with a line feed and the text
// after begins a new line. Each line here therefore brings its own 24 spaces, the column of the
// option descriptions, and its own line feed.
constexpr const char* DiskettePlaces = "                        PLACE (A:, or the folder of the diskette), join FILE\n"
                                       "                        from them, or check it on them:\n";
// Ends the help, so its last line feed is the help's last. The exit statuses repeat ExitDone,
// ExitFailed and ExitUsage of main.cpp by hand: a change there needs both branches edited.
constexpr const char* DesktopAndStop =
    "The desktop is the one Windows names for the user. A split notes when\n"
    "FILE.sha256 needs one more diskette, and warns of a name that a FAT diskette\n"
    "cannot hold.\n"
    "\n"
    "Exit status: 0 done, 1 failed (any FILE, or output that could not be written),\n"
    "2 usage error. Ctrl-C or Ctrl-Break stops the FILE at work (what it wrote is\n"
    "removed), begins no other, and then ends the program as Ctrl-C does.\n";
#else
// Stands between 48 columns of text and a closing bracket, so 31 characters are the most that keep
// the line within 80. This one takes 21; the Windows one takes 30.
constexpr const char* ChecksumReader = "sha256sum -c reads it";
constexpr const char* OutputFolder = "DIR/Kestrovane1";
constexpr const char* DiskettePlaces = "                        PLACE (A:, or the folder where the diskette is\n"
                                       "                        mounted), join FILE from them, or check it on them:\n";
// The ending by signal comes from main, which calls EndByInterruption after Run and ahead of
// returning a status. A diskette run that was complete when the stop came skips that call,
// provided its output was written.
constexpr const char* DesktopAndStop =
    "The desktop is $XDG_DESKTOP_DIR, else the XDG_DESKTOP_DIR entry of\n"
    "user-dirs.dirs, else ~/Desktop. A split notes when FILE.sha256 needs one more\n"
    "diskette, and warns of a name that a FAT diskette cannot hold.\n"
    "\n"
    "Exit status: 0 done, 1 failed (any FILE, or output that could not be written),\n"
    "2 usage error. Ctrl-C, SIGTERM or SIGHUP stops the FILE at work (what it wrote\n"
    "is removed), begins no other, and then ends the program by that signal.\n";
#endif

}  // namespace

std::string HelpText()
{
    // The first literal is made a std::string because + cannot join two plain literals; adjacent
    // literals need no +, as the compiler merges them. The piece size and the folder name are
    // typed out in this text, so it does not follow a change of either in the engine.
    return std::string("Usage: kestrovane-cli [--output-dir DIR] [--recovery=K] split FILE...\n"
           "  or:  kestrovane-cli join|repair FILE...\n"
           "  or:  kestrovane-cli [--quiet | --status] verify FILE...\n"
           "  or:  kestrovane-cli --diskettes=PLACE [--recovery=K] split FILE\n"
           "  or:  kestrovane-cli --diskettes=PLACE join|verify FILE\n"
           "Cut files into pieces that fit 1.44 MB floppy diskettes, and join them back.\n"
           "\n"
           "  split FILE...   cut each FILE into pieces of at most 1,457,644 bytes in the\n"
           "                  folder Kestrovane1 on the desktop: an empty file named like\n"
           "                  FILE, the pieces \"FILE Disk 1\", \"FILE Disk 2\", ..., and\n"
           "                  FILE.sha256, their checksums (") + ChecksumReader + ")\n"
           "  join FILE...    FILE is the empty file among copied pieces: fill it with\n"
           "                  \"FILE Disk 1\", \"FILE Disk 2\", ... in number order; a missing\n"
           "                  piece fails, and so does a piece that does not match\n"
           "                  FILE.sha256 when that file lies beside FILE\n"
           "  verify FILE...  check the pieces of FILE against FILE.sha256, writing nothing\n"
           "  repair FILE...  write back each missing or damaged piece, recovery piece and\n"
           "                  FILE.sha256, rebuilt from the rest of the set\n"
           "With recovery pieces, any K of the set's pieces and recovery pieces may be\n"
           "lost or damaged, the last diskette too: join, verify and repair then take the\n"
           "marker, a piece, a recovery piece or FILE.sha256 as FILE.\n"
           "\n"
           "      --output-dir=DIR  split into " + OutputFolder + " instead of the desktop's\n"
           "      --recovery=K      split: also write K recovery pieces of a diskette each,\n"
           "                        \"FILE Recovery 1 of K for LENGTH bytes\", ...; with\n"
           "                        --diskettes, one on each of K recovery diskettes that\n"
           "                        follow the set's own, counted from the first question\n"
           "      --diskettes=PLACE write the set straight onto diskettes in the drive at\n"
           + DiskettePlaces +
           "                        it asks on standard error for each diskette and reads\n"
           "                        Enter or q from standard input; each file is read\n"
           "                        back and checked, a finished diskette is taken as\n"
           "                        done, and a join that stops keeps what it read\n"
           "      --quiet           verify prints nothing when a set matches, only what\n"
           "                        is wrong\n"
           "      --status          verify prints nothing: the exit status tells\n"
           "  -h, --help            display this help and exit\n"
           "  -V, --version         output version information and exit\n"
           "      --                end the options: a FILE may then begin with '-'\n"
           "\n"
           "Each FILE is done in turn; with more than one, a line \"==> FILE <==\" on\n"
           "standard output begins its report. The status goes to standard output, with\n"
           "a line that says where the set went or which file was filled; each failure\n"
           "is one line on standard error.\n"
           + DesktopAndStop;
}

std::string VersionText()
{
    // The notice goes last with nothing added, so a line feed at the end of the output has to come
    // from the notice itself.
    return std::string("kestrovane-cli (Kestrovane) ") + KestrovaneVersion + "\n" + KestrovaneVersionNotice;
}
