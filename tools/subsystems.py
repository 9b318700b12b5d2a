"""The README's subsystem list, which tools/check-includes and tools/make-globals read.

The list is the Layout section's bullets after "The files of each subsystem in `src/`:", lowest
first, each naming its files in backticks. A name without an extension stands for the .hpp, .h and
.cpp of that name; the first bullet that names a file owns it (a later one may name a Lua table of
the same name). An X_script file that no bullet names is where X is.
"""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "src")


def stem(name):
    return name.rsplit(".", 1)[0] if "." in name else name


def source_files():
    return sorted(f for f in os.listdir(SRC) if re.search(r"\.(cpp|hpp|h)$", f))


def read_subsystems(files=None):
    """([title, ...] in order, {file: rank}) for the files of src/ the README places."""
    files = source_files() if files is None else files
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        text = f.read()
    start = text.index("The files of each subsystem in `src/`:")
    end = text.index("Beside `src/`:", start)
    bullets = re.split(r"\n- ", text[start:end])[1:]
    by_name = {}
    for name in files:
        by_name.setdefault(name, set()).add(name)
        by_name.setdefault(stem(name), set()).add(name)
    titles, rank_of = [], {}
    for rank, bullet in enumerate(bullets):
        titles.append(bullet.split(":", 1)[0].strip())
        for word in re.findall(r"`([^`]+)`", bullet):
            for name in by_name.get(word, ()):
                rank_of.setdefault(name, rank)
    for name in files:
        base = stem(name)
        if name in rank_of or not base.endswith("_script"):
            continue
        for owner in (base[: -len("_script")] + ext for ext in (".hpp", ".h", ".cpp")):
            if owner in rank_of:
                rank_of[name] = rank_of[owner]
                break
    return titles, rank_of


def subsystem_of(name, _read=[]):
    """(rank, title) of a file of src/; (len, "Not in the README's Layout") when none."""
    if not _read:
        _read.append(read_subsystems())
    titles, rank_of = _read[0]
    rank = rank_of.get(name)
    return (rank, titles[rank]) if rank is not None else (len(titles), "Not in the README's Layout")
