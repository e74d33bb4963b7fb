#!/usr/bin/env bash
# Opens a TMX file in the window under a range of address-space limits (ulimit -v), then
# does Select All + Copy, a sort by a header click, and reads the clipboard back as another
# program would; with VIEWS=1 it opens the Unit Details panel (F4) and File > Properties
# instead. Each operation of each limit is classified:
#   worked      the program answers afterwards and showed no message
#   message     it showed the out-of-memory message ("Not enough memory to ...") and
#               answers once the message is closed
#   WRONG: ...  it showed another message (a failure reported as something else)
#   ABORTED ... the program ended by itself (signal, "terminate called", exit status)
#   HUNG ...    still busy after LOAD_WAIT seconds, or idle but not answering
#   -           not reached (an earlier operation aborted or hung)
# The program tells of its message windows through QUENLO_MESSAGE_LOG; whether it answers
# is asked by opening its Find window (Ctrl+F) and closing it again.
#
#   tests/oom/ulimit_sweep.sh QUENLO_BINARY TMX_FILE [FROM_MB TO_MB STEP_MB]
#   environment: LOAD_WAIT (s, 300), SORT_AT ("415 45": window
#   coordinates of a header spot that sorts the first language column), VIEWS=1, KEEP_LOGS=1
# Exit status: 0 when every operation worked or showed the out-of-memory message, 1 when
# one aborted, hung or showed another message, 2 when the sweep could not run.
# The full sweep (1,000,000 units, 600 to 1600 MB) takes about an hour and is not run by
# CI; tests/oom/ulimit_sweep_small.sh runs a small one. Needs Xvfb, xdotool and xclip.
set -u
BIN=${1:?quenlo binary}; FILE=${2:?tmx file}
FROM=${3:-600}; TO=${4:-1600}; STEP=${5:-50}
LOAD_WAIT=${LOAD_WAIT:-300}
PROBE_WAIT=${PROBE_WAIT:-30}
read -r SORT_X SORT_Y <<<"${SORT_AT:-415 45}"
for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "ulimit_sweep: $tool is needed" >&2; exit 2; }
done
[ -x "$BIN" ] && [ -f "$FILE" ] || { echo "ulimit_sweep: no program '$BIN' or file '$FILE'" >&2; exit 2; }

