#!/usr/bin/env bash
# Cross-builds everything for Windows with MinGW-w64 (warnings as errors): the cores, both
# command-line programs, both windows against a static Qt for MinGW, and their test suites; runs
# the suites under Wine (the windows' on the offscreen platform), then makes the NSIS installer,
# installs it silently under Wine, converts the sample with the installed programs, checks the
# suite's layout, shortcuts and file type, and uninstalls it.
#   scripts/windows-tests.sh [BUILD_FOLDER]      (default build-windows)
# Without a Qt for MinGW (scripts/windows-build.sh) the windows and the installer are left out.
set -euo pipefail
source "$(dirname "$0")/windows-build.sh"

folder="$(realpath -m "${1:-$repo_root/build-windows}")"
mkdir -p "$folder"
windows_build "$folder"
start_wine "$folder"

# Every test has its own time limit; this one catches a ctest that waits for anything else.
status=0
timeout --kill-after=30 3000 ctest --test-dir "$folder" --output-on-failure --parallel 2 \
    --timeout 900 || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "windows-tests: ctest under Wine did not end within 50 minutes and was stopped" >&2
fi
if [ "$status" -ne 0 ]; then
    exit 1
fi

if [ "$with_windows" = OFF ]; then
    exit 0
fi

# The installer: installed silently, used, and uninstalled. Into a folder named in scripts that
# no one code page holds together, as a user folder may be named, under a Western system (Wine
# takes the code page 1252 from the C.UTF-8 locale; UTF-8 passes the names between Linux and
# Wine).
export LC_ALL=C.UTF-8
cmake --build "$folder" --target installer
installer="$folder/kv-service-tools-$(project_version)-win64.exe"
target='C:\Пользователи Σ\kv-service-tools'
root="$WINEPREFIX/drive_c/Пользователи Σ/kv-service-tools"
menu="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/KV Service Tools"
rm -rf "$root"
# NSIS takes the folder after /D= unquoted, blanks and all: Wine quotes an argument that holds a
# blank, so the folder goes as words that Wine joins with blanks.
# shellcheck disable=SC2086
in_wine 300 "$installer" /S /D=$target
for file in Install.ini Uninstall.exe Manager/Manager.exe Manager/manager-cli.exe \
    kv-tarvex/kv-tarvex.exe kv-tarvex/tarvex-cli.exe kv-tarvex/KV_ECU.cfg kv-tarvex/Russian.lng \
    kv-tarvex/sample.osc kv-tarvex/Language/Russian.lng; do
    if [ ! -f "$root/$file" ]; then
        echo "windows-tests: the installer left out $file" >&2
        exit 1
    fi
done
# Every program the installer lays out imports only DLLs that Windows itself has: Wine brings
# more (zlib1.dll, for one), so a program that runs under Wine may not start on a clean PC.
# The list: Windows' own DLLs that the programs, a static Qt and the NSIS uninstaller use.
system_dlls=" kernel32.dll msvcrt.dll shell32.dll advapi32.dll authz.dll comdlg32.dll comctl32.dll
    d3d11.dll d3d9.dll dwmapi.dll dwrite.dll dxgi.dll gdi32.dll imm32.dll netapi32.dll ole32.dll
    oleaut32.dll shcore.dll shlwapi.dll user32.dll userenv.dll uxtheme.dll version.dll winmm.dll
    ws2_32.dll wtsapi32.dll crypt32.dll bcrypt.dll secur32.dll setupapi.dll winspool.drv"
system_dlls=" $(echo $system_dlls) "  # one blank between names, and around them
while IFS= read -r -d '' program; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p'); do
        name="$(tr '[:upper:]' '[:lower:]' <<<"$dll")"
        if [[ "$name" != api-ms-win-* && "$system_dlls" != *" $name "* ]]; then
            echo "windows-tests: ${program#"$root/"} imports $dll, which Windows does not have" >&2
            exit 1
        fi
    done
done < <(find "$root" -iname '*.exe' -print0)
echo "installed programs import only Windows' own DLLs"
# Windows' profile functions write a name outside the code page whole only into a UTF-16 file.
if [ "$(head -c 2 "$root/Install.ini" | od -An -tx1 | tr -d ' ')" != fffe ]; then
    echo "windows-tests: the installer wrote Install.ini in the code page, not in UTF-16" >&2
    exit 1
fi
for shortcut in Tarvex.lnk Manager.lnk Uninstall.lnk; do
    [ -f "$menu/$shortcut" ] || { echo "windows-tests: no Start-menu shortcut $shortcut" >&2; exit 1; }
