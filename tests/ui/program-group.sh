# How the scripts that drive a program under a test's X server start it and end it, with all it
# started; sourced, not run.
#
# StartProgram COMMAND [ARGUMENT...]: starts COMMAND in the background in a session, and so a
#   process group, of its own, and sets programPid (the group's id too). Sourcing this file also
#   makes the script end every group it started whenever it ends, a timeout's SIGTERM or a
#   Ctrl-C included.
# StopProgram: asks each of those groups to end (SIGTERM), gives it two seconds, then ends what
#   is left with SIGKILL (strace -o FILE ignores SIGTERM, and a program may hang), and reaps
#   COMMAND. Waits for nothing without a bound.
programPid=""
startedGroups=""

StartProgram() {
    setsid "$@" &
    programPid=$!
    startedGroups="$programPid $startedGroups"
}

# Whether a process of the group $1, other than one that has ended and waits to be reaped, is left.
GroupHasProcess() {
    ps -o stat= -s "$1" 2>/dev/null | grep -qv '^Z'
}

# Whether the program started last is still there.
GroupAlive() {
    [ -n "$programPid" ] && GroupHasProcess "$programPid"
}

EndGroup() {
    kill -TERM "-$1" 2>/dev/null
    stopTries=0
    while GroupHasProcess "$1" && [ "$stopTries" -lt 20 ]; do
        stopTries=$((stopTries + 1))
        sleep 0.1
    done
    kill -KILL "-$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

StopProgram() {
    for group in $startedGroups; do
        EndGroup "$group"
    done
    startedGroups=""
    programPid=""
}

trap 'StopProgram' EXIT
trap 'exit 1' TERM INT HUP
