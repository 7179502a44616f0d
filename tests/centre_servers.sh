#!/usr/bin/env bash
# The centre's servers for the tests, on loopback ports nobody uses: Apache httpd with mod_dav as
# scripts/centre-server.sh sets it up (a staff account and the devices tab1 and tab2), and nginx
# with its DAV module, which overwrites a file silently. Their addresses, accounts and process ids
# go to FOLDER/servers.env (readable by its owner alone).
#
#   centre_servers.sh start FOLDER    centre_servers.sh stop FOLDER
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
command="$1"
folder="$2"

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

case "$command" in
start)
    "$0" stop "$folder" 2>/dev/null || true
    rm -rf "$folder"
    mkdir -p "$folder"
    folder="$(realpath "$folder")"
    umask 077
    apache_port="$(free_port)"
    nginx_port="$(free_port)"
    staff_password="staff-$RANDOM$RANDOM"
    tab1_password="tab1-$RANDOM$RANDOM"
    tab2_password="tab2-$RANDOM$RANDOM"
    printf '%s\n' "$staff_password" |
        "$root/scripts/centre-server.sh" setup "$folder/apache" --port "$apache_port" >/dev/null
    printf '%s\n' "$tab1_password" | "$root/scripts/centre-server.sh" add-device "$folder/apache" tab1
    printf '%s\n' "$tab2_password" | "$root/scripts/centre-server.sh" add-device "$folder/apache" tab2
    apache_pid="$("$root/scripts/centre-server.sh" start "$folder/apache")"
    # The same over HTTPS with the centre's own authority, and a second server with another
    # authority for the same address, started only when a test swaps them.
    https_port="$(free_port)"
    https_fingerprint=""
    for name in https https-other; do
        made="$(printf '%s\n' "$staff_password" | "$root/scripts/centre-server.sh" setup \
            "$folder/$name" --port "$https_port" --https)"
        [ "$name" = https ] && https_fingerprint="$(sed -n 's/^certificate fingerprint: //p' <<<"$made")"
        printf '%s\n' "$tab1_password" | "$root/scripts/centre-server.sh" add-device "$folder/$name" tab1
    done
    "$root/scripts/centre-server.sh" start "$folder/https" >/dev/null

    mkdir -p "$folder/nginx/"{logs,temp,centre}
    printf '%s\n' "$tab1_password" | htpasswd -i -c -5 "$folder/nginx/users" tab1 2>/dev/null
    cat >"$folder/nginx/nginx.conf" <<EOF
daemon on;
# The files belong to whoever runs the tests, root or not.
user $(id -un) $(id -gn);
pid $folder/nginx/nginx.pid;
error_log $folder/nginx/logs/error.log;
events {}
http {
    access_log off;
    client_body_temp_path $folder/nginx/temp/body;
    proxy_temp_path $folder/nginx/temp/proxy;
    fastcgi_temp_path $folder/nginx/temp/fastcgi;
    uwsgi_temp_path $folder/nginx/temp/uwsgi;
    scgi_temp_path $folder/nginx/temp/scgi;
    server {
        listen 127.0.0.1:$nginx_port;
        location /centre/ {
            alias $folder/nginx/centre/;
            dav_methods PUT MKCOL MOVE;
            create_full_put_path off;
            auth_basic "Tavlo centre";
            auth_basic_user_file $folder/nginx/users;
        }
    }
}
EOF
    nginx -p "$folder/nginx" -c "$folder/nginx/nginx.conf" 2>/dev/null
    for _ in $(seq 50); do
        [ -s "$folder/nginx/nginx.pid" ] && break
        sleep 0.1
    done
    cat >"$folder/servers.env" <<EOF
apache_folder=$folder/apache
apache_url=http://127.0.0.1:$apache_port/centre/
apache_pid=$apache_pid
nginx_folder=$folder/nginx
nginx_url=http://127.0.0.1:$nginx_port/centre/
https_folder=$folder/https
https_other_folder=$folder/https-other
https_url=https://localhost:$https_port/centre/
https_fingerprint=$https_fingerprint
nginx_pid=$(cat "$folder/nginx/nginx.pid")
staff_password=$staff_password
tab1_password=$tab1_password
tab2_password=$tab2_password
EOF
    ;;
stop)
    # By the process ids the servers wrote; Apache may have been stopped and started by a test.
    for pid_file in "$folder"/{apache,https,https-other}/run/httpd.pid "$folder/nginx/nginx.pid"; do
        [ -s "$pid_file" ] || continue
        pid="$(cat "$pid_file")"
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
    ;;
*)
    echo "usage: centre_servers.sh start|stop FOLDER" >&2
    exit 2
    ;;
esac
