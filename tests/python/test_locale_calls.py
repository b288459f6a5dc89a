"""No call of the product or of the vendored HiGHS sources reads or writes a number, or tells letters
apart, by the process's locale. A Python host that calls locale.setlocale(locale.LC_ALL, "") on a
German desktop gives every C library conversion a comma for the decimal point, and a Turkish one
other letter cases: such calls go through core/c_locale.h (the C locale given explicitly, or set for
the calling thread while one call formats; ASCII letter classes), and streams that read or write
numbers are imbued with the classic locale.

Two scans keep the class closed: the sources (conversions, scanf and printf formats with floating
conversions, streams, case-blind comparisons, regular expressions, the locale setters) and the built
objects (every C library conversion and letter class the compiler left as a call, std::to_string of a
floating value, whatever macro or template made it). Each entry of an allow-list says why the call
cannot follow the locale."""
import json
import os
import re
import shutil
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
PRODUCT = ["core", "app", "math", "model", "bxpr", "pbl", "engines", "encoder", "python"]
HIGHS = ROOT / "third_party" / "highs"
SUFFIXES = {".c", ".cc", ".cpp", ".h", ".hh", ".hpp"}

# (path prefix, rule, reason): findings of that rule under that path are not faults.
SOURCE_ALLOWED = [
    ("core/c_locale.h", "", "the helpers themselves: strtod_l, or the plain call under the C-locale scope"),
    ("third_party/highs/", "printf", "HiGHS's developer reports to standard output, behind its debug options"),
    ("third_party/highs/", "stringstream", "HiGHS's string streams hold log lines and texts formatted by "
     "highsFormatToString; a C++ stream follows the C++ global locale, which setlocale leaves classic"),
    ("third_party/highs/highs/pdlp/cupdlp/cupdlp_utils.c", "", "cuPDLP-C's own command line, result files "
     "and debug dumps: HiGHS passes it no arguments and no file names, and the dumps need CUPDLP_DEBUG"),
]

CONVERSIONS = {"strtod", "strtof", "strtold", "atof", "stod", "stof", "stold"}
SCANF = {"sscanf": 1, "fscanf": 1, "scanf": 0, "vsscanf": 1, "vfscanf": 1, "vscanf": 0}
PRINTF = {"printf": 0, "vprintf": 0, "fprintf": 1, "vfprintf": 1, "dprintf": 1, "sprintf": 1, "vsprintf": 1,
          "asprintf": 1, "vasprintf": 1, "snprintf": 2, "vsnprintf": 2}
CTYPE = {"isalnum", "isalpha", "isblank", "iscntrl", "isgraph", "islower", "isprint", "ispunct", "isspace",
         "isupper", "tolower", "toupper", "towlower", "towupper", "strcasecmp", "strncasecmp"}
LOCALE = {"setlocale", "uselocale", "newlocale", "localeconv", "nl_langinfo"}
FLOAT_PRINTF = re.compile(r"%[-+ #0']*(\d+|\*)?(\.(\d+|\*)?)?(hh|h|ll|l|L|q|j|z|t)?[fFeEgGaA]")
FLOAT_SCANF = re.compile(r"%\*?\d*(l|L)?[fFeEgGaA\[]")
STREAM_DECL = re.compile(r"\b(?:std|zstr)::(i|o)?(f|string)?stream\s+(\w+)\s*[;({=]")
CALL = re.compile(r"\b(\w+)\s*\(")


def source_files():
    for folder in PRODUCT:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in SUFFIXES:
                yield path
    for folder in (HIGHS / "highs", HIGHS / "extern" / "filereaderlp"):
        for path in sorted(folder.rglob("*")):
            if path.suffix in SUFFIXES and "cuda" not in path.parts:
                yield path


def strip(text):
    """Comments become blanks (line ends kept); also returns a copy whose string and character
    literals are blanked, for matching names only in code."""
    code, blanked = [], []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            code.append(" " * (j - i)), blanked.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            piece = re.sub(r"[^\n]", " ", text[i:j])
            code.append(piece), blanked.append(piece)
            i = j
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum() and text[i - 1] not in "uUL"):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            code.append(text[i:j]), blanked.append(c + " " * max(0, j - i - 2) + c)
            i = j
        else:
            code.append(c), blanked.append(c)
            i += 1
    return "".join(code), "".join(blanked)


def call_arguments(code, open_paren):
    """The top-level arguments of the call whose '(' stands at open_paren."""
    depth, args, start, i = 0, [], open_paren + 1, open_paren
    while i < len(code):
        c = code[i]
        if c in "\"'":
            j = i + 1
            while j < len(code) and code[j] != c:
                j += 2 if code[j] == "\\" else 1
            i = j
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(code[start:i])
                return args
        elif c == "," and depth == 1:
            args.append(code[start:i])
            start = i + 1
        i += 1
    return args


