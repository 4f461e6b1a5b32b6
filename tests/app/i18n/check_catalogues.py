#!/usr/bin/env python3
"""Checks the interface's translation catalogues: every text of the sources present and translated,
the same placeholders as the Russian source, nothing left over from a text that no longer exists; and
every Russian text written in the application layer's code (models, views, the style library, the
network camera) marked for translation, so that none reaches the user untranslated.
Usage: check_catalogues.py <fresh.ts> <source folder> <catalogue.ts>...
where fresh.ts is what the translation tool extracts from the sources now."""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%L?\d+|%n|%@|%lld")


def placeholders(text):
    return sorted(PLACEHOLDER.findall(text or ""))


def check(path):
    faults = []
    root = ET.parse(path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "missing"
            where = f"{path}: [{name}] {source!r}"
            if kind in ("vanished", "obsolete"):
                faults.append(f"{where}: left over from a text that no longer exists")
                continue
            forms = [n.text or "" for n in translation.iter("numerusform")] or [translation.text or ""]
            if kind == "unfinished" or any(not form.strip() for form in forms):
                faults.append(f"{where}: not translated")
                continue
            for form in forms:
                if placeholders(form) != placeholders(source):
                    faults.append(f"{where}: placeholders {placeholders(form)} differ from the source's "
                                  f"{placeholders(source)}")
    return faults


# The context of the messages the layers below the interface write in English.
MESSAGES = "Message"
CYRILLIC = re.compile(r"[\u0400-\u04FF]")
# A place a text's parts go: Qt's %1 or a C format's %s, %d, %zu, %.1f.
SLOT = re.compile(r"%(?:\d|[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t)?[diouxXfFeEgGcsp])")


def literals(text, single_quoted_strings=False):
    """(line, text) of each string literal outside comments, escapes left as written; literals that
    only white space separates are one, as the compiler joins them. In C++ '…' is a character; in
    QML it is a string too."""
    found, at, line, end = [], 0, 1, len(text)
    last_end = -1
    while at < end:
        if text.startswith("//", at):
            stop = text.find("\n", at)
            at = end if stop < 0 else stop
        elif text.startswith("/*", at):
            stop = text.find("*/", at + 2)
            stop = end if stop < 0 else stop + 2
            line += text.count("\n", at, stop)
            at = stop
        elif text.startswith('R"', at) and (at == 0 or not (text[at - 1].isalnum() or text[at - 1] == "_")):
            open_at = text.find("(", at + 2)
            close = ")" + text[at + 2:open_at] + '"'
            stop = text.find(close, open_at)
            found.append((line, text[open_at + 1:stop]))
            line += text.count("\n", at, stop)
            at = stop + len(close)
            last_end = at
        elif text[at] == '"' or (text[at] == "'" and not (at > 0 and text[at - 1].isalnum())):
            quote, stop = text[at], at + 1
            while stop < end and text[stop] != quote:
                stop += 2 if text[stop] == "\\" else 1
            if quote == '"' or single_quoted_strings:
                literal = text[at + 1:stop]
                if found and last_end >= 0 and not text[last_end:at].strip():
                    found[-1] = (found[-1][0], found[-1][1] + literal)
                else:
                    found.append((line, literal))
                last_end = stop + 1
            at = stop + 1
        else:
            line += text[at] == "\n"
            at += 1
    return found


# Each language's own name in the language list, the same in every interface language.
SHOWN_AS_WRITTEN = {"Русский", "Українська"}


def unmarked(folder, expected):
    """The Russian literals of the C++ and QML code under `folder` that are not a text the translation
    tool extracted, nor a piece of one between its placeholders: shown as written in every language."""
    pieces_of_sources = {piece.strip() for _, source in expected for piece in SLOT.split(source or "")}
    faults = []
    for path in sorted(pathlib.Path(folder).rglob("*")):
        if path.suffix not in (".cpp", ".h", ".qml"):
            continue
        for line, literal in literals(path.read_text(encoding="utf-8"), path.suffix == ".qml"):
            written = literal.replace("\\n", "\n").replace('\\"', '"').replace("\\'", "'")
            if not CYRILLIC.search(written) or written in SHOWN_AS_WRITTEN:
                continue
            pieces = [piece.strip() for piece in SLOT.split(written) if CYRILLIC.search(piece)]
            if not all(piece in pieces_of_sources for piece in pieces):
                faults.append(f"{path}:{line}: {literal!r} is not marked for translation")
    return faults


def sources(path):
    return {(context.findtext("name"), message.findtext("source"))
            for context in ET.parse(path).getroot().iter("context") for message in context.iter("message")}


def main():
    expected = sources(sys.argv[1])
    faults = unmarked(sys.argv[2], expected)
    catalogues = sys.argv[3:]
    for path in catalogues:
        # Russian is the source language: its catalogue holds the messages written in English only.
        wanted = {text for text in expected if text[0] == MESSAGES} if path.endswith("_ru.ts") else expected
        for name, source in sorted(wanted - sources(path)):
            faults.append(f"{path}: [{name}] {source!r}: missing; bring the catalogue up to date")
        faults += check(path)
    for fault in faults:
        print(fault)
    print(f"{len(catalogues)} catalogues checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
