#!/usr/bin/env python3
"""Checks the interface's translation catalogues: every text of the sources present and translated,
the same placeholders as the Russian source, nothing left over from a text that no longer exists.
Usage: check_catalogues.py <fresh.ts> <catalogue.ts>...
where fresh.ts is what the translation tool extracts from the sources now."""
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


def sources(path):
    return {(context.findtext("name"), message.findtext("source"))
            for context in ET.parse(path).getroot().iter("context") for message in context.iter("message")}


def main():
    expected = sources(sys.argv[1])
    faults = []
    for path in sys.argv[2:]:
        for name, source in sorted(expected - sources(path)):
            faults.append(f"{path}: [{name}] {source!r}: missing; bring the catalogue up to date")
        faults += check(path)
    for fault in faults:
        print(fault)
    print(f"{len(sys.argv) - 2} catalogues checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