WORK=$(mktemp -d)
# A display of its own, on the first free number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 & XPID=$!
PID=""
cleanup() {
    [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null
    kill "$XPID" 2>/dev/null
    [ -n "${KEEP_LOGS:-}" ] && echo "logs kept in $WORK" >&2 || rm -rf "$WORK"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.2; done
export DISPLAY=:$(cat "$WORK/display")
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done
FILESIZE=$(stat -c %s "$FILE")

alive() { kill -0 "$PID" 2>/dev/null && ! grep -q '^State:.*Z' /proc/"$PID"/status 2>/dev/null; }
cpu_ticks() { awk '{print $14 + $15}' /proc/"$PID"/stat 2>/dev/null || echo 0; }
bytes_read() { awk '/^rchar:/ {print $2}' /proc/"$PID"/io 2>/dev/null || echo 0; }
# Message windows opened and not yet closed, by the program's own log.
open_messages() {
    local shown closed
    shown=$(grep -c '^shown ' "$MSGLOG" 2>/dev/null); closed=$(grep -c '^closed ' "$MSGLOG" 2>/dev/null)
    echo $(( ${shown:-0} - ${closed:-0} ))
}
last_message() { grep '^shown ' "$MSGLOG" 2>/dev/null | tail -1 | cut -c7-; }
# Windows of the program with the caption given (--all: the pid AND the name must match).
windows_named() { xdotool search --all --onlyvisible --pid "$PID" --name "$1" 2>/dev/null; }
# The program's main window: the largest window it shows (its caption changes with the file,
# and a failed open leaves none of the file's name in it).
main_window() {
    local w size best="" most=0
    for w in $(xdotool search --all --onlyvisible --pid "$PID" 2>/dev/null); do
        size=$(xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Geometry:/ {split($2, d, "x"); print d[1] * d[2]}')
        [ "${size:-0}" -gt "$most" ] && { most=$size; best=$w; }
    done
    echo "$best"
}
focus() { xdotool windowfocus --sync "$1" 2>/dev/null; }

# How the program ended, once it has (sets OUT; the program is our child, so its status is ours).
ended() {
    wait "$PID" 2>/dev/null; local rc=$? why
    why=$(grep -m1 -o 'terminate called.*\|std::bad_alloc\|Aborted\|Segmentation.*' "$ERRLOG" | head -c 80)
    if [ $rc -gt 128 ]; then OUT="ABORTED (signal $((rc - 128))${why:+: $why})"
    else OUT="ABORTED (exit $rc${why:+: $why})"; fi
    PID=""
}

# Waits until a message is open, the program ended, or the Find window is up (the program
# answered Ctrl+F). Sets R to message|ended|answered|busy.
await() {   # seconds
    local t=0 limit=$(( $1 * 5 ))
    while [ $t -lt $limit ]; do
        alive || { R=ended; return; }
        [ "$(open_messages)" -gt 0 ] && { R=message; return; }
        [ -n "$(windows_named '^Find$')" ] && { R=answered; return; }
        sleep 0.2; t=$((t + 1))
    done
    R=busy
}

# Closes the open message windows (Return presses their only button). A message is logged
# before its window is mapped: windows are looked for until it has closed. The window takes
# the focus (Qt reads keys in the active window only) and the key is sent to it by its id:
# by the keyboard's focus alone it could reach the table and open a cell.
dismiss() {
    local w
    for _ in $(seq 50); do
        [ "$(open_messages)" -le 0 ] && return 0
        for w in $(windows_named '^Quenlo$'); do focus "$w"; xdotool key --window "$w" Return 2>/dev/null; done
        sleep 0.2
    done
    return 1
}

# Asks the program to answer by opening its Find window, then closes that again. Sets R.
probe() {   # seconds
    local w
    w=$(main_window); [ -n "$w" ] && focus "$w"
    xdotool key --clearmodifiers ctrl+f
    await "$1"
    if [ "$R" = answered ]; then
        for w in $(windows_named '^Find$'); do focus "$w"; xdotool key --clearmodifiers Escape; done
        for _ in $(seq 25); do [ -z "$(windows_named '^Find$')" ] && break; sleep 0.2; done
    fi
}

# Waits until the program shows a window captioned NAME (then closes it with Escape), shows
# a message, or ends. Sets R to shown|message|ended|busy.
await_window() {   # name seconds
    local t=0 limit=$(( $2 * 5 )) w
    while [ $t -lt $limit ]; do
        alive || { R=ended; return; }
        [ "$(open_messages)" -gt 0 ] && { R=message; return; }
        w=$(windows_named "$1" | head -1)
        if [ -n "$w" ]; then
            focus "$w"; xdotool key --clearmodifiers Escape
            for _ in $(seq 25); do [ -z "$(windows_named "$1")" ] && break; sleep 0.2; done
            R=shown; return
        fi
        sleep 0.2; t=$((t + 1))
    done
    R=busy
}

# Sets OUT to the outcome of an operation whose end was R.
outcome() {   # seconds waited
    case $R in
    ended) ended ;;
    busy) OUT="HUNG (busy after ${1}s)" ;;
    answered) OUT=worked ;;
    message)
        local text; text=$(last_message)
        if ! dismiss; then OUT="HUNG (message would not close)"; return; fi
        probe "$PROBE_WAIT"
        case $R in
        answered) case $text in "Not enough memory"*) OUT=message ;; *) OUT="WRONG: $text" ;; esac ;;
        ended) ended ;;
        message) OUT="WRONG: a second message: $(last_message)" ;;
        *) OUT="HUNG (after the message)" ;;
        esac ;;
    esac
}

