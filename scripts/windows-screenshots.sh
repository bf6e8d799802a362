#!/usr/bin/env bash
# Shows both windows as Windows shows them (Qt's windows platform under Wine, Wine's fonts and
# window frames, on an Xvfb display) and saves them into docs/: the converter's main window, its
# plot (--plot), the plot's statistics and XY map, the plot comparing two recordings, the plot of a recording cut inside a frame,
# and the manager's, in English and in Russian, from the programs laid out as the installer lays
# them out.
#   scripts/windows-screenshots.sh [BUILD_FOLDER]      (default build-windows)
set -euo pipefail
source "$(dirname "$0")/windows-build.sh"

install_packages xvfb xdotool imagemagick

folder="$(realpath -m "${1:-$repo_root/build-windows}")"
mkdir -p "$folder"
windows_build "$folder"
if [ "$with_windows" = OFF ]; then
    exit 1
fi

# A display of our own, and a Wine prefix of its own started on it. Wine draws the frames and
# captions itself in a desktop window (every program of this prefix runs in it), without its
# task bar.
display=":$((100 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
shots="$folder/screenshots"
start_wine "$shots"
trap 'wineserver --kill >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true' EXIT
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Screenshots /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Screenshots /d 1280x800 /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops\Screenshots' /v EnableShell /t REG_DWORD \
    /d 0 /f </dev/null >/dev/null 2>&1

# The suite as installed: Install.ini, Manager\, kv-tarvex\ with its data.
suite="$WINEPREFIX/drive_c/Screenshots"
rm -rf "$suite"
cmake --install "$folder" --prefix "$suite" >/dev/null
version="$(project_version)"
printf '[APP_1]\r\nDir=C:\\Screenshots\r\nName=kv-tarvex\r\nVer=%s\r\nDate=16.12.2026\r\n' \
    "$version" > "$suite/Install.ini"
# An archived earlier version, so the manager has one to offer.
mkdir -p "$suite/kv-tarvex/History/Application"
# A recording cut inside a frame, as a pulled cable leaves it: its plot says so.
head -c 50000 "$suite/kv-tarvex/sample.osc" > "$suite/kv-tarvex/cut.osc"
cp "$suite/kv-tarvex/kv-tarvex.exe" "$suite/kv-tarvex/History/Application/kv-tarvex 1.04 01.06.2026.exe"
# A later trip to compare with: the sample without its first 40 frames (96-byte header, 14
# channels of two bytes).
{ head -c 96 "$suite/kv-tarvex/sample.osc"; tail -c +$((96 + 40 * 28 + 1)) "$suite/kv-tarvex/sample.osc"; } \
    > "$suite/kv-tarvex/later.osc"

# shot FILE LANGUAGE FOLDER PROGRAM [ARGUMENTS...]: starts the program in FOLDER of the suite
# with the converter's settings naming LANGUAGE (the manager takes its language from there too)
# and holding the line $extra_setting when it is set, waits for its window, presses $shot_keys
# and types $shot_typed with Return when they are set, and saves the desktop cut to the window.
extra_setting=""
shot_keys=""
shot_typed=""
shot() {
    local file="$1" language="$2" program_folder="$3"
    shift 3
    {
        printf 'Language %s {}\r\n' "$language"
        # As the converter's Language menu leaves them: the manager takes the code page of its
        # texts from its language file.
        [ -n "$extra_setting" ] && printf '%s {}\r\n' "$extra_setting"
        printf 'Launch_Excel False {}\r\n'
    } > "$suite/kv-tarvex/kv-tarvex.ini"
    # Wine's font engine draws no text in line edits and combo boxes; FreeType draws them.
    (cd "$suite/$program_folder" && LC_ALL=C exec setsid wine "$@" \
        -platform windows:fontengine=freetype </dev/null >>"$shots/programs.log" 2>&1 &)
    local desktop=""
    for i in $(seq 1 120); do
        desktop="$(xdotool search --name 'Screenshots - Wine desktop' 2>/dev/null | head -1 || true)"
        [ -n "$desktop" ] && break
        sleep 0.5
    done
    if [ -z "$desktop" ]; then
        echo "windows-screenshots: $* showed no window" >&2
        exit 1
    fi
    sleep 6  # started, laid out and painted
    if [ -n "$shot_keys" ]; then
        # Keys to the window in front (a plot's buttons through its focus chain), then time for
        # what they open to be made and painted.
        # shellcheck disable=SC2086
        xdotool key --delay 150 $shot_keys
        sleep 6
    fi
    if [ -n "$shot_typed" ]; then
        # A file name into the dialog the keys opened.
        xdotool type --delay 60 "$shot_typed"
        xdotool key Return
        sleep 6
    fi
    import -window "$desktop" "$shots/desktop.png"
    # The desktop is one colour around the window: cut to the window with its frame.
    convert "$shots/desktop.png" -trim +repage "$repo_root/docs/$file"
    echo "docs/$file: $(identify -format '%wx%h' "$repo_root/docs/$file")"
    wineserver --kill >/dev/null 2>&1 || true
    wineserver --wait >/dev/null 2>&1 || true
    wineserver --persistent </dev/null >/dev/null 2>&1
}

for language in English Russian; do
    shot "windows-tarvex-$language.png" "$language" kv-tarvex \
        'C:\Screenshots\kv-tarvex\kv-tarvex.exe' 'C:\Screenshots\kv-tarvex\sample.osc'
    shot "windows-tarvex-plot-$language.png" "$language" kv-tarvex \
        'C:\Screenshots\kv-tarvex\kv-tarvex.exe' --plot 'C:\Screenshots\kv-tarvex\sample.osc'
    # Every channel ticked, at the size the plot opens at on the 1280 x 800 desktop.
    extra_setting="Plot_Channels KV_ECU.cfg:1,2,3,4,5,6,7,8,9,10,11,12,13,14"
    shot "windows-tarvex-plot-all-$language.png" "$language" kv-tarvex \
        'C:\Screenshots\kv-tarvex\kv-tarvex.exe' --plot 'C:\Screenshots\kv-tarvex\sample.osc'
    extra_setting=""
    # The plot's Statistics and XY map: the sixth and seventh buttons from Show all.
    shot_keys="Tab Tab Tab Tab Tab space"
    shot "windows-tarvex-statistics-$language.png" "$language" kv-tarvex \
        'C:\Screenshots\kv-tarvex\kv-tarvex.exe' --plot 'C:\Screenshots\kv-tarvex\sample.osc'
    shot_keys="Tab Tab Tab Tab Tab Tab space"
    shot "windows-tarvex-xy-$language.png" "$language" kv-tarvex \
        'C:\Screenshots\kv-tarvex\kv-tarvex.exe' --plot 'C:\Screenshots\kv-tarvex\sample.osc'
    # Compare..., the eighth: the file dialog takes the later trip's name.
    shot_keys="Tab Tab Tab Tab Tab Tab Tab space"
    shot_typed='C:\Screenshots\kv-tarvex\later.osc'
    shot "windows-tarvex-compared-$language.png" "$language" kv-tarvex \
        'C:\Screenshots\kv-tarvex\kv-tarvex.exe' --plot 'C:\Screenshots\kv-tarvex\sample.osc'
    shot_keys=""
    shot_typed=""
    shot "windows-tarvex-plot-cut-$language.png" "$language" kv-tarvex \
        'C:\Screenshots\kv-tarvex\kv-tarvex.exe' --plot 'C:\Screenshots\kv-tarvex\cut.osc'
    shot "windows-manager-$language.png" "$language" Manager 'C:\Screenshots\Manager\Manager.exe'
done
rm -f "$shots/desktop.png"
