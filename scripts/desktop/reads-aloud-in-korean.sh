#!/usr/bin/env bash
# Read aloud in Korean through a real speech-dispatcher (tests/speech_server.sh, with espeak-ng),
# whose sound goes into a file: nothing is read before the L key, and L reads the question and its
# four options, which sox must find as seconds of speech of the right length and loudness.
#
# usage: reads-aloud-in-korean.sh PATH_TO_TAVLO
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
open_screen 1920x1080
start_speech "$work/speech"
start_game SPEECHD_ADDRESS="unix_socket:$socket" TAVLO_RECORDS_DIR="$work/spoken"
await_window
changes_picture "$window" send_key space
# A second on purpose, long enough for a reading nobody asked for to begin: there must be none.
sleep 1
[ ! -s "$speech/spoken.raw" ] || { echo "something was read before the key"; exit 1; }
# The game finds the Korean voice in the background (listing speech-dispatcher's voices takes a few
# seconds); L does nothing until then, and reads once the voice is there. L is pressed again each
# second until the reading begins, for at most half a minute.
spoken() { [ -s "$speech/spoken.raw" ]; }
for _ in $(seq 30); do
    send_key l
    within_seconds 1 spoken && break
done
# The whole reading, the question and its four options, goes into the file before it is measured:
# it has ended once the file has stopped growing for three seconds.
wait_until 30 "end of the reading" file_still "$speech/spoken.raw" 3
kill -TERM "$pid"
await_game_end "$pid" "while reading aloud"
stop_speech
[ -s "$work/speech/spoken.raw" ] || { echo "L read nothing aloud"; cat "$work/speech/run/out"; exit 1; }
# espeak-ng speaks at 22050 samples a second, 16-bit, one channel.
read -r seconds rms < <(sox -t raw -r 22050 -e signed -b 16 -c 1 "$work/speech/spoken.raw" -n stat 2>&1 |
    awk '/^Length/ { length_s = $3 } /^RMS +amplitude/ { rms = $3 } END { print length_s, rms }')
echo "the question and its four options were read in $seconds s of speech (RMS $rms)"
awk -v s="$seconds" -v r="$rms" 'BEGIN { exit !(s >= 3 && s <= 14 && r > 0.02) }' ||
    { echo "that is not the length or loudness of the prompt and four answers spoken"; exit 1; }
