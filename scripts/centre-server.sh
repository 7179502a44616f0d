#!/usr/bin/env bash
# A centre's WebDAV folder on Apache httpd with mod_dav, in a folder of its own, run by an ordinary
# user: the devices put their sealed session files under centre/inbox/<device>/, the staff computer
# reads and moves them, and the browser build is served from the same address so a tablet needs
# nothing but it.
#
#   centre-server.sh setup FOLDER [--port N] [--bind ADDRESS] [--site DIRECTORY] [--staff NAME]
#                          [--https [--name HOST]...]
#       Writes FOLDER/httpd.conf, the empty centre folder and the staff account. The password of
#       each account is asked for (or read, one per line, from standard input when it is no
#       terminal); it is kept only as a bcrypt hash in FOLDER/users. With --https the folder is
#       served over TLS (mod_ssl) with a certificate from a certificate authority of the centre's
#       own, made here (FOLDER/tls/), for this computer's name, the --name given, localhost and
#       its addresses; the authority's fingerprint is printed for the devices' carers to compare.
#   centre-server.sh add-device FOLDER NAME
#       An upload-only account for one device: it may make folders and put new files under
#       centre/inbox/NAME/ and read centre.pub, nothing else.
#   centre-server.sh start FOLDER      Starts the server and prints its process id.
#   centre-server.sh stop FOLDER       Stops the server this folder's pid file names.
#
# The address to give the devices is https://ADDRESS:PORT/centre/ (http:// without --https, where
# passwords travel readable).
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

# The centre's own certificate authority and this server's certificate, signed by it, for names
# and addresses; the authority's key never leaves FOLDER/tls. Prints the authority's fingerprint:
# the SHA-256 of its DER bytes in groups of four, as the devices show it.
make_certificates() {  # bind name...
    local tls="$folder/tls" bind="$1" names=() entry
    shift
    mkdir -p "$tls"
    names=("DNS:localhost" "IP:127.0.0.1" "DNS:$(hostname)")
    for entry in "$@"; do
        if [[ "$entry" =~ ^[0-9.]+$ ]]; then names+=("IP:$entry"); else names+=("DNS:$entry"); fi
    done
    [ "$bind" = 0.0.0.0 ] || [ "$bind" = 127.0.0.1 ] || names+=("IP:$bind")
    for entry in $(hostname -I 2>/dev/null || true); do
        [[ "$entry" =~ ^[0-9.]+$ ]] && names+=("IP:$entry")
    done
    local san
    san="$(printf '%s\n' "${names[@]}" | sort -u | paste -sd, -)"
    openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 3650 \
        -subj "/CN=Tavlo centre authority $(date +%Y-%m-%d)" \
        -addext "basicConstraints=critical,CA:TRUE,pathlen:0" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" \
        -keyout "$tls/authority.key" -out "$tls/authority.pem" 2>/dev/null
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
        -subj "/CN=$(hostname)" -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
    printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$san" \
        >"$tls/server.ext"
    openssl x509 -req -in "$tls/server.csr" -CA "$tls/authority.pem" -CAkey "$tls/authority.key" \
        -CAcreateserial -days 825 -extfile "$tls/server.ext" -out "$tls/server.pem" 2>/dev/null
    # The server shows its authority after its own certificate, so a device can be asked about it.
    cat "$tls/server.pem" "$tls/authority.pem" >"$tls/chain.pem"
    chmod 600 "$tls"/*.key
}

authority_fingerprint() {
    openssl x509 -in "$folder/tls/authority.pem" -outform DER | sha256sum | cut -c1-64 |
        tr a-f A-F | sed 's/..../& /g; s/ $//'
}

case "$command" in
setup)
    port=8080 bind=127.0.0.1 site="" staff=staff https=0 names=()
    while [ $# -gt 0 ]; do
        case "$1" in
        --https) https=1; shift ;;
        --name) names+=("$2"); shift 2 ;;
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
    scheme=http tls_lines=""
    if [ "$https" = 1 ]; then
        make_certificates "$bind" "${names[@]}"
        scheme=https
        tls_lines="LoadModule socache_shmcb_module $modules/mod_socache_shmcb.so
LoadModule ssl_module $modules/mod_ssl.so
SSLEngine on
SSLCertificateFile \"$folder/tls/chain.pem\"
SSLCertificateKeyFile \"$folder/tls/server.key\"
SSLProtocol -all +TLSv1.2 +TLSv1.3
SSLSessionCache \"shmcb:$folder/run/ssl_cache(512000)\"
SSLRandomSeed startup builtin"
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
$tls_lines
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
    echo "set up in $folder: $scheme://$bind:$port/centre/"
    # The staff computer's "기관 연결" needs this name with the password just given.
    echo "기관 컴퓨터의 기기 이름(직원 계정): $staff"
    if [ "$https" = 1 ]; then
        echo "certificate fingerprint: $(authority_fingerprint)"
    fi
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
