#!/usr/bin/env bash
# A centre's records end to end, against a real Apache with mod_dav that this script sets up with
# scripts/centre-server.sh on a loopback port (serving the browser build too) and stops by its
# process id: the staff computer publishes the centre's key (tavlo --fetch-centre); a tablet, the
# page in headless Chromium by touch, joins, plays, and plays again while the server is down and
# through a reload; the desktop game under Xvfb plays as the same player; the staff computer then
# fetches, and the player's records must hold every session once, in time order, while no file on
# the server holds the player's name or a moment of play readable. Last the same over HTTPS with
# the centre's own certificate authority: the staff computer trusts it as its carer confirmed it,
# and a tablet's Chromium has it installed in its certificate store.
#
# usage: test-centre.sh PATH_TO_TAVLO
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$(realpath "$1")"
source "$root/scripts/lib.sh"
install_missing apache2 apache2-utils chromium python3 xvfb x11-utils xdotool faketime libnss3-tools openssl
command -v npm >/dev/null || install_missing nodejs npm
site="$(bash "$root/scripts/build-web.sh" | tail -n 1)"
(cd "$root/tests/web" && npm ci --no-audit --no-fund >/dev/null)
work="$(mktemp -d)"
umask 077
centre="$work/centre"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
staff_password="staff-$RANDOM$RANDOM"
web_password="web-$RANDOM$RANDOM"
desk_password="desk-$RANDOM$RANDOM"
printf '%s\n' "$staff_password" | bash "$root/scripts/centre-server.sh" setup "$centre" \
    --port "$port" --site "$site" >/dev/null
printf '%s\n' "$web_password" | bash "$root/scripts/centre-server.sh" add-device "$centre" tab-web
printf '%s\n' "$desk_password" | bash "$root/scripts/centre-server.sh" add-device "$centre" tab-desk
bash "$root/scripts/centre-server.sh" start "$centre" >/dev/null
read -r display xvfb < <(start_xvfb 1440x900)
stop_all() {
    # The tests may have stopped and started Apache: its pid file names the one running now.
    [ -s "$centre/run/httpd.pid" ] && kill "$(cat "$centre/run/httpd.pid")" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap stop_all EXIT
address="http://127.0.0.1:$port/centre/"

# A computer's "기관 연결" as the corner keeps it.
write_link() {  # records user password [centre.pub]
    mkdir -p "$1"
    python3 - "$@" "$address" <<'PYTHON'
import csv, sys
records, user, password = sys.argv[1:4]
address = sys.argv[-1]
key = open(sys.argv[4]).read() if len(sys.argv) > 5 else ""
rows = [("centre_address", address), ("centre_user", user), ("centre_password", password)]
if key:
    rows.append(("centre_key", key))
with open(f"{records}/settings.csv", "w", newline="", encoding="utf-8") as file:
    writer = csv.writer(file, lineterminator="\r\n")
    writer.writerow(("setting", "value"))
    writer.writerows(rows)
PYTHON
}

echo "-- the staff computer publishes the centre's key"
staff="$work/staff"
write_link "$staff" staff "$staff_password"
run_staff() {
    XDG_DATA_HOME="$work/staff-data" "$game" --records-dir "$staff" --fetch-centre
}
[ "$(run_staff)" = "가져왔습니다: 새 기록 0개" ]
[ "$(stat -c %a "$work/staff-data/Tavlo/centre-keys.txt" 2>/dev/null ||
     stat -c %a "$(find "$work/staff-data" -name centre-keys.txt)")" = 600 ]
fingerprint="$(python3 - "$centre/centre/centre.pub" <<'PYTHON'
import base64, hashlib, sys
key = base64.b64decode(open(sys.argv[1]).read().split("\n")[1])
digest = hashlib.blake2b(key, digest_size=32).hexdigest().upper()[:16]
print("-".join(digest[i:i + 4] for i in range(0, 16, 4)))
PYTHON
)"

echo "-- a tablet in Chromium, by touch, with the server down for a while"
TAVLO_URL="http://127.0.0.1:$port/" TAVLO_SCREENSHOTS="$root/build/web-screenshots" \
    TAVLO_CENTRE_FOLDER="$centre" TAVLO_CENTRE_SCRIPT="$root/scripts/centre-server.sh" \
    TAVLO_DEVICE_PASSWORD="$web_password" TAVLO_FINGERPRINT="$fingerprint" \
    TAVLO_PLAYER_CODE_FILE="$work/code" node --test "$root/tests/web/centre_test.mjs"
code="$(cat "$work/code")"

echo "-- the desktop game under Xvfb, as the same person added there by a carer, an hour earlier"
desk="$work/desk"
write_link "$desk" tab-desk "$desk_password" "$centre/centre/centre.pub"
# Her own code on this device: the staff computer matches her by name, then by this code. Her
# game here answers with Enter on whatever is focused, so it does not wait after a wrong answer.
printf 'code,name,colour,created_at,last_level,last_played_at,wait_for_right\r\npdesk0000001,김영희,#4e89b0,2028-12-01T09:00:00,0,,0\r\n' \
    >"$desk/players.csv"
libfaketime="$(dpkg -L libfaketime | grep '/libfaketime.so.1$')"
DISPLAY="$display" TZ=UTC LD_PRELOAD="$libfaketime" FAKETIME="@2028-12-31 20:00:00" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 XDG_DATA_HOME="$work/desk-data" \
    "$game" --records-dir "$desk" >"$work/desk-out" 2>&1 &
