#!/usr/bin/python3
"""Fill the per-language source tables in resources/lang/tables/.

Every table gets a row for every id, in table order: a row the table lacks
(an interface text just added to src/lang/interfacetextids.h, a new language)
is added empty, and the script lists the rows left to write.

Empty language-name rows are filled from the CLDR data of Debian's
python3-babel, which is needed only then. A row that already holds a text is
left alone, so corrections made by hand survive a second run; pass
--refresh-names to take the CLDR names again. Languages CLDR does not name in
a locale are left empty and must be written by hand.

Texts can be merged from a batch file: one "[code]" line per language, followed
either by "id<TAB>text" lines, or by one line per text in table order for
"auto" and every interface text. Lines starting with "#" are ignored.

Run with /usr/bin/python3: Debian's babel and PyICU belong to it.
"""

import argparse
import functools
import pathlib
import sys

import langdata
import tables

# Texts Parlino fixes by hand; they win over CLDR.
FIXED_NAMES = {
    ("zh-CN", "zh-CN"): "中文(简体)",
    ("zh-CN", "zh-TW"): "中文(繁体)",
    ("zh-TW", "zh-CN"): "中文(簡體)",
    ("zh-TW", "zh-TW"): "中文(繁體)",
    ("yi", "yi"): "אידיש",
}


@functools.cache
def _babel():
    try:
        import babel
    except ImportError:
        print("python3-babel is not installed (scripts/setup docs): names left to write by hand")
        return None
    return babel


def cldr_names(block):
    babel = _babel()
    if babel is None:
        return {}
    try:
        locale = babel.Locale.parse(langdata.CLDR_BLOCK_LOCALES.get(block, block))
    except babel.UnknownLocaleError:
        return {}
    names = {}
    for code in langdata.LANGUAGE_CODES:
        key = langdata.CLDR_NAME_KEYS.get(code, code)
        if key in locale.languages:
            names[code] = langdata.capitalize(block, locale.languages[key])
    return names


def read_batch(path):
    batches = {}
    current = None
    for raw in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
            batches[current] = []
        elif current is None:
            sys.exit(f"{path}: {line!r} comes before the first [code] line")
        else:
            batches[current].append(line)
    ids = ("auto",) + langdata.INTERFACE_IDS
    result = {}
    for code, lines in batches.items():
        if lines and all("\t" in line for line in lines):
            rows = dict(line.split("\t", 1) for line in lines)
            unknown = [i for i in rows if i not in langdata.TABLE_IDS]
            if unknown:
                sys.exit(f"{path}: [{code}] has unknown ids {' '.join(unknown)}")
            result[code] = {i: text.strip() for i, text in rows.items()}
        elif len(lines) != len(ids):
            sys.exit(f"{path}: [{code}] has {len(lines)} lines, expected {len(ids)}")
        else:
            result[code] = dict(zip(ids, lines))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("codes", nargs="*", help="block codes (default: all)")
    parser.add_argument("--tables", type=pathlib.Path, default=tables.DEFAULT_DIR)
    parser.add_argument("--texts", help="batch file of interface texts to merge")
    parser.add_argument("--refresh-names", action="store_true")
    args = parser.parse_args()

    if args.refresh_names and _babel() is None:
        sys.exit("--refresh-names takes the names from python3-babel")
    batch = read_batch(args.texts) if args.texts else {}
    codes = args.codes or (list(batch) if batch else langdata.BLOCK_CODES)
    for block in codes:
        if block not in langdata.BLOCK_CODES:
            sys.exit(f"unknown block code {block!r}")
        path = args.tables / f"{block}.tsv"
        rows = tables.read_table(path, strict=False) if path.exists() else {}
        unnamed = [c for c in langdata.LANGUAGE_CODES if args.refresh_names or not rows.get(c)]
        if unnamed:
            names = dict(langdata.ENGLISH_NAMES) if block == "en" else cldr_names(block)
            for code in unnamed:
                rows[code] = names.get(code, "")
        for (owner, code), text in FIXED_NAMES.items():
            if owner == block:
                rows[code] = text
        rows.update(batch.get(block, {}))
        tables.write_table(path, block, rows)
        missing = [i for i in langdata.TABLE_IDS if not rows.get(i)]
        if missing:
            print(f"{block}: {len(missing)} rows to write by hand: {' '.join(missing)}")


if __name__ == "__main__":
    main()
