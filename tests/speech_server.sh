#!/usr/bin/env bash
# A speech-dispatcher of the tests' own, with espeak-ng and its Korean voice, on a socket in FOLDER
# (FOLDER/speechd.sock), its process id in FOLDER/server.pid; its sound goes nowhere, or with
# --spoken into FOLDER/spoken.raw through ALSA's file plugin (the null device behind it), as
# espeak-ng's raw samples. Stopped by its process id.
#
#   speech_server.sh start FOLDER [--spoken]    speech_server.sh stop FOLDER
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
command="$1"
folder="$2"
spoken="${3:-}"

case "$command" in
start)
    "$0" stop "$folder" 2>/dev/null || true
    rm -rf "$folder"
    mkdir -p "$folder/conf" "$folder/home" "$folder/run"
    folder="$(realpath "$folder")"
    cp -r /etc/speech-dispatcher/. "$folder/conf/"
    cat >>"$folder/conf/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LanguageDefaultModule "ko" "espeak-ng"
CONF
    if [ "$spoken" = --spoken ]; then
        cat >"$folder/home/.asoundrc" <<ASOUND
pcm.!default {
    type file
    slave.pcm "null"
    file "|cat >> $folder/spoken.raw"
    format "raw"
}
ASOUND
    else
        cat >"$folder/home/.asoundrc" <<'ASOUND'
pcm.!default {
    type null
}
ASOUND
    fi
    HOME="$folder/home" XDG_RUNTIME_DIR="$folder/run" setsid speech-dispatcher -s -t 0 \
        -C "$folder/conf" -S "$folder/speechd.sock" -P "$folder/run/pid" -L "$folder/run" \
        >"$folder/run/out" 2>&1 </dev/null &
    echo $! >"$folder/server.pid"
    for _ in $(seq 100); do
        [ -S "$folder/speechd.sock" ] && exit 0
        sleep 0.1
    done
    echo "speech-dispatcher did not start:"
    cat "$folder/run/out"
    exit 1
    ;;
stop)
    # speech-dispatcher 0.11 can deadlock between its own threads and then not end on SIGTERM:
    # after five seconds it is killed.
    if [ -f "$folder/server.pid" ]; then
        server="$(cat "$folder/server.pid")"
        kill -CONT "$server" 2>/dev/null || true
        kill "$server" 2>/dev/null || true
        for _ in $(seq 50); do
            still_running "$server" || break
            sleep 0.1
        done
        kill -KILL "$server" 2>/dev/null || true
        rm -f "$folder/server.pid"
    fi
    ;;
*)
    echo "usage: $0 start|stop FOLDER" >&2
    exit 2
    ;;
esac