pid=$!
window="$(DISPLAY="$display" game_window)"
# The picker: Enter takes the first tile, the only player.
DISPLAY="$display" xdotool windowactivate --sync "$window" 2>/dev/null || true
DISPLAY="$display" xdotool key Return
sleep 0.5
DISPLAY="$display" play_first_level "$window" "$desk"
# On to the next level and back to the menu from its first question: the session ends, and the
# game sends it while nobody plays.
DISPLAY="$display" xdotool key space
sleep 0.5
DISPLAY="$display" xdotool key Escape
for _ in $(seq 300); do
    [ -n "$(ls -A "$centre/centre/inbox/tab-desk" 2>/dev/null)" ] && break
    sleep 0.1
done
kill -HUP "$pid"
wait "$pid"
if [ -z "$(ls -A "$centre/centre/inbox/tab-desk")" ]; then
    echo "the desktop's session never arrived"
    cat "$work/desk-out"
    find "$desk" -type f | sed "s|^$desk/|   |"
    tail -n 5 "$centre/logs/access.log"
    exit 1
fi
[ -z "$(ls -A "$desk/outbox")" ] || { echo "the desktop's outbox still holds files"; exit 1; }

echo "-- the staff computer fetches: every session once, in time order"
[ "$(run_staff)" = "가져왔습니다: 새 기록 3개, 새 사람: 김영희" ]
[ "$(run_staff)" = "가져왔습니다: 새 기록 0개" ]
python3 - "$staff" <<'PYTHON'
import csv, pathlib, sys
records = pathlib.Path(sys.argv[1])
# One person, whichever device's code the staff computer met first.
players = list(csv.DictReader((records / "players.csv").open(encoding="utf-8", newline="")))
assert [p["name"] for p in players] == ["김영희"], players
code = players[0]["code"]
folder = records / "players" / code
[sessions] = folder.glob("*_sessions.csv")
[answers] = folder.glob("*_answers.csv")
rows = list(csv.DictReader(sessions.open(encoding="utf-8", newline="")))
started = [row["started_at"] for row in rows]
# The desktop's clock runs on from 20:00; the page's is pinned.
assert started[0].startswith("2028-12-31T20:00:"), started
assert started[1:] == ["2028-12-31T21:00:00", "2028-12-31T21:10:00"], started
answered = list(csv.DictReader(answers.open(encoding="utf-8", newline="")))
for start in started:
    assert sum(row["started_at"] == start for row in answered) == 3, (start, len(answered))
print(f"   {len(rows)} sessions and {len(answered)} answers of {code}, in time order")
PYTHON

echo "-- nothing on the server is readable"
for readable in 김영희 "$code" pdesk0000001 2028-12-31 kelmi "$web_password" "$desk_password"; do
    if grep -rqF -- "$readable" "$centre/centre"; then
        echo "the server's folder holds '$readable' readable"
        exit 1
    fi
done
if grep -qF -- "$web_password" "$centre/logs/"*; then
    echo "a password is in the server's logs"
    exit 1
fi
echo "   $(find "$centre/centre/done" -type f | wc -l) sealed files taken, none readable"

echo "-- over HTTPS with the centre's own authority: the staff computer trusts it, a tablet's browser has it installed"
secure="$work/centre-https"
secure_port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
printf '%s\n' "$staff_password" | bash "$root/scripts/centre-server.sh" setup "$secure" \
    --port "$secure_port" --site "$site" --https >"$work/secure-setup"
printf '%s\n' "$web_password" | bash "$root/scripts/centre-server.sh" add-device "$secure" tab-web
bash "$root/scripts/centre-server.sh" start "$secure" >/dev/null
stop_secure() { [ -s "$secure/run/httpd.pid" ] && kill "$(cat "$secure/run/httpd.pid")" 2>/dev/null || true; }
trap 'stop_secure; stop_all' EXIT
secure_address="https://localhost:$secure_port/"
# The staff computer, whose carer confirmed the authority's fingerprint on "기관 연결".
secure_staff="$work/secure-staff"
address="${secure_address}centre/" write_link "$secure_staff" staff "$staff_password"
python3 - "$secure_staff/settings.csv" "$secure/tls/authority.pem" <<'PYTHON'
import csv, sys
with open(sys.argv[1], "a", newline="", encoding="utf-8") as file:
    csv.writer(file, lineterminator="\r\n").writerow(("centre_authority", open(sys.argv[2]).read()))
PYTHON
run_secure_staff() {
    XDG_DATA_HOME="$work/secure-staff-data" "$game" --records-dir "$secure_staff" --fetch-centre
}
[ "$(run_secure_staff)" = "가져왔습니다: 새 기록 0개" ]
# The tablet's browser store holds the centre's authority, trusted for servers.
nss_home="$work/tablet-home"
mkdir -p "$nss_home/.pki/nssdb"
certutil -N -d "sql:$nss_home/.pki/nssdb" --empty-password
certutil -A -d "sql:$nss_home/.pki/nssdb" -n "Tavlo centre" -t "C,," -i "$secure/tls/authority.pem"
TAVLO_HTTPS_URL="$secure_address" TAVLO_HTTPS_FOLDER="$secure" TAVLO_HTTPS_HOME="$nss_home" \
    TAVLO_DEVICE_PASSWORD="$web_password" \
    node --test --test-name-pattern "over HTTPS" "$root/tests/web/centre_test.mjs"
[ "$(run_secure_staff)" = "가져왔습니다: 새 기록 1개, 새 사람: 박철수" ]
for readable in 박철수 2028-12-31 "$web_password" "$staff_password"; do
    if grep -rqF -- "$readable" "$secure/centre" "$secure/logs"; then
        echo "the HTTPS server's folder or logs hold '$readable' readable"
        exit 1
    fi
done
echo "   the tablet's session came over HTTPS, and the staff computer fetched it"
