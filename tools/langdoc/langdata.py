"""Fixed facts about the language document shared by the generator and the table filler."""

import pathlib
import re

import icu

# Interface languages: English first, then the rest by English name. This is
# both the order of the blocks and of the interface list.
BLOCK_CODES = (
    "en af sq ar hy az eu be bn bs bg ca ceb zh-CN zh-TW hr cs da nl eo et tl fi fr gl ka de el gu"
    " ht iw hi hmn hu is id ga it ja jw kn km lo la lv lt mk ms mr no fa pl pt ro ru sr sk sl es"
    " sw sv ta te th tr uk vi cy yi"
).split()

# The 72 translation languages with their English names, in English order.
# These names are the English block's texts and the first half of every
# interface-list entry.
ENGLISH_NAMES = {
    "af": "Afrikaans", "sq": "Albanian", "ar": "Arabic", "hy": "Armenian", "az": "Azerbaijani",
    "eu": "Basque", "be": "Belarusian", "bn": "Bengali", "bs": "Bosnian", "bg": "Bulgarian",
    "ca": "Catalan", "ceb": "Cebuano", "zh-CN": "Chinese (Simplified)",
    "zh-TW": "Chinese (Traditional)", "hr": "Croatian", "cs": "Czech", "da": "Danish",
    "nl": "Dutch", "en": "English", "eo": "Esperanto", "et": "Estonian", "tl": "Filipino",
    "fi": "Finnish", "fr": "French", "gl": "Galician", "ka": "Georgian", "de": "German",
    "el": "Greek", "gu": "Gujarati", "ht": "Haitian Creole", "iw": "Hebrew", "hi": "Hindi",
    "hmn": "Hmong", "hu": "Hungarian", "is": "Icelandic", "id": "Indonesian", "ga": "Irish",
    "it": "Italian", "ja": "Japanese", "jw": "Javanese", "kn": "Kannada", "km": "Khmer",
    "ko": "Korean", "lo": "Lao", "la": "Latin", "lv": "Latvian", "lt": "Lithuanian",
    "mk": "Macedonian", "ms": "Malay", "mt": "Maltese", "mr": "Marathi", "no": "Norwegian",
    "fa": "Persian", "pl": "Polish", "pt": "Portuguese", "ro": "Romanian", "ru": "Russian",
    "sr": "Serbian", "sk": "Slovak", "sl": "Slovenian", "es": "Spanish", "sw": "Swahili",
    "sv": "Swedish", "ta": "Tamil", "te": "Telugu", "th": "Thai", "tr": "Turkish",
    "uk": "Ukrainian", "ur": "Urdu", "vi": "Vietnamese", "cy": "Welsh", "yi": "Yiddish",
}
LANGUAGE_CODES = tuple(ENGLISH_NAMES)

ROOT = pathlib.Path(__file__).resolve().parents[2]

# The interface texts, in block order: the program's own list, one X(id) per
# line of the macro PARLINO_INTERFACE_TEXTS. Their wording, English included,
# is in the tables.
INTERFACE_IDS_FILE = ROOT / "src" / "lang" / "interfacetextids.h"


def _read_interface_ids(path):
    lines = path.read_text(encoding="utf-8").split("\n")
    start = next(
        (i for i, line in enumerate(lines) if line.startswith("#define PARLINO_INTERFACE_TEXTS(X)")), None
    )
    if start is None:
        raise ValueError(f"{path}: no #define PARLINO_INTERFACE_TEXTS(X)")
    ids = []
    number = start
    # The macro's lines end in a backslash, all but its last.
    while lines[number].rstrip().endswith("\\"):
        number += 1
        item = re.fullmatch(r"\s*X\((\w+)\)\s*\\?\s*", lines[number])
        if not item:
            raise ValueError(f"{path}:{number + 1}: expected one X(id): {lines[number]!r}")
        if item[1] in ids:
            raise ValueError(f"{path}:{number + 1}: id {item[1]!r} appears twice")
        ids.append(item[1])
    if not ids:
        raise ValueError(f"{path}: PARLINO_INTERFACE_TEXTS lists no id")
    return tuple(ids)


INTERFACE_IDS = _read_interface_ids(INTERFACE_IDS_FILE)

# Row order of every table: "auto", the languages, the interface texts.
TABLE_IDS = ("auto",) + LANGUAGE_CODES + INTERFACE_IDS

# The service's codes that CLDR and ICU know under other names, shared with
# the program: see the file's own comments.
SERVICE_CODES_FILE = ROOT / "resources" / "lang" / "servicecodes.tsv"
_SERVICE_CODE_COLUMNS = ("service", "locale", "names", "cldr", "collation")


def _read_service_codes(path):
    rows = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        if not line or line.startswith("#"):
            continue
        columns = line.split("\t")
        if len(columns) != len(_SERVICE_CODE_COLUMNS):
            raise ValueError(f"{path}:{number}: expected {len(_SERVICE_CODE_COLUMNS)} columns")
        rows[columns[0]] = dict(zip(_SERVICE_CODE_COLUMNS, columns))
    return rows


def _service_code_column(name):
    return {code: row[name] for code, row in _SERVICE_CODES.items() if row[name] != "-"}


_SERVICE_CODES = _read_service_codes(SERVICE_CODES_FILE)

# The CLDR name of each translation language is looked up under these keys.
CLDR_NAME_KEYS = _service_code_column("names")

# The locale whose CLDR data (names) stands for each block.
CLDR_BLOCK_LOCALES = _service_code_column("cldr")

# The ICU collation locale of each block.
COLLATION_LOCALES = _service_code_column("collation")


def collation_locale(code):
    return COLLATION_LOCALES.get(code, code)


# Georgian Mtavruli (U+1C90-U+1CBF): upper-case forms of the Mkhedruli letters,
# used only to set whole words in capitals for emphasis or headings. Georgian
# running text, list entries included, is Mkhedruli alone and has no capital
# first letter, so no text of the document may hold one.
GEORGIAN_CAPITALS = range(0x1C90, 0x1CC0)

# Title-case the first letter only, leaving the rest of the name as it is.
_FIRST_LETTER_TITLE = icu.U_TITLECASE_WHOLE_STRING | icu.U_TITLECASE_NO_LOWERCASE


def capitalize(block, name):
    """The name as it heads an entry of the block's selector lists.

    CLDR writes a language name as it stands in running text ("français",
    "ქართული"); at the head of a list entry the first letter is capitalized.
    This is ICU's title case of the first letter in the block's locale, not
    its upper case: title case gives "İ" in Turkish and Azerbaijani and "IJ"
    in Dutch, and it leaves Georgian in lower case, because since Unicode 11
    a Mkhedruli letter is its own title case (its upper case is Mtavruli).
    """
    locale = icu.Locale(CLDR_BLOCK_LOCALES.get(block, block))
    return icu.CaseMap.toTitle(locale, _FIRST_LETTER_TITLE, name)
