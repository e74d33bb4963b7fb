#!/usr/bin/env bash
# Opens a large TMX file in the window under a range of address-space limits, then does
# Select All + Copy and a sort by a header click, and says per limit what happened:
#   worked      the window is alive and showed no message
#   message     the window is alive and shows a message (out of memory)
#   aborted     the program ended by itself (exit status, core)
# Not run by CI: it needs minutes and a file of about 500 MB.
#   tests/oom/ulimit_sweep.sh QUENLO_BINARY TMX_FILE [FROM_MB TO_MB STEP_MB]
# Needs Xvfb and xdotool; runs its own display.
set -u
BIN=${1:?quenlo binary}; FILE=${2:?tmx file}
FROM=${3:-600}; TO=${4:-1600}; STEP=${5:-50}
LOAD_WAIT=${LOAD_WAIT:-120}   # seconds a load may take
DISP=${SWEEP_DISPLAY:-:173}
Xvfb "$DISP" -screen 0 1280x800x24 >/dev/null 2>&1 & XPID=$!
trap 'kill $XPID 2>/dev/null' EXIT
sleep 1
export DISPLAY=$DISP
base=$(basename "$FILE")

# Message windows of the pid: captioned with the program's name alone, and of a dialog's
# size (a tiny helper window of Qt's bears the same name).
message_windows() {
    for w in $(xdotool search --onlyvisible --pid "$1" --name '^Quenlo$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        [ "$WIDTH" -ge 150 ] && [ "$HEIGHT" -ge 60 ] && echo "$w"
    done
}
messages() { message_windows "$1" | wc -l; }
# Closes the message windows of the pid.
dismiss() {
    for w in $(message_windows "$1"); do
        xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
        xdotool key --clearmodifiers Return; sleep 0.5
    done
}
alive() { kill -0 "$1" 2>/dev/null; }

# Waits until the pid's main window names the file and the load is over (no busy cursor
# to see from outside: the caption is set at the start, so wait for the count label's
# end via a stable window count and CPU idle).
wait_idle() {
    local pid=$1 t=0 last=-1 same=0
    while alive "$pid" && [ $t -lt "$LOAD_WAIT" ]; do
        local cpu; cpu=$(awk '{print $14+$15}' /proc/"$pid"/stat 2>/dev/null || echo 0)
        if [ "$cpu" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$cpu
        [ $same -ge 3 ] && return 0
        sleep 0.5; t=$((t + 1))
    done
}

step_result() {   # pid log
    local pid=$1
    if ! alive "$pid"; then
        wait "$pid"; local rc=$?
        local core=""; [ $rc -ge 128 ] && core=" signal $((rc - 128))"
        echo "aborted (exit $rc$core: $(grep -m1 -o 'terminate called.*\|bad_alloc.*' "$2" || true))"
        return 1
    fi
    if [ "$(messages "$pid")" -gt 0 ]; then echo "message"; return 2; fi
    echo "worked"; return 0
}

printf '%-8s %-10s %-10s %-10s\n' "limit" "open" "copy" "sort"
for mb in $(seq "$FROM" "$STEP" "$TO"); do
    log=$(mktemp)
    ( ulimit -v $((mb * 1024)); exec "$BIN" "$FILE" ) >"$log" 2>&1 &
    pid=$!
    sleep 2; wait_idle "$pid"
    open=$(step_result "$pid" "$log"); s=$?
    copy="-"; sort="-"
    if [ $s -eq 0 ] || [ $s -eq 2 ]; then
        # Dismiss a message, then Select All + Copy.
        [ $s -eq 2 ] && dismiss "$pid"
        w=$(xdotool search --onlyvisible --pid "$pid" --name "$base" | head -1)
        if [ -n "$w" ]; then
            xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
            xdotool mousemove --window "$w" 300 300 click 1
            xdotool key --clearmodifiers ctrl+a ctrl+c
            sleep 1; wait_idle "$pid"
            copy=$(step_result "$pid" "$log"); s=$?
            if [ $s -ne 1 ]; then
                [ $s -eq 2 ] && dismiss "$pid"
                # A click near the right edge of the Id column's header sorts.
                # The Id column's header, near its right edge (window coordinates).
                xdotool mousemove --window "$w" "${SORT_X:-150}" "${SORT_Y:-60}" click 1
                sleep 1; wait_idle "$pid"
                sort=$(step_result "$pid" "$log")
            fi
        fi
    fi
    printf '%-8s %-10s %-10s %-10s\n' "${mb}MB" "$open" "$copy" "$sort"
    alive "$pid" && { kill "$pid"; wait "$pid" 2>/dev/null; }
    rm -f "$log"
done
