#!/usr/bin/env bash
# Makes a sample suite for the manager: two applications with archived versions and recovery
# points, Install.ini, the manager's folder, and a Russian language file for the first
# application.
#   scripts/make-sample-suite.sh [FOLDER]      (default: build/sample-suite)
# Then: cd FOLDER/Manager && kv-manager   (or manager-cli status)
set -euo pipefail

repo_root="$(cd "$(dirname "$0")/.." && pwd)"
suite="${1:-$repo_root/build/sample-suite}"
if [ -e "$suite" ]; then
    echo "make-sample-suite: $suite exists; give a new folder" >&2
    exit 1
fi
mkdir -p "$suite/Manager"
suite="$(cd "$suite" && pwd)"

crlf() { sed 's/$/\r/'; }

# A stand-in program: a script that stays ten minutes, so Run and Set have something to start.
# It runs as /bin/sh SCRIPT and is found by the script's path; its short sleeps end soon after
# the manager stops it.
program() {
    printf '#!/bin/sh\n# %s\ni=0\nwhile [ $i -lt 600 ]; do sleep 1; i=$((i + 1)); done\n' "$2" > "$1"
    chmod +x "$1"
}

application() {  # NAME VER DATE OLD_VER OLD_DATE
    local name="$1" app="$suite/$1"
    mkdir -p "$app/History/Application" "$app/History/Recovery" "$app/Language"
    program "$app/$name.exe" "$name $2"
    program "$app/History/Application/$name $2 $3.exe" "$name $2"
    program "$app/History/Application/$name $4 $5.exe" "$name $4"
    printf '[Application]\nName=%s\nVer=%s\nDate=%s\n' "$name" "$2" "$3" | crlf \
        > "$app/History/Application/Application.ini"
    printf 'Language %s\n' "English" | crlf > "$app/$name.ini"
    printf 'Mode=workshop\n' | crlf > "$app/settings.ini"

    # Two recovery points, registered, each with the settings and the program of the time.
    local register="$app/History/Recovery/Recovery.ini" k=0
    printf '[Recovery]\nCountner=2\n' | crlf > "$register"
    for point in "2026.11.02 09-15-00" "2026.12.01 17-40-12"; do
        k=$((k + 1))
        mkdir -p "$app/History/Recovery/$point"
        printf 'Mode=point %s\n' "$k" | crlf > "$app/History/Recovery/$point/settings.ini"
        cp "$app/History/Application/$name $4 $5.exe" "$app/History/Recovery/$point/$name.exe"
        printf '[Recovery]\nCountner=2\n[File_1]\nDir=%s\nName=settings.ini\n[File_2]\nDir=%s\nName=%s.exe\nDate=%s\nVer=%s\n' \
            "${app}" "${app}" "$name" "$5" "$4" | crlf > "$app/History/Recovery/$point/Recovery.ini"
        printf '[Dir_%s]\nName=%s\n' "$k" "$point" | crlf >> "$register"
    done
}

application Tool 1.05 01.06.2012 1.04 01.05.2012
application Tuner 2.10 15.03.2013 2.00 01.02.2013

printf '[APP_1]\nDir=%s\nName=Tool\nVer=1.05\nDate=01.06.2012\n[APP_2]\nDir=%s\nName=Tuner\nVer=2.10\nDate=15.03.2013\n' \
    "$suite" "$suite" | crlf > "$suite/Install.ini"

# The manager's texts in Russian (Windows-1251), used when Tool.ini says Language Russian.
cp "$repo_root/data/Manager_Russian.lng" "$suite/Tool/Language/Russian.lng"

echo "Sample suite: $suite"
echo "Russian texts: set 'Language Russian' and 'Russian_C 204' in $suite/Tool/Tool.ini"
