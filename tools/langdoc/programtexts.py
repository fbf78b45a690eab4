#!/usr/bin/python3
"""The program's own texts (src/lang/programtexts.h) and their translations.

    programtexts.py [CODE...]             per language, the ids still missing and
                                          the rows that break a rule; exit 1 if any
    programtexts.py --template CODE       the missing rows of CODE with their English
                                          text, to paste into the file and translate
    programtexts.py --english             every id with its English text

The files are resources/lang/added/<code>.tsv: "Id<TAB>text" lines, "#" comments.
The rules (the test tst_programtexts holds the same): every id has a text; a
text keeps English's placeholders (%1, %2); a menu item keeps one mnemonic "&"
where English has one (Chinese and Japanese write English's letter in brackets
at the end: "切り取り(&T)"), and a text has no other single "&" ("&&" shows
one); a text ends in a colon (":" or "：") where English does, and only there.
"""

import ast
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
HEADER = ROOT / "src" / "lang" / "programtexts.h"
LANGDATA = ROOT / "tools" / "langdoc" / "langdata.py"
ADDED = ROOT / "resources" / "lang" / "added"
BRACKET_MNEMONICS = {"ja", "zh-CN", "zh-TW", "ko"}


def block_codes():
    # Read without importing langdata, which needs ICU.
    tree = ast.parse(LANGDATA.read_text(encoding="utf-8"))
    for node in tree.body:
        if isinstance(node, ast.Assign) and any(getattr(t, "id", None) == "BLOCK_CODES" for t in node.targets):
            return node.value.func.value.value.split()
    raise SystemExit(f"{LANGDATA}: no BLOCK_CODES")


def english_texts():
    texts = {}
    for number, line in enumerate(HEADER.read_text(encoding="utf-8").split("\n"), 1):
        item = re.fullmatch(r'\s*X\((\w+), "((?:[^"\\]|\\.)*)"\)\s*\\?\s*', line)
        if item:
            if item[1] in texts:
                raise SystemExit(f"{HEADER}:{number}: {item[1]} appears twice")
            texts[item[1]] = re.sub(r"\\(.)", r"\1", item[2])
    if not texts:
        raise SystemExit(f"{HEADER}: no X(Id, \"text\") lines")
    return texts


def read_file(path):
    texts, problems = {}, []
    if not path.exists():
        return texts, [f"{path.name}: missing"]
    for number, line in enumerate(path.read_text(encoding="utf-8-sig").split("\n"), 1):
        line = line.rstrip("\r")
        if not line.strip() or line.startswith("#"):
            continue
        if "\t" not in line:
            problems.append(f"line {number}: no tab between the id and the text")
            continue
        key, text = line.split("\t", 1)
        if key in texts:
            problems.append(f"line {number}: {key} appears twice")
        elif not text.strip():
            problems.append(f"line {number}: {key} has no text")
        else:
            texts[key] = text
    return texts, problems


def placeholders(text):
    return sorted(re.findall(r"%\d", text))


def mnemonics(text):
    return re.findall(r"&(?!&)(.)", text.replace("&&", ""))


def ends_with_colon(text):
    return text.endswith(":") or text.endswith("\uff1a")


def without_colon(text):
    # A label's bracketed mnemonic stands before its colon: "翻訳(&T)：".
    return text[:-1] if ends_with_colon(text) else text


def rule_problems(code, key, english, text):
    problems = []
    if placeholders(text) != placeholders(english):
        problems.append(f"{key}: placeholders {placeholders(text)}, English has {placeholders(english)}")
    marks = mnemonics(english)
    if len(mnemonics(text)) != len(marks):
        problems.append(f"{key}: {len(mnemonics(text))} mnemonic(s), English has {len(marks)}")
    elif marks and code in BRACKET_MNEMONICS and not without_colon(text).endswith(f"(&{marks[0].upper()})"):
        problems.append(f"{key}: should end in (&{marks[0].upper()}), before a final colon")
    if ends_with_colon(text) != ends_with_colon(english):
        problems.append(f"{key}: a colon at the end where English has {'one' if ends_with_colon(english) else 'none'}")
    if text != text.strip():
        problems.append(f"{key}: blanks at the start or end")
    return problems


def main(argv):
    english = english_texts()
    if argv[:1] == ["--english"]:
        for key, text in english.items():
            print(f"{key}\t{text}")
        return 0
    if argv[:1] == ["--template"] and len(argv) == 2:
        texts, _ = read_file(ADDED / f"{argv[1]}.tsv")
        for key, text in english.items():
            if key not in texts:
                print(f"{key}\t{text}")
        return 0
    codes = argv or [c for c in block_codes() if c != "en"]
    failed = False
    for code in codes:
        texts, problems = read_file(ADDED / f"{code}.tsv")
        problems += [f"{key}: not an id of the list" for key in texts if key not in english]
        for key, text in texts.items():
            if key in english:
                problems += rule_problems(code, key, english[key], text)
        missing = [key for key in english if key not in texts]
        if missing or problems:
            failed = True
        print(f"{code}: {len(missing)} of {len(english)} missing" + (f": {' '.join(missing)}" if missing else ""))
        for problem in problems:
            print(f"  {problem}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
