#!/usr/bin/env python3
"""Joins the GPU kernel files, in the order given, and every shared header they include into one
text, and writes it as a NUL-terminated C++ constant.

    inline_source.py INCLUDE_DIR OUTPUT_CPP VARIABLE KERNEL_FILE...

Each quoted include is inlined once, recursively and in include order, between a comment line that
names the header before its text and one after it; `#line` directives keep compiler messages naming
the header and its own line. A later include of a header already in the text becomes a one-line
comment. Includes in angle brackets stay as they are (the host part of a header is skipped by the
GPU compiler's preprocessor). Three host spellings are rewritten for GLSL: the `namespace qls`
lines and `qls::` prefixes go, `static_assert` lines go, and QLS_CONST_ARRAY(T, name, n, ...)
becomes `const T name[n] = T[n](...)` (GLSL has no variadic macros). Lines are never added or
removed inside a file, so every `#line` stays true.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"\s*$')
NAMESPACE_OPEN = re.compile(r"^\s*namespace\s+qls\s*\{\s*(//.*)?$")
NAMESPACE_CLOSE = re.compile(r"^\s*\}\s*//\s*namespace\s+qls\s*$")
STATIC_ASSERT = re.compile(r"^\s*static_assert\s*\(.*\)\s*;\s*(//.*)?$")


def split_arguments(text):
    """Top-level comma-separated arguments of a macro call's parenthesised text."""
    parts, depth, current = [], 0, []
    for ch in text:
        if ch == "," and depth == 0:
            parts.append("".join(current))
            current = []
            continue
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        current.append(ch)
    parts.append("".join(current))
    return parts


def rewrite_const_arrays(text):
    out, start = [], 0
    while True:
        at = text.find("QLS_CONST_ARRAY(", start)
        if at < 0:
            out.append(text[start:])
            return "".join(out)
        line_start = text.rfind("\n", 0, at) + 1
        line = text[line_start:at].lstrip()
        if line.startswith("#define") or line.startswith("//"):
            end = at + len("QLS_CONST_ARRAY(")
            out.append(text[start:end])
            start = end
            continue
        open_at = at + len("QLS_CONST_ARRAY")
        depth, close_at = 0, open_at
        for close_at in range(open_at, len(text)):
            if text[close_at] == "(":
                depth += 1
            elif text[close_at] == ")":
                depth -= 1
                if depth == 0:
                    break
        args = split_arguments(text[open_at + 1 : close_at])
        if len(args) < 4:
            sys.exit("QLS_CONST_ARRAY needs a type, a name, a count and values")
        kind, name, count = (a.strip() for a in args[:3])
        values = ",".join(args[3:])
        out.append(text[start:at])
        out.append(f"const {kind} {name}[{count}] = {kind}[{count}]({values.lstrip()})")
        start = close_at + 1


def rewrite(text):
    lines = []
    for line in text.split("\n"):
        if NAMESPACE_OPEN.match(line) or NAMESPACE_CLOSE.match(line) or STATIC_ASSERT.match(line):
            line = ""
        lines.append(line.replace("qls::", ""))
    return rewrite_const_arrays("\n".join(lines))


class Joiner:
    def __init__(self, include_dir):
        self.include_dir = include_dir
        self.inlined = set()
        self.used = []

    def join(self, path, name):
        self.used.append(path)
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        out = []
        for number, line in enumerate(lines, start=1):
            found = INCLUDE.match(line)
            if not found:
                out.append(line)
                continue
            header = found.group(1)
            if header in self.inlined:
                out.append(f"// {header}: included above")
                continue
            header_path = os.path.join(self.include_dir, header)
            if not os.path.exists(header_path):
                sys.exit(f"{name}:{number}: no header {header} in {self.include_dir}")
            self.inlined.add(header)
            out.append(f"// ==== {header} ====")
            out.append(f'#line 1 "{header}"')
            out.append(self.join(header_path, header))
            out.append(f"// ==== end of {header} ====")
            out.append(f'#line {number + 1} "{name}"')
        return rewrite("\n".join(out))


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    include_dir, output, variable = sys.argv[1:4]
    joiner = Joiner(include_dir)
    text = "// The frame engine's GPU kernels with the shared pixel maths they include, joined at build time.\n"
    for index, kernel_file in enumerate(sys.argv[4:]):
        name = os.path.basename(kernel_file)
        # The first file opens with #version, which nothing but comments may precede.
        if index > 0:
            text += f'#line 1 "{name}"\n'
        text += joiner.join(kernel_file, name) + "\n"
    if ")qlsgpu\"" in text:
        sys.exit("the kernel text contains the raw string's delimiter")
    namespace, _, name = variable.rpartition("::")
    definition = (
        f'extern const char {name}[] = R"qlsgpu({text})qlsgpu";\n'
        f"extern const std::size_t {name}Length = sizeof({name}) - 1;\n"
    )
    if namespace:
        definition = f"namespace {namespace} {{\n\n{definition}\n}} // namespace {namespace}\n"
    cpp = "// Made at build time by shaders/glsl/inline_source.py; do not edit.\n#include <cstddef>\n\n" + definition
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output, "w", encoding="utf-8") as f:
        f.write(cpp)


if __name__ == "__main__":
    main()