# Waits for a load: the program ended, showed a message, or read the whole file and went
# idle (then it must answer). Sets R.
await_load() {
    local t=0 last=-1 same=0 cpu
    while [ $t -lt $(( LOAD_WAIT * 2 )) ]; do
        alive || { R=ended; return; }
        [ "$(open_messages)" -gt 0 ] && { R=message; return; }
        cpu=$(cpu_ticks)
        if [ "$cpu" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$cpu
        # Idle for 2 s after reading the whole file, or for 10 s whatever it read.
        if { [ "$(bytes_read)" -ge "$FILESIZE" ] && [ $same -ge 4 ]; } || [ $same -ge 20 ]; then
            probe "$PROBE_WAIT"; return
        fi
        sleep 0.5; t=$((t + 1))
    done
    R=busy
}

# Waits until the program has used no processor time for 2 s (a copy or a sort runs on a
# thread of its own while the window answers), a message opened, or it ended.
await_idle() {   # seconds
    local t=0 last=-1 same=0 cpu
    while [ $t -lt $(( $1 * 2 )) ]; do
        alive || return
        [ "$(open_messages)" -gt 0 ] && return
        cpu=$(cpu_ticks)
        if [ "$cpu" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$cpu
        [ $same -ge 4 ] && return
        sleep 0.5; t=$((t + 1))
    done
}

usable() { case $1 in worked|message) return 0 ;; *) return 1 ;; esac; }
FAULTS=0
row() {
    printf '%-7s | %-24s | %-24s | %-24s | %s\n' "$@"
    local c
    for c in "$2" "$3" "$4" "$5"; do
        case $c in worked|message|-|"- (no table)"|"worked ("*" bytes)") ;; *) FAULTS=$((FAULTS + 1)) ;; esac
    done
}
if [ -n "${VIEWS:-}" ]; then
    printf '%-7s | %-24s | %-24s | %-24s | %s\n' limit open "details (F4)" "properties" ""
else
    printf '%-7s | %-24s | %-24s | %-24s | %s\n' limit open "select all + copy" sort "clipboard read"
fi
for mb in $(seq "$FROM" "$STEP" "$TO"); do
    MSGLOG=$WORK/messages-$mb.log; ERRLOG=$WORK/stderr-$mb.log
    : >"$MSGLOG"
    ( ulimit -v $((mb * 1024)); ulimit -c 0; QUENLO_MESSAGE_LOG=$MSGLOG exec "$BIN" "$FILE" ) 2>"$ERRLOG" >/dev/null &
    PID=$!
    await_load; outcome "$LOAD_WAIT"; open=$OUT; copy=-; sort=-; paste=-
    w=$(main_window)
    # A file that could not be opened at all leaves the window without a table.
    if usable "$open" && { [ -z "$w" ] || last_message | grep -q "^Not enough memory to open '"; }; then
        copy="- (no table)"
    elif usable "$open" && [ -n "${VIEWS:-}" ]; then
        focus "$w"
        xdotool key --clearmodifiers F4
        probe "$LOAD_WAIT"; outcome "$LOAD_WAIT"; copy=$OUT
        if usable "$copy"; then
            # File, then its second item: Properties...
            focus "$w"
            xdotool mousemove --window "$w" 17 7 click 1
            sleep 0.5
            xdotool key --clearmodifiers Down Down Return
            await_window '^Properties$' "$LOAD_WAIT"
            [ "$R" = shown ] && probe "$PROBE_WAIT"
            outcome "$LOAD_WAIT"; sort=$OUT
        fi
    elif usable "$open"; then
        focus "$w"
        xdotool mousemove --window "$w" 300 200 click 1
        xdotool key --clearmodifiers ctrl+a ctrl+c
        await_idle "$LOAD_WAIT"; probe "$LOAD_WAIT"; outcome "$LOAD_WAIT"; copy=$OUT
        if usable "$copy"; then
            focus "$w"
            xdotool mousemove --window "$w" "$SORT_X" "$SORT_Y" click 1
            await_idle "$LOAD_WAIT"; probe "$LOAD_WAIT"; outcome "$LOAD_WAIT"; sort=$OUT
        fi
        if usable "$sort" && [ "$copy" = worked ]; then
            # Another program asks for the copied text, which is converted on demand.
            bytes=$(timeout "$LOAD_WAIT" xclip -o -selection clipboard 2>/dev/null | wc -c)
            if alive; then
                probe "$PROBE_WAIT"; outcome "$PROBE_WAIT"; paste=$OUT
                [ "$paste" = worked ] && paste="worked ($bytes bytes)"
                [ "$bytes" = 0 ] && [ "$OUT" = worked ] && paste="EMPTY"
            else
                ended; paste=$OUT
            fi
        fi
    fi
    row "${mb}MB" "$open" "$copy" "$sort" "$paste"
    if [ -n "$PID" ]; then kill -9 "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; PID=""; fi
done
[ $FAULTS -eq 0 ]
