#!/usr/bin/env bash
# Compiles every product translation unit of a configured and built Linux
# build for Windows, syntax only, with Debian's MinGW-w64 cross compiler and
# Qt's win32-g++ mkspec, windows.h forced in ahead of each unit. A POSIX-only
# header, a GNU extension or a name that windows.h takes as a macro fails here
# instead of on a Windows build machine.
#
# What it cannot see: MSVC (its dialect, its warnings, its /utf-8 reading of
# the sources), the Windows SDK's own headers (MinGW-w64 brings its own), and
# the link: there is no Qt for Windows here, so Linux's Qt headers stand in.
#
# Usage: scripts/check-windows.sh BUILD_DIR
# Prints one line for each unit that does not compile, with its file and the
# compiler's first error, then "N passed, N failed" (", N skipped" for the
# generated files of targets that were not built); exits 1 on any failure.
set -euo pipefail

cxx=x86_64-w64-mingw32-g++-posix
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "check-windows: $cxx not found; install Debian's package g++-mingw-w64-x86-64 (scripts/deps.sh does)" >&2
  exit 2
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "check-windows: python3 not found; install Debian's package python3 (scripts/deps.sh does)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-windows: $build/compile_commands.json not found; configure the build first" >&2
  exit 2
fi
source_root=$(cd "$(dirname "$0")/.." && pwd)

exec python3 - "$cxx" "$source_root" "$build" <<'EOF'
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

cxx, source_root, build = sys.argv[1:4]
product_folders = {"app", "canfw", "commands", "labels", "link", "model", "ui"}


def product_unit(path):
    """Whether a unit belongs to the product; generated ones are looked up first,
    as the build folder may lie inside the source tree."""
    for root, generated in ((build, True), (source_root, False)):
        rel = os.path.relpath(path, root)
        if rel.startswith(".."):
            continue
        return rel.split(os.sep)[0] in product_folders, generated
    return False, False


def arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def windows_flags(entry):
    """The unit's own include and define flags, with Windows in place of Linux."""
    args = arguments(entry)[1:]
    flags = []
    i = 0
    while i < len(args):
        arg = args[i]
        i += 1
        # -isystem and -iquote take their value apart, -I, -D and -U either way.
        opt = next((o for o in ("-isystem", "-iquote", "-I", "-D", "-U")
                    if arg == o or (len(o) == 2 and arg.startswith(o))), None)
        if opt is None:
            continue
        if arg == opt:
            if i == len(args):
                break
            value = args[i]
            i += 1
        else:
            value = arg[len(opt):]
        if opt in ("-D", "-U"):
            # Debian's QtKeychain brings QtDBus, which Windows does not use.
            if value != "QT_DBUS_LIB":
                flags.append(opt + value)
            continue
        value = os.path.normpath(os.path.join(entry["directory"], value))
        if "/QtDBus" in value:
            continue
        if value.endswith("/mkspecs/linux-g++"):
            value = value[: -len("linux-g++")] + "win32-g++"
        flags += ["-I" + value] if opt == "-I" else [opt, value]
    return flags


def first_error(output):
    lines = [l for l in output.splitlines() if l.strip()]
    for line in lines:
        if re.search(r"\berror\b", line):
            return line
    return lines[0] if lines else "the compiler failed without a message"


def shown(path):
    rel = os.path.relpath(path, source_root)
    return path if rel.startswith("..") else rel


with open(os.path.join(build, "compile_commands.json")) as f:
    entries = json.load(f)

units = {}
skipped = 0
for entry in entries:
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    is_product, generated = product_unit(path)
    if not is_product or path in units:
        continue
    if generated and not os.path.exists(path):
        skipped += 1
        units[path] = None
        continue
    units[path] = windows_flags(entry)

todo = sorted(p for p, flags in units.items() if flags is not None)
if not todo:
    print(f"check-windows: no product units in {build}/compile_commands.json", file=sys.stderr)
    sys.exit(2)
mkspec = next((v for flags in units.values() if flags for v in flags if v.endswith("/mkspecs/win32-g++")), None)
if mkspec and not os.path.isdir(mkspec):
    print(f"check-windows: Qt's win32-g++ mkspec folder {mkspec} not found", file=sys.stderr)
    sys.exit(2)


# Debian puts QtKeychain's headers in /usr/include, which CMake leaves out of
# the commands as the compiler's own folder. The cross compiler must not see
# the rest of that folder (glibc's headers), so a folder holding only them
# stands in for it.
shadow = tempfile.TemporaryDirectory(prefix="check-windows-")
for name in ("qt5keychain",):
    for root in ("/usr/local/include", "/usr/include"):
        if os.path.isdir(os.path.join(root, name)):
            os.symlink(os.path.join(root, name), os.path.join(shadow.name, name))
            break


def compile_unit(path):
    cmd = [cxx, "-fsyntax-only", "-std=c++17", "-DUNICODE", "-D_UNICODE",
           "-include", "QtCore/qt_windows.h"] + units[path] + ["-isystem", shadow.name, path]
    run = subprocess.run(cmd, cwd=build, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return path, run.returncode, run.stdout


failed = 0
with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
    for path, code, output in pool.map(compile_unit, todo):
        if code != 0:
            failed += 1
            print(f"FAILED {shown(path)}: {first_error(output).replace(source_root + '/', '')}", flush=True)

summary = f"{len(todo) - failed} passed, {failed} failed"
if skipped:
    summary += f", {skipped} skipped"
print(summary)
sys.exit(1 if failed else 0)
EOF