def literal_text(argument):
    """The text of the string literals of an argument, or None when it holds none (a format held in a
    variable)."""
    parts = re.findall(r'"((?:[^"\\]|\\.)*)"', argument)
    return "".join(parts).replace("%%", "") if parts else None


def qualifier(blanked, at):
    """The qualifier written before the name at `at`: 'std', 'cform', '' (none, or '::' alone), '.'
    for a member, or another namespace's name."""
    before = blanked[max(0, at - 40):at].rstrip()
    if before.endswith(".") or before.endswith("->"):
        return "."
    m = re.search(r"(\w*)\s*::\s*$", before)
    if not m:
        return ""
    return m.group(1)


def under_scope(code, at):
    """A C-locale scope is declared in the same top-level block before `at` (since the last line that
    starts with '}')."""
    block_start = code.rfind("\n}", 0, at)
    return re.search(r"cform::scope\s+\w+", code[block_start + 1 if block_start >= 0 else 0:at]) is not None


def string_helper_call(code, name, args):
    """HiGHS's own tolower(std::string&) and toupper(std::string&), called on a string variable."""
    if name not in ("tolower", "toupper") or len(args) != 1:
        return False
    m = re.fullmatch(r"\s*(\w+)\s*", args[0])
    return m is not None and re.search(r"\b(std::)?string&?\s+%s\b" % m.group(1), code) is not None


def findings_of(path):
    return findings_in(path.relative_to(ROOT).as_posix(), path.read_text(errors="replace"))


def findings_in(rel, text):
    """(path, line, rule, name) of each locale-dependent call of a source text."""
    code, blanked = strip(text)
    highs = rel.startswith("third_party/")
    found = []

    def add(at, rule, what):
        found.append((rel, code.count("\n", 0, at) + 1, rule, what))

    for m in CALL.finditer(blanked):
        name = m.group(1)
        if name not in CONVERSIONS | set(SCANF) | set(PRINTF) | CTYPE | LOCALE:
            continue
        q = qualifier(blanked, m.start(1))
        if q not in ("", "std"):
            continue  # a member, the C-locale helpers (cform::) or another namespace's function
        # A declaration or definition of a function of that name is no call.
        if re.search(r"(\b(void|int|bool|char|double|auto)|[&*])\s*$", blanked[max(0, m.start(1) - 20):m.start(1)]):
            continue
        args = call_arguments(code, m.end() - 1)
        if name in CONVERSIONS:
            add(m.start(1), "conversion", name)
        elif name in SCANF:
            fmt = literal_text(args[SCANF[name]]) if len(args) > SCANF[name] else None
            if fmt is None or FLOAT_SCANF.search(fmt):
                add(m.start(1), "scanf", name)
        elif name in PRINTF:
            fmt = literal_text(args[PRINTF[name]]) if len(args) > PRINTF[name] else None
            if (fmt is None or FLOAT_PRINTF.search(fmt)) and not under_scope(code, m.start(1)):
                add(m.start(1), "printf" if name == "printf" else "formatted", name)
        elif name in CTYPE:
            if not string_helper_call(code, name, args):
                add(m.start(1), "letters", name)
        else:
            add(m.start(1), "locale", name)
    for m in re.finditer(r"std::regex\b|std::locale::global\b|std::(w?)regex_", blanked):
        add(m.start(), "locale", m.group(0))
    for m in STREAM_DECL.finditer(blanked):
        name = m.group(3)
        end = blanked.find("\n}", m.end())
        block = blanked[m.end():end if end >= 0 else len(blanked)]
        if not re.search(r"\b%s\s*(>>|<<)" % re.escape(name), block):
            continue  # lines read or written whole: no number goes through the stream's locale
        if re.search(r"\b%s\s*\.\s*imbue\s*\(" % re.escape(name), block):
            continue
        rule = "stringstream" if highs and m.group(2) == "string" else "stream"
        add(m.start(), rule, name)
    return found


def allowed(finding):
    rel, _, rule, _ = finding
    return any(rel.startswith(prefix) and (not r or r == rule) for prefix, r, _ in SOURCE_ALLOWED)


def test_sources_read_and_write_numbers_in_the_c_form():
    faults = [f for path in source_files() for f in findings_of(path) if not allowed(f)]
    assert not faults, "calls that follow the process's locale (use core/c_locale.h):\n" + "\n".join(
        "%s:%d: %s (%s)" % f for f in faults)


