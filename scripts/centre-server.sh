#!/usr/bin/env bash
# A centre's WebDAV folder on Apache httpd with mod_dav, in a folder of its own, run by an ordinary
# user: the devices put their sealed session files under centre/inbox/<device>/, the staff computer
# reads and moves them, and the browser build is served from the same address so a tablet needs
# nothing but it.
#
#   centre-server.sh setup FOLDER [--port N] [--bind ADDRESS] [--site DIRECTORY] [--staff NAME]
#       Writes FOLDER/httpd.conf, the empty centre folder and the staff account. The password of
#       each account is asked for (or read, one per line, from standard input when it is no
#       terminal); it is kept only as a bcrypt hash in FOLDER/users.
#   centre-server.sh add-device FOLDER NAME
#       An upload-only account for one device: it may make folders and put new files under
#       centre/inbox/NAME/ and read centre.pub, nothing else.
#   centre-server.sh start FOLDER      Starts the server and prints its process id.
#   centre-server.sh stop FOLDER       Stops the server this folder's pid file names.
#
# The address to give the devices is http://ADDRESS:PORT/centre/ (HTTPS is better; see README).
set -euo pipefail

usage() {
    sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

apache=/usr/sbin/apache2
modules=/usr/lib/apache2/modules
[ $# -ge 2 ] || usage
command="$1"
folder="$2"
shift 2

valid_name() {
    [[ "$1" =~ ^[A-Za-z0-9][A-Za-z0-9_-]{0,31}$ ]] ||
        { echo "centre-server: '$1' is not a name of letters, digits, - and _" >&2; exit 2; }
}

# Adds or replaces an account in FOLDER/users, its password read as htpasswd reads it.
set_password() {  # name
    local flags=(-B)
    [ -e "$folder/users" ] || flags+=(-c)
    if [ -t 0 ]; then
        htpasswd "${flags[@]}" "$folder/users" "$1"
    else
        local password
        IFS= read -r password || { echo "centre-server: no password for $1" >&2; exit 2; }
        printf '%s\n' "$password" | htpasswd -i "${flags[@]}" "$folder/users" "$1" 2>/dev/null
    fi
    chmod 600 "$folder/users"
}

# The access rules of the devices, one block each, made again from the folders under inbox/.
write_devices() {
    local device staff
    staff="$(cat "$folder/staff")"
    : >"$folder/devices.conf"
    for device in "$folder"/centre/inbox/*/; do
        [ -d "$device" ] || continue
        device="$(basename "$device")"
        cat >>"$folder/devices.conf" <<EOF
<Location "/centre/inbox/$device/">
    <Limit PUT MKCOL>
        Require user $device $staff
    </Limit>
    <LimitExcept PUT MKCOL>
        Require user $staff
    </LimitExcept>
</Location>
EOF
    done
}

case "$command" in
setup)
    port=8080 bind=127.0.0.1 site="" staff=staff
    while [ $# -gt 0 ]; do
        case "$1" in
        --port) port="$2"; shift 2 ;;
        --bind) bind="$2"; shift 2 ;;
        --site) site="$(realpath "$2")"; shift 2 ;;
        --staff) staff="$2"; shift 2 ;;
        *) usage ;;
        esac
    done
    valid_name "$staff"
    [[ "$port" =~ ^[0-9]+$ ]] || usage
    mkdir -p "$folder"/{centre/inbox,centre/done,centre/set-aside,logs,run,lock}
    folder="$(realpath "$folder")"
    umask 077
    printf '%s\n' "$staff" >"$folder/staff"
    set_password "$staff"
    site_lines=""
    if [ -n "$site" ]; then
        site_lines="DocumentRoot \"$site\"
<Directory \"$site\">
    Require all granted
</Directory>"
    fi
    cat >"$folder/httpd.conf" <<EOF
# Made by centre-server.sh: a WebDAV folder for the game's sealed session files.
ServerRoot "$folder"
ServerName localhost
Listen $bind:$port
PidFile "$folder/run/httpd.pid"
DefaultRuntimeDir "$folder/run"
Mutex file:$folder/lock default
ErrorLog "$folder/logs/error.log"
LogLevel warn
LoadModule mpm_event_module $modules/mod_mpm_event.so
LoadModule authz_core_module $modules/mod_authz_core.so
LoadModule authz_user_module $modules/mod_authz_user.so
LoadModule authn_core_module $modules/mod_authn_core.so
LoadModule authn_file_module $modules/mod_authn_file.so
LoadModule auth_basic_module $modules/mod_auth_basic.so
LoadModule alias_module $modules/mod_alias.so
LoadModule mime_module $modules/mod_mime.so
LoadModule dir_module $modules/mod_dir.so
LoadModule dav_module $modules/mod_dav.so
LoadModule dav_fs_module $modules/mod_dav_fs.so
TypesConfig /etc/mime.types
AddType application/wasm .wasm
DirectoryIndex index.html
# Who did what, never with a password: Basic credentials are not logged.
LogFormat "%h %u %t \"%r\" %>s %b" centre
CustomLog "$folder/logs/access.log" centre
DavLockDB "$folder/lock/DavLock"
<Directory />
    Require all denied
    AllowOverride None
</Directory>
$site_lines
Alias /centre "$folder/centre"
<Directory "$folder/centre">
    Dav On
    Options None
    AuthType Basic
    AuthName "Tavlo centre"
    AuthBasicProvider file
    AuthUserFile "$folder/users"
    Require user $staff
</Directory>
# Every device reads the centre's public key; only the staff account writes it.
<Location "/centre/centre.pub">
    <Limit GET HEAD>
        Require valid-user
    </Limit>
    <LimitExcept GET HEAD>
        Require user $staff
    </LimitExcept>
</Location>
IncludeOptional "$folder/devices.conf"
EOF
    write_devices
    echo "set up in $folder: http://$bind:$port/centre/"
    ;;
add-device)
    [ $# -eq 1 ] || usage
    valid_name "$1"
    [ -e "$folder/httpd.conf" ] || { echo "centre-server: run setup first" >&2; exit 2; }
    umask 077
    set_password "$1"
    mkdir -p "$folder/centre/inbox/$1"
    write_devices
    if [ -e "$folder/run/httpd.pid" ]; then
        "$apache" -f "$folder/httpd.conf" -k graceful
    fi
    ;;
start)
    "$apache" -f "$folder/httpd.conf" -k start
    for _ in $(seq 50); do
        [ -s "$folder/run/httpd.pid" ] && break
        sleep 0.1
    done
    cat "$folder/run/httpd.pid"
    ;;
stop)
    pid="$(cat "$folder/run/httpd.pid")"
    kill "$pid"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || exit 0
        sleep 0.1
    done
    echo "centre-server: $pid did not stop" >&2
    exit 1
    ;;
*)
    usage
    ;;
esac
