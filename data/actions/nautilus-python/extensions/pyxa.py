# Pyxa's entries in the context menu of Nautilus 43 and later (nautilus-python, API 4.0).
# Each entry runs pyxa-shellext with the selected local paths; files of other locations
# (network shares, the trash) are left out.

import os
import subprocess

SHELLEXT = "@PYXA_SHELLEXT@"

try:
    import gi

    gi.require_version("Nautilus", "4.0")
    from gi.repository import GObject, Nautilus
except (ImportError, ValueError):
    # Another Nautilus API, or no Nautilus at all: offer nothing.
    Nautilus = None


def local_paths(files):
    paths = []
    for file in files:
        path = file.get_location().get_path()
        if path:
            paths.append(path)
    return paths


def is_container(path):
    return os.path.basename(path).lower().endswith(".pyxa")


def entries_for(paths):
    """The (verb, caption) pairs offered for the selected paths, in menu order."""
    if not paths:
        return []
    if len(paths) == 1 and is_container(paths[0]):
        return [("open", "Open Pyxa file...")]
    entries = [("add", "Add to Pyxa file...")]
    if len(paths) > 1:
        entries.append(("add-within", "Add to Pyxa (within Folder)..."))
    return entries


def run_shellext(verb, paths):
    # Never through a shell: the paths are arguments as they are.
    subprocess.Popen([SHELLEXT, verb] + paths, start_new_session=True)


if Nautilus is not None:

    class PyxaMenuProvider(GObject.GObject, Nautilus.MenuProvider):
        def get_file_items(self, files):
            paths = local_paths(files)
            items = []
            for verb, caption in entries_for(paths):
                item = Nautilus.MenuItem(name="Pyxa::" + verb, label=caption, icon="pyxa")
                item.connect("activate", self.activate, verb, paths)
                items.append(item)
            return items

        def activate(self, _item, verb, paths):
            run_shellext(verb, paths)
