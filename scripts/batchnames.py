"""File-local names that two sources of one target would share in a batch compile.

Run through scripts/check_batch_names.sh. Declarations come from universal-ctags (scopes,
kinds, `static`); uses from a scan of each source's tokens with comments, strings and
character literals removed, leaving out names reached through `.`, `->` or `::`, which a
neighbour's file-local name cannot take over.
"""
import collections
import json
import os
import re
import subprocess
import sys

# same: what a using-declaration names, or an alias's whole line: a neighbour's alike
# declaration means the same entity
Local = collections.namedtuple("Local", "line what space same")

# ctags kinds that declare a name a neighbour could meet
DECLARING = {"function", "prototype", "variable", "enum", "enumerator", "struct", "class",
             "union", "typedef", "macro", "name"}

IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def strip_source(text):
    """The text with comments, string and character literals blanked (newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
            continue
        if c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
            continue
        if c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")
                                                      or text[i - 2:i] in ("u8",) or text[i - 1] in "uUL"):
            m = re.match(r'R"([^()\\\s]{0,16})\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i + m.end())
                end = n if end < 0 else end + len(m.group(1)) + 2
                out.append(" " + "\n" * text.count("\n", i, end))
                i = end
                continue
        if c in "\"'":
            # a digit separator (1'000) is not a character literal
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum() \
                    and re.match(r"[0-9]", _number_start(text, i)):
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" ")
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def _number_start(text, i):
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] in "'_."):
        j -= 1
    return text[j:i]


def free_uses(text):
    """{identifier: [lines]} of the names used without `.`, `->` or `::` before them."""
    uses = collections.defaultdict(list)
    line = 1
    last_end = 0
    for m in IDENT.finditer(text):
        line += text.count("\n", last_end, m.start())
        last_end = m.start()
        before = text[max(0, m.start() - 3):m.start()].rstrip()
        if before.endswith(".") or before.endswith("->") or before.endswith("::"):
            # `::name` alone (the global namespace) still meets file-local names
            if not (before.endswith("::") and _global_qualified(text, m.start())):
                continue
        lines = uses[m.group(0)]
        if not lines or lines[-1] != line:
            lines.append(line)
    return uses


# kinds of ctags whose name is met first in its own scope: a class member, a local, a
# parameter; the line that declares one is no use of a neighbour's name
OWN_SCOPE = {"member", "local", "parameter", "tparam"}


def without_own_declarations(uses, tags):
    own = collections.defaultdict(set)
    for t in tags:
        if t["kind"] in OWN_SCOPE:
            own[t["name"]].add(t.get("line", 0))
    for name, lines in own.items():
        if name in uses:
            uses[name] = [n for n in uses[name] if n not in lines]
            if not uses[name]:
                del uses[name]
    return uses


def _global_qualified(text, at):
    j = text.rfind("::", 0, at)
    k = j - 1
    while k >= 0 and text[k] in " \t":
        k -= 1
    return k < 0 or not (text[k].isalnum() or text[k] in "_>)")


def include_lines_removed(text):
    return re.sub(r"(?m)^[ \t]*#[ \t]*include[^\n]*", "", text)


def run_ctags(ctags, root, files):
    """ctags' tags of every file, by file."""
    tags = collections.defaultdict(list)
    chunk = 400
    for start in range(0, len(files), chunk):
        cmd = [ctags, "--output-format=json", "--kinds-C++=+pNUlzZ", "--kinds-C=+plz",
               "--fields=+KsZnS", "--fields-C++=+{properties}", "--fields-C=+{properties}",
               "--extras=-q", "-o", "-"] + files[start:start + chunk]
        out = subprocess.run(cmd, cwd=root, check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            try:
                tag = json.loads(line)
            except ValueError:
                continue
            if tag.get("_type") == "tag":
                tags[tag["path"]].append(tag)
    return tags


def file_locals(tags, text):
    """{name: (line, what)} of the names one source declares at file scope for itself."""
    enums = {}  # enum scope path -> (scoped, scope kind of the enum)
    for t in tags:
        if t["kind"] == "enum":
            scope = t.get("scope", "")
            path = (scope + "::" if scope else "") + t["name"]
            scoped = bool(re.search(r"\benum\s+(class|struct)\b", t.get("pattern", "")))
            enums[path] = (scoped, t.get("scopeKind", ""))
    undefined = set(re.findall(r"(?m)^[ \t]*#[ \t]*undef[ \t]+([A-Za-z_]\w*)", text))
    found = {}
    for t in tags:
        kind, name = t["kind"], t["name"]
        if kind not in DECLARING or name.startswith("__anon") or name == "main" or name in NOT_NAMES:
            continue
        scope = t.get("scope", "")
        scope_kind = t.get("scopeKind", "")
        pattern = t.get("pattern", "")
        what = None
        if kind == "macro":
            if name not in undefined:
                what = "macro"
        elif kind == "enumerator":
            scoped, enum_kind = enums.get(scope, (True, ""))
            if scope_kind == "enum" and not scoped and enum_kind in ("", "namespace"):
                what = "enumerator"
        elif scope_kind not in ("", "namespace"):
            pass  # members, locals
        elif kind == "name":
            if not re.search(r"\busing\s+enum\b", pattern):  # brings enumerators, not this name
                what = "using-declaration"
        elif _anonymous(scope):
            what = "anonymous namespace"
        elif "static" in t.get("properties", "").split(","):
            what = "static"
        elif kind == "variable" and re.search(r"\b(constexpr|const)\b", pattern) and \
                not re.search(r"\b(extern|inline)\b", pattern):
            what = "constant at file scope"
        if what and name not in found:
            space = "::".join(p for p in scope.split("::") if p and not p.startswith("__anon"))
            if kind == "enumerator":
                space = "::".join(p for p in scope.split("::")[:-1] if p and not p.startswith("__anon"))
            if kind == "name":
                same = _using_target(pattern, name)
            elif kind == "typedef":
                same = re.sub(r"\s+", " ", pattern.strip("/^$"))  # an alias may be declared again alike
            else:
                same = ""
            found[name] = Local(t.get("line", 0), what, space, same)
    return found


def _using_target(pattern, name):
    m = re.search(r"\busing\s+(?:typename\s+)?([\w:]+)::" + re.escape(name) + r"\s*;", pattern)
    return m.group(1).lstrip(":") if m else ""


def spaces_of(tags):
    """The named namespaces a source opens and those it brings in with using-directives."""
    opened, brought = {""}, set()
    for t in tags:
        if t["kind"] == "namespace" and not t["name"].startswith("__anon"):
            scope = t.get("scope", "")
            parts = [p for p in scope.split("::") if p and not p.startswith("__anon")] + [t["name"]]
            opened.add("::".join(parts))
        elif t["kind"] == "using":
            brought.add(t["name"].lstrip(":"))
    return opened, brought


# Macros of GoogleTest that ctags takes for function definitions.
NOT_NAMES = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "TYPED_TEST_SUITE",
             "INSTANTIATE_TEST_SUITE_P", "REGISTER_TYPED_TEST_SUITE_P", "TYPED_TEST_SUITE_P"}


