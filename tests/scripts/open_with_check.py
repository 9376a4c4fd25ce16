#!/usr/bin/python3
"""Checks through GIO (the library GNOME's, Cinnamon's, MATE's and Xfce's
file managers ask) that a desktop entry is offered to open every kind of
file and folders and is the default application of none.

Usage: open_with_check.py ENTRY.desktop [RECORDER OUTPUT]

The entry is put into a private $XDG_DATA_HOME/applications, beside a
private system folder holding a file manager, a text editor, an image
viewer, a PDF viewer and a hex editor, before /usr/share (the system's
MIME database). The types are checked twice: with those handlers and with
the system's alone. With RECORDER (the entry's program, which writes its
arguments to OUTPUT, each ended by a NUL byte), the entry is also launched
through GIO with names that need quoting. Exit status 0 passes, 1 fails,
77 when GIO's Python bindings or update-desktop-database are missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile

TYPES = ["text/plain", "image/png", "application/pdf", "application/octet-stream", "inode/directory"]
HANDLERS = {
    "files.desktop": "inode/directory",
    "editor.desktop": "text/plain",
    "viewer.desktop": "image/png",
    "reader.desktop": "application/pdf",
    "hexedit.desktop": "application/octet-stream",
}
NAMES = ["plain", "two words", "it's \"quoted\"", "50% $HOME `id`"]


def child(entry_id, recorder, output):
    """Runs in a process whose environment names the private folders."""
    import gi
    gi.require_version("Gio", "2.0")
    from gi.repository import Gio

    faults = []
    app = Gio.DesktopAppInfo.new(entry_id)
    if app is None:
        return ["GIO cannot load %s" % entry_id]
    for t in TYPES:
        default = Gio.AppInfo.get_default_for_type(t, False)
        if default is not None and default.get_id() == entry_id:
            faults.append("%s is the default application for %s" % (entry_id, t))
        # Offered: among the applications registered for the type, or shown
        # in the "other applications" every chooser lists for any file.
        registered = [a.get_id() for a in Gio.AppInfo.get_all_for_type(t)]
        others = [a.get_id() for a in Gio.AppInfo.get_all() if a.should_show() and a.supports_files()]
        if entry_id not in registered and entry_id not in others:
            faults.append("%s is not offered for %s" % (entry_id, t))
    if recorder:
        folder = tempfile.mkdtemp()
        paths = [os.path.join(folder, n) for n in NAMES]
        files = [Gio.File.new_for_path(p) for p in paths]
        context = Gio.AppLaunchContext()
        app.launch(files, context)
        for _ in range(100):
            if os.path.exists(output):
                break
            import time
            time.sleep(0.05)
        with open(output, "rb") as f:
            got = [w.decode() for w in f.read().split(b"\0")[:-1]]
        if got[-len(paths):] != paths:
            faults.append("launched with %r, expected to end with %r" % (got, paths))
        shutil.rmtree(folder)
    return faults


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--child":
        faults = child(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else "", sys.argv[4] if len(sys.argv) > 4 else "")
        for f in faults:
            print(f)
        return 1 if faults else 0
    try:
        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio  # noqa: F401
    except (ImportError, ValueError):
        print("skipped: GIO's Python bindings are missing (Debian: python3-gi, gir1.2-glib-2.0)")
        return 77
    if shutil.which("update-desktop-database") is None:
        print("skipped: update-desktop-database is missing (Debian: desktop-file-utils)")
        return 77
    entry = sys.argv[1]
    recorder = sys.argv[2] if len(sys.argv) > 2 else ""
    output = sys.argv[3] if len(sys.argv) > 3 else ""
    entry_id = os.path.basename(entry)
    failed = False
    with tempfile.TemporaryDirectory() as top:
        data = os.path.join(top, "data", "applications")
        system = os.path.join(top, "system", "applications")
        os.makedirs(data)
        os.makedirs(system)
        shutil.copy(entry, data)
        # GIO loads an entry only when its program is found: a stand-in
        # for every program named by a bare name.
        bin_dir = os.path.join(top, "bin")
        os.makedirs(bin_dir)
        for name in ["kelvash", "handler"]:
            with open(os.path.join(bin_dir, name), "w") as f:
                f.write("#!/bin/sh\n")
            os.chmod(os.path.join(bin_dir, name), 0o755)
        for desktop, mime in HANDLERS.items():
            with open(os.path.join(system, desktop), "w") as f:
                f.write("[Desktop Entry]\nType=Application\nName=%s\nExec=handler %%F\nMimeType=%s;\n"
                        % (desktop, mime))
        for folder in (data, system):
            subprocess.run(["update-desktop-database", "-q", folder], check=True)
        for label, dirs in (("with handlers", os.path.join(top, "system") + ":/usr/share"),
                            ("with the system's alone", "/usr/share")):
            env = dict(os.environ, HOME=top, XDG_DATA_HOME=os.path.join(top, "data"),
                       XDG_CONFIG_HOME=os.path.join(top, "config"), XDG_CONFIG_DIRS=os.path.join(top, "etc"),
                       XDG_DATA_DIRS=dirs, PATH=bin_dir + ":" + os.environ.get("PATH", ""))
            env.pop("XDG_CURRENT_DESKTOP", None)  # no desktop's own list of defaults
            words = [sys.executable, __file__, "--child", entry_id]
            if recorder and label == "with handlers":
                words += [recorder, output]
            run = subprocess.run(words, env=env, capture_output=True, text=True)
            if run.returncode != 0:
                failed = True
                print("%s (%s):\n%s%s" % (entry_id, label, run.stdout, run.stderr))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
