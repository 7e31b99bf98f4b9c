#!/usr/bin/env python3
"""Lists the C++ functions longer than a limit (60 lines unless told), longest first.

A function runs from the first line of its signature to its closing brace. Found by counting
braces over the text with comments, strings and character literals blanked out: a brace at
namespace or class level whose heading has a parenthesis (and is not an initialiser after "=")
opens a function; everything inside it, lambdas and local classes included, belongs to it.

    tools/long_functions.py [--limit N] [--exclude DIR]... PATH...

Exit status: 0 when none is over the limit, 1 otherwise.
"""
import argparse
import os
import re
import sys

SOURCE_ENDINGS = (".cpp", ".cc", ".cxx", ".h", ".hpp")
TYPE_HEADING = re.compile(r"^(?:typedef\s+)?(?:inline\s+)?(?:namespace|class|struct|union|enum)\b")
TEMPLATE_PREFIX = re.compile(r"^template\s*<")


def blank_literals(text):
    """The text with comments, string and character literals replaced by spaces (lines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator 1'000
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(" " * (j - i))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def strip_template(heading):
    while TEMPLATE_PREFIX.match(heading):
        depth, k = 0, heading.index("<")
        while k < len(heading):
            if heading[k] == "<":
                depth += 1
            elif heading[k] == ">":
                depth -= 1
                if depth == 0:
                    break
            k += 1
        heading = heading[k + 1 :].lstrip()
    return heading


def functions(path):
    """(first line, last line, heading) of every function defined in the file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = blank_literals(f.read())
    # Preprocessor lines say nothing about braces.
    text = re.sub(r"(?m)^[ \t]*#.*(?:\\\n.*)*$", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    stack = []  # "scope" (namespace, class), "function" (with start), "other" (initialisers)
    heading_start = 0
    line = 1
    found = []
    for i, c in enumerate(text):
        if c == "\n":
            line += 1
        elif c == ";" and not any(kind == "function" for kind, *_ in stack):
            heading_start = i + 1
        elif c == "{":
            if any(kind == "function" for kind, *_ in stack):
                stack.append(("other",))
                continue
            heading = strip_template(" ".join(text[heading_start:i].split()))
            if TYPE_HEADING.match(heading) or heading.startswith("extern") or not heading:
                stack.append(("scope",))
                heading_start = i + 1
            elif "(" in heading and not heading.rstrip().endswith("="):
                lead = text[heading_start:i]
                blank = lead[: len(lead) - len(lead.lstrip())]
                first = line - lead.count("\n") + blank.count("\n")  # the heading's first line
                stack.append(("function", first, heading))
            else:
                stack.append(("other",))
        elif c == "}" and stack:
            entry = stack.pop()
            if entry[0] == "function":
                found.append((entry[1], line, entry[2]))
                heading_start = i + 1
            elif entry[0] == "scope":
                heading_start = i + 1
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("paths", nargs="+")
    parser.add_argument("--limit", type=int, default=60)
    parser.add_argument("--exclude", action="append", default=[])
    args = parser.parse_args()
    excluded = [os.path.normpath(e) for e in args.exclude]
    files = []
    for p in args.paths:
        if os.path.isfile(p):
            files.append(p)
        for root, _, names in os.walk(p):
            if any(os.path.normpath(root).startswith(e) for e in excluded):
                continue
            files += [os.path.join(root, n) for n in names if n.endswith(SOURCE_ENDINGS)]
    long_ones = []
    for path in sorted(files):
        for first, last, heading in functions(path):
            length = last - first + 1
            if length > args.limit:
                long_ones.append((length, path, first, heading))
    for length, path, first, heading in sorted(long_ones, key=lambda x: (-x[0], x[1])):
        name = heading.split("(")[0].split()[-1] if heading.split("(")[0].split() else heading
        print(f"{length:4d} {path}:{first} {name}")
    print(f"{len(long_ones)} functions over {args.limit} lines in {len(files)} files")
    return 1 if long_ones else 0


if __name__ == "__main__":
    sys.exit(main())