@pytest.mark.parametrize("snippet, rule", [
    ('double v = strtod(s, nullptr);', "conversion"),
    ('double v = std::stod(s);', "conversion"),
    ('std::snprintf(buf, sizeof buf, "%.3f", x);', "formatted"),
    ('std::snprintf(buf, sizeof buf, fmt, x);', "formatted"),
    ('fprintf(f, "%" PRId64 " %-10.4g\\n", i, x);', "formatted"),
    ('sscanf(s, "%lf", &x);', "scanf"),
    ('char c = std::toupper(static_cast<unsigned char>(s[0]));', "letters"),
    ('if (strcasecmp(a, "inf") == 0) return;', "letters"),
    ('std::istringstream in(text);\n  in >> x;', "stream"),
])
def test_the_scan_finds_each_kind_of_call(snippet, rule):
    assert [f[2] for f in findings_in("engines/probe.cpp", "void f() {\n  %s\n}\n" % snippet)] == [rule]


@pytest.mark.parametrize("snippet", [
    'zt::cform::snprintf(buf, sizeof buf, "%.3f", x);',
    'std::snprintf(buf, sizeof buf, "%d %s %%f", n, s);',
    'const zt::cform::scope c;\n  fprintf(f, "%g", x);',
    'std::istringstream in(text);\n  in.imbue(std::locale::classic());\n  in >> x;',
    'std::ifstream in(name);\n  std::getline(in, line);',
    '// strtod(s, nullptr) in a comment\n  log("strtod %f");',
    'double v = zt::cform::strtod(s, nullptr);',
])
def test_the_scan_passes_the_c_forms(snippet):
    assert findings_in("engines/probe.cpp", "void f() {\n  %s\n}\n" % snippet) == []


# Objects: (object path prefix under the build folder, symbol, reason).
OBJECT_ALLOWED = [
    ("core/", "__isoc99_sscanf", "integer conversions (%zu, %llu) of /proc files, which no locale changes"),
    ("core/", "__isoc99_fscanf", "integer conversions (%zu, %llu) of /proc files, which no locale changes"),
    ("third_party/highs/highs/lp_data/HighsOptions", "__isoc99_sscanf",
     "the integer option texts (%d), which no locale changes"),
    ("core/json_box", "strtod", "nlohmann JSON's lexer puts localeconv's decimal point in place of '.' "
     "before strtod, so a JSON number reads as in the C locale"),
    ("core/json_box", "localeconv", "the same lexer asks for the locale's decimal point"),
    ("third_party/highs/highs/pdlp/cupdlp/cupdlp_utils", "strtod",
     "cuPDLP-C's own command line (getUserParam), which HiGHS does not call"),
]
SYMBOLS = re.compile(r"(strto(d|f|ld)|atof|__isoc(99|23)_v?[sf]?scanf|v?[sf]?scanf|strn?casecmp|to(upper|lower)|"
                     r"tow(upper|lower)|is(alnum|alpha|blank|cntrl|digit|graph|lower|print|punct|space|upper|xdigit)|"
                     r"isw\w+|__ctype_(b|toupper|tolower)_loc|setlocale|localeconv|nl_langinfo)")
TO_XSTRING = "__to_xstring"  # made only by std::to_string of a float, double or long double


def test_objects_call_no_locale_dependent_function():
    build = os.environ.get("TVX_BUILD")
    if not build or not (Path(build) / "compile_commands.json").is_file():
        pytest.skip("TVX_BUILD names no build folder with compile_commands.json")
    if shutil.which("nm") is None:
        pytest.skip("nm is not installed")
    build = Path(build)
    objects = []
    for entry in json.loads((build / "compile_commands.json").read_text()):
        source = Path(entry["file"]).resolve()
        try:
            rel = source.relative_to(ROOT).as_posix()
        except ValueError:
            continue
        if rel.split("/")[0] not in PRODUCT and not rel.startswith("third_party/highs/"):
            continue
        m = re.search(r"-o\s+(\S+)", entry["command"])
        if m:
            objects.append((rel, Path(entry["directory"]) / m.group(1)))
    assert len(objects) > 300, "the build lists too few objects to scan"
    present = [(rel, obj) for rel, obj in objects if obj.is_file()]
    symbols = {str(obj): set() for _, obj in present}
    for start in range(0, len(present), 200):
        batch = [str(obj) for _, obj in present[start:start + 200]]
        listing = subprocess.run(["nm", "-A"] + batch, capture_output=True, text=True, timeout=120).stdout
        for line in listing.splitlines():
            where, _, rest = line.partition(": ")
            fields = rest.split()
            if len(fields) >= 2 and where in symbols:
                symbols[where].add((fields[-2], fields[-1]))
    faults = []
    for rel, obj in present:
        found = symbols[str(obj)]
        hits = sorted(name for kind, name in found if kind == "U" and SYMBOLS.fullmatch(name))
        if any(TO_XSTRING in name for kind, name in found if kind != "U"):
            hits.append("std::to_string(floating)")
        for symbol in hits:
            if not any(rel.startswith(p) and symbol == s for p, s, _ in OBJECT_ALLOWED):
                faults.append("%s: %s" % (rel, symbol))
    assert not faults, "objects that call a locale-dependent function (use core/c_locale.h):\n" + "\n".join(faults)
