# How the scripts that drive a program under a test's X server start it and end it, with all it
# started; sourced, not run.
#
# StartProgram COMMAND [ARGUMENT...]: starts COMMAND in the background in a session, and so a
#   process group, of its own, and sets programPid (the group's id too). Sourcing this file also
#   makes the script end the group whenever it ends, a timeout's SIGTERM or a Ctrl-C included.
# StopProgram: asks the whole group to end (SIGTERM), gives it two seconds, then ends what is
#   left with SIGKILL (strace -o FILE ignores SIGTERM, and a program may hang), and reaps
#   COMMAND. Waits for nothing without a bound.
programPid=""

StartProgram() {
    setsid "$@" &
    programPid=$!
}

# Whether a process of the group, other than one that has ended and waits to be reaped, is left.
GroupAlive() {
    ps -o stat= -s "$programPid" 2>/dev/null | grep -qv '^Z'
}

StopProgram() {
    [ -n "$programPid" ] || return 0
    kill -TERM "-$programPid" 2>/dev/null
    stopTries=0
    while GroupAlive && [ "$stopTries" -lt 20 ]; do
        stopTries=$((stopTries + 1))
        sleep 0.1
    done
    kill -KILL "-$programPid" 2>/dev/null
    wait "$programPid" 2>/dev/null
    programPid=""
}

trap 'StopProgram' EXIT
trap 'exit 1' TERM INT HUP