done
# The command of the file type, read from an export (UTF-16): reg query's output passes the
# console's code page, which turns the folder's name into "?".
file_type() {
    local export="$WINEPREFIX/drive_c/file-type.reg"
    rm -f "$export"
    wine reg export 'HKCU\Software\Classes\KV.Recording\shell\open\command' 'C:\file-type.reg' \
        </dev/null >/dev/null 2>&1 || true
    [ -f "$export" ] && iconv -f UTF-16 -t UTF-8 "$export" | sed -e 's/\\"/"/g' -e 's/\\\\/\\/g'
    rm -f "$export"
}
if ! file_type | grep -q -F -- "--folder \"$target\\kv-tarvex\""; then
    echo "windows-tests: .osc recordings do not open in the converter: $(file_type)" >&2
    exit 1
fi

# The installed window converts the sample in its own folder as the installed tarvex-cli.exe
# does, from a recording in another folder, as a double-clicked recording would be.
work="$(mktemp -d)"
trap 'rm -rf "$work"; wineserver --kill >/dev/null 2>&1 || true' EXIT
reference="$WINEPREFIX/drive_c/reference"
rm -rf "$reference" && mkdir -p "$reference"
cp "$root/kv-tarvex/sample.osc" "$work/"
cp "$root/kv-tarvex/sample.osc" "$reference/"
(cd "$root/kv-tarvex" && in_wine 120 tarvex-cli.exe convert -f xlsx 'C:\reference\sample.osc')
# The window's first run writes a workbook (the first start's format) and opens it as well
# (Launch_Excel); Wine has no program for it, which the window says, with how to choose one.
said="$(cd "$work" && in_wine 120 "$root/kv-tarvex/kv-tarvex.exe" -platform offscreen \
    --folder "$target\kv-tarvex" --convert sample.osc 2>&1)"
cmp "$work/sample.xlsx" "$reference/sample.xlsx"
if ! grep -q -F 'sample.xlsx: no program is set to open .xlsx files. To choose one' <<<"$said"; then
    echo "windows-tests: the window did not say that no program opens .xlsx files: $said" >&2
    exit 1
fi
# Windows shows Qt's icon of the program (IDI_ICON1) in the title bars and the taskbar.
for program in kv-tarvex/kv-tarvex.exe Manager/Manager.exe; do
    if ! grep -q -a -P 'I\x00D\x00I\x00_\x00I\x00C\x00O\x00N\x001\x00' "$root/$program"; then
        echo "windows-tests: $program has no icon named IDI_ICON1, which Qt gives its windows" >&2
        exit 1
    fi
done
rm -rf "$reference"
[ -f "$root/kv-tarvex/kv-tarvex.ini" ] || { echo "windows-tests: the converter kept no settings" >&2; exit 1; }
echo "installed kv-tarvex.exe converted the sample as tarvex-cli.exe does and kept its settings"

# The installed manager finds the suite above its folder: the converter in slot 1.
status="$(cd "$root/Manager" && in_wine 120 manager-cli.exe status)"
if ! grep -q "slot 1: kv-tarvex" <<<"$status"; then
    echo "windows-tests: the installed manager does not see the converter: $status" >&2
    exit 1
fi
echo "installed manager-cli.exe sees the converter in slot 1"

# Uninstalled: what was installed goes, the settings the converter wrote stay.
in_wine 300 "$root/Uninstall.exe" /S
# The uninstaller runs on from a copy of itself; removing Uninstall.exe is the last thing it does.
for i in $(seq 1 300); do
    [ ! -e "$root/Uninstall.exe" ] && break
    sleep 0.2
done
for file in Install.ini Manager/Manager.exe kv-tarvex/kv-tarvex.exe kv-tarvex/KV_ECU.cfg \
    kv-tarvex/Language/Russian.lng; do
    if [ -e "$root/$file" ]; then
        echo "windows-tests: the uninstaller left $file" >&2
        exit 1
    fi
done
[ -f "$root/kv-tarvex/kv-tarvex.ini" ] || { echo "windows-tests: the uninstaller removed the settings" >&2; exit 1; }
[ ! -e "$menu" ] || { echo "windows-tests: the uninstaller left the Start-menu folder" >&2; exit 1; }
if file_type | grep -q 'kv-tarvex.exe'; then
    echo "windows-tests: the uninstaller left the .osc file type" >&2
    exit 1
fi
echo "installer: installed, converted, uninstalled"