def extern_names(root):
    """Names the headers of the tree declare `extern` (constants defined in one source)."""
    names = set()
    for base, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
        for f in files:
            if f.endswith(".h"):
                with open(os.path.join(base, f), encoding="utf-8", errors="replace") as h:
                    for decl in re.findall(r"\bextern\b[^;{(]*;", h.read()):
                        decl = re.sub(r"\[[^\]]*\]", "", decl)
                        names.update(re.findall(r"([A-Za-z_]\w*)\s*(?=[,;=])", decl))
    return names


def _within(space, spaces):
    """Whether a namespace named from where it is used (perhaps relative) is one of spaces."""
    return any(s == space or s.endswith("::" + space) for s in spaces)


def _anonymous(scope):
    return any(part.startswith("__anon") for part in scope.split("::")) if scope else False


def main():
    list_file, root, ctags = sys.argv[1:4]
    kinds = set(sys.argv[4].split(",")) if len(sys.argv) > 4 else {"library"}
    with_alone = len(sys.argv) > 5 and sys.argv[5] == "1"
    targets = collections.defaultdict(list)
    with open(list_file) as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 4 or (parts[2] == "1" and not with_alone) or parts[3] not in kinds:
                continue
            target, source = parts[0], parts[1]
            if source.startswith("/"):
                source = os.path.relpath(source, root)
            if source.startswith("..") or not os.path.exists(os.path.join(root, source)):
                continue  # generated sources
            if source not in targets[target]:
                targets[target].append(source)
    files = sorted({s for sources in targets.values() for s in sources})
    tags = run_ctags(ctags, root, files)
    externs = extern_names(root)
    locals_of, uses_of, spaces = {}, {}, {}
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            raw = f.read()
        text = strip_source(raw)
        found = file_locals(tags.get(path, []), text)
        locals_of[path] = {n: l for n, l in found.items()
                           if not (l.what == "constant at file scope" and n in externs)}
        uses_of[path] = without_own_declarations(free_uses(include_lines_removed(text)), tags.get(path, []))
        spaces[path] = spaces_of(tags.get(path, []))
    clashes = 0
    for target in sorted(targets):
        sources = targets[target]
        for a in sources:
            for name, here in sorted(locals_of[a].items()):
                for b in sources:
                    if b == a or name not in uses_of[b]:
                        continue
                    opened, brought = spaces[b]
                    if here.space not in opened and here.space not in brought:
                        continue  # declared in a namespace the other source never enters
                    mine = locals_of[b].get(name)
                    if mine and b < a:
                        continue  # reported once, from the first of the two
                    if here.same and ((mine and mine.same == here.same) or
                                      (here.what == "using-declaration" and
                                       _within(here.same, opened | brought))):
                        continue  # the same entity by the same name
                    how = f"also file-local there ({mine.what}, line {mine.line})" if mine \
                        else f"named there, line {uses_of[b][name][0]}"
                    print(f"{target}: {name}: {here.what} in {a}:{here.line}; {how} in {b}")
                    clashes += 1
    if clashes:
        print(f"check_batch_names: {clashes} file-local names met by another source of their target",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
