#!/usr/bin/env python3
"""Applies the project's edits to the generated formula-language lexer and parser.

usage: patch_formula_parser.py <generator output folder> <destination folder>

Edits, all mechanical so that a regeneration reproduces the committed sources:
- string literals lose the u8 prefix (a char8_t array is no std::string in C++20) and lambdas
  that capture by copy name `this` explicitly;
- the lexer and the parser share one set of name tables, vocabulary, deserialized ATN, DFAs and
  prediction-context cache per process, built on first use (the generator's once-built static
  data; the runtime guards the DFAs and the cache with its own locks); a recognizer asked for
  private tables builds its own set instead;
- the parser takes an options record next to its token stream and returns its serialized ATN;
- every place where a parser rule function would throw FailedPredicateException or
  NoViableAltException logs one error line on the encoder's module and returns null instead
  (the rule's exit still runs); a parser in bail-out mode cancels the parse there instead;
- the exit guard of a left-recursive rule runs the base's unroll_recursion_contexts, which cannot
  throw (a failed allocation in a destructor would end the process).
"""
import pathlib
import re
import sys

COPIED = ["TParser2Listener.h", "TParser2Listener.cpp", "TParser2BaseListener.h", "TParser2BaseListener.cpp",
          "TParser2Visitor.h", "TParser2Visitor.cpp", "TParser2BaseVisitor.h", "TParser2BaseVisitor.cpp"]


def common(text):
    text = re.sub(r'\bu8"', '"', text)
    text = text.replace("finally([=] {", "finally([=, this] {")
    return text


def block(text, name):
    """The braced initialiser of the generated static member `name`, as its inner text."""
    m = re.search(r"::" + name + r" = \{\n(.*?)\n\};", text, re.S)
    if not m:
        raise SystemExit(f"patch: no table {name} in the generated source")
    return m.group(1).rstrip().rstrip(",")


def atn_values(text):
    m = re.search(r"_serializedATN = \{\n(.*?)\n  \};", text, re.S)
    if not m:
        raise SystemExit("patch: no serialized ATN in the generated source")
    values = [v for v in re.split(r"[,\s]+", m.group(1)) if v]
    lines = []
    for i in range(0, len(values), 12):
        lines.append("  " + ", ".join(values[i:i + 12]) + ",")
    return "\n".join(lines), len(values)


def cut_static_section(text):
    i = text.index("// Static vars and initialization.")
    return text[:i]


STATIC_HELPERS = """
template <std::size_t N>
std::vector<std::string> to_strings(const char* const (&names)[N]) {
  return std::vector<std::string>(names, names + N);
}

std::vector<std::string> token_names(const antlr4::dfa::Vocabulary& vocabulary, std::size_t count) {
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = vocabulary.getLiteralName(i);
    if (name.empty()) {
      name = vocabulary.getSymbolicName(i);
    }
    names.push_back(name.empty() ? std::string("<INVALID>") : name);
  }
  return names;
}
"""


def constant_tables(kind, tables, atn):
    """The anonymous namespace with the name tables, the serialized ATN and the helpers."""
    out = f"// Name tables and serialized ATN: constants read by every {kind}.\nnamespace {{\n"
    for name, body in tables:
        out += f"\nconst char* const {name}[] = {{\n{body}\n}};\n"
    out += f"\nconst uint16_t c_serialized_ATN_Segment[] = {{\n{atn}\n}};\n{STATIC_HELPERS}\n}}  // namespace\n\n"
    return out


def init_function(cls, name, tables, count):
    """The builder of a recognizer's static data and the function that picks the shared or a private set."""
    return f"""namespace {{

// A new set of tables, ATN and empty DFAs for {cls}.
std::shared_ptr<{cls}StaticData> build_static_data() {{
  auto data = std::make_shared<{cls}StaticData>(
      {tables});
  data->serializedATN = c_serialized_ATN_Segment;
  data->serializedATNSize = {count};
  atn::ATNDeserializer deserializer;
  data->atn = deserializer.deserialize(data->serialized_atn());
  const std::size_t count = data->atn.getNumberOfDecisions();
  data->decisionToDFA.reserve(count);
  for (std::size_t i = 0; i < count; i++) {{
    data->decisionToDFA.emplace_back(data->atn.getDecisionState(i), i);
  }}
  return data;
}}

}}  // namespace

bool {cls}::{name}(bool private_tables) {{
  if (private_tables) {{
    _staticData = build_static_data();
  }} else {{
    // Built once, on first use, and never freed: recognizers on any thread may hold it until exit.
    static const std::shared_ptr<{cls}StaticData>* const shared =
        new std::shared_ptr<{cls}StaticData>(build_static_data());
    _staticData = *shared;
  }}
  return _staticData != nullptr;
}}
"""


def patch_lexer_header(text):
    text = common(text)
    text = text.replace("namespace antlr_pp {\n\n\nclass  TLexer2",
                        "namespace antlr_pp {\n\nstruct TLexer2StaticData;\n\nclass  TLexer2", 1)
    start = text.index("private:\n  static std::vector<antlr4::dfa::DFA> _decisionToDFA;")
    end = text.index("static std::vector<uint16_t> _serializedATN;") + len("static std::vector<uint16_t> _serializedATN;")
    text = text[:start] + ("  // Takes the process's shared tables, ATN and DFAs, or builds a set of its own with\n"
                           "  // private_tables; true when the lexer holds them.\n"
                           "  bool initialize_lexer(bool private_tables = false);\n\n"
                           "private:\n"
                           "  std::shared_ptr<TLexer2StaticData> _staticData;") + text[end:]
    text = re.sub(r"\n  struct Initializer \{\n    Initializer\(\);\n  \};\n  static Initializer _init;\n", "\n", text)
    text = text.replace("  TLexer2(antlr4::CharStream *input);\n",
                        "  // private_tables: tables, ATN and DFAs of its own instead of the shared ones.\n"
                        "  explicit TLexer2(antlr4::CharStream *input, bool private_tables = false);\n")
    return text


def patch_lexer_source(text):
    text = common(text)
    rules = block(text, "_ruleNames")
    channels = block(text, "_channelNames")
    modes = block(text, "_modeNames")
    literals = block(text, "_literalNames")
    symbols = block(text, "_symbolicNames")
    atn, count = atn_values(text)
    text = cut_static_section(text)
    text = text.replace(
        "TLexer2::TLexer2(CharStream *input) : PythonLexerBase(input) {\n"
        "  _interpreter = new atn::LexerATNSimulator(this, _atn, _decisionToDFA, _sharedContextCache);\n}",
        "TLexer2::TLexer2(CharStream *input, bool private_tables) : PythonLexerBase(input) {\n"
        "  if (initialize_lexer(private_tables)) {\n"
        "    _interpreter = new atn::LexerATNSimulator(this, _staticData->atn, _staticData->decisionToDFA,\n"
        "                                              _staticData->sharedContextCache);\n"
        "  }\n}")
    text = text.replace("TLexer2::~TLexer2() {\n  delete _interpreter;\n}",
                        "TLexer2::~TLexer2() {\n  delete _interpreter;\n  _interpreter = nullptr;\n  _staticData.reset();\n}")
    for member, field in [("_ruleNames", "ruleNames"), ("_channelNames", "channelNames"), ("_modeNames", "modeNames"),
                          ("_tokenNames", "tokenNames"), ("_vocabulary", "vocabulary"), ("_atn", "atn")]:
        text = text.replace(f"  return {member};\n", f"  return _staticData->{field};\n")
    text = text.replace("  return _serializedATN;\n", "  return _staticData->serialized_atn();\n")
    text = text.replace('#include "TLexer2.h"\n', '#include "TLexer2.h"\n\n#include <cstddef>\n#include <memory>\n', 1)
    tail = constant_tables("lexer", [("c_rule_names", rules), ("c_channel_names", channels),
                                     ("c_mode_names", modes), ("c_literal_names", literals),
                                     ("c_symbolic_names", symbols)], atn) + f"""namespace antlr_pp {{

// The tables, ATN and prediction caches of the lexers.
struct TLexer2StaticData {{
  TLexer2StaticData(std::vector<std::string> rules, std::vector<std::string> channels,
                    std::vector<std::string> modes, std::vector<std::string> literals,
                    std::vector<std::string> symbols)
    : ruleNames(std::move(rules)), channelNames(std::move(channels)), modeNames(std::move(modes)),
      literalNames(std::move(literals)), symbolicNames(std::move(symbols)),
      vocabulary(literalNames, symbolicNames), tokenNames(token_names(vocabulary, symbolicNames.size())) {{
  }}

  std::vector<uint16_t> serialized_atn() const {{
    return std::vector<uint16_t>(serializedATN, serializedATN + serializedATNSize);
  }}

  const std::vector<std::string> ruleNames;
  const std::vector<std::string> channelNames;
  const std::vector<std::string> modeNames;
  const std::vector<std::string> literalNames;
  const std::vector<std::string> symbolicNames;
  dfa::Vocabulary vocabulary;
  const std::vector<std::string> tokenNames;
  const uint16_t* serializedATN = nullptr;
  std::size_t serializedATNSize = 0;
  atn::ATN atn;
  std::vector<dfa::DFA> decisionToDFA;
  atn::PredictionContextCache sharedContextCache;
}};

}}  // namespace antlr_pp

"""
    init = init_function("TLexer2", "initialize_lexer",
                         "to_strings(c_rule_names), to_strings(c_channel_names),\n"
                         "      to_strings(c_mode_names), to_strings(c_literal_names), to_strings(c_symbolic_names)",
                         count)
    at = text.index("TLexer2::TLexer2(")
    return text[:at] + tail + "\n" + text[at:] + init


def patch_parser_header(text):
    text = common(text)
    text = text.replace("namespace antlr_pp {\n\n\nclass  TParser2",
                        "namespace antlr_pp {\n\nstruct TParser2StaticData;\n\n"
                        "// Options of a parser; the defaults give the runtime's own behaviour over the shared tables.\n"
                        "struct TParser2Options {\n"
                        "  // Tables, ATN and DFAs of its own instead of the process's shared ones.\n"
                        "  bool private_tables = false;\n"
                        "  // A first, fast attempt: SLL prediction, the bail-out error strategy, no error listeners,\n"
                        "  // and a log site cancels the parse (ParseCancellationException) instead of logging.\n"
                        "  bool bail_out = false;\n"
                        "};\n\nclass  TParser2", 1)
    text = text.replace(
        "  TParser2(antlr4::TokenStream *input);\n  ~TParser2();\n",
        "  TParser2(antlr4::TokenStream *input, const TParser2Options& options);\n  ~TParser2();\n\n"
        "  // Takes the process's shared tables, ATN and DFAs, or builds a set of its own with\n"
        "  // private_tables; true when the parser holds them.\n"
        "  bool initialize_parser(bool private_tables = false);\n")
    text = text.replace(
        "  virtual const antlr4::atn::ATN& getATN() const override { return _atn; };\n"
        "  virtual const std::vector<std::string>& getTokenNames() const override { return _tokenNames; }; "
        "// deprecated: use vocabulary instead.\n",
        "  virtual const antlr4::atn::ATN& getATN() const override;\n"
        "  virtual const std::vector<std::string>& getTokenNames() const override; // deprecated: use vocabulary instead.\n"
        "  virtual const std::vector<uint16_t> getSerializedATN() const override;\n")
    start = text.index("private:\n  static std::vector<antlr4::dfa::DFA> _decisionToDFA;")
    end = text.index("static std::vector<uint16_t> _serializedATN;") + len("static std::vector<uint16_t> _serializedATN;")
    text = text[:start] + ("private:\n  std::shared_ptr<TParser2StaticData> _staticData;\n"
                           "  bool _bailOut = false;") + text[end:]
    text = re.sub(r"\n  struct Initializer \{\n    Initializer\(\);\n  \};\n  static Initializer _init;\n", "\n", text)
    return text


RULE_FN = re.compile(r"^TParser2::\w+\* TParser2::(\w+)\((?:int precedence)?\) \{$")
NO_VIABLE = "throw NoViableAltException(this);"
PREDICATE = re.compile(r'if \(!\((.*)\)\) throw FailedPredicateException\(this, "(.*)"\);')


def log_site(rule, make, fmt):
    return ("{ if (_bailOut) throw ParseCancellationException(); "
            "zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, \"" + rule + "\", __LINE__, [this] { "
            "return zt::ssb(\"" + fmt + "\", " + make + ".what()).c_str(); }); return nullptr; }")


def patch_log_sites(text):
    out = []
    rule = None
    sites = 0
    for line in text.split("\n"):
        m = RULE_FN.match(line)
        if m:
            rule = m.group(1)
        if NO_VIABLE in line:
            line = line.replace(NO_VIABLE, log_site(rule, "NoViableAltException(this)", "NoViableAltException: %s"))
            sites += 1
        pm = PREDICATE.search(line)
        if pm:
            cond, pred = pm.group(1), pm.group(2)
            line = line.replace(pm.group(0), "if (!(" + cond + ")) " + log_site(
                rule, "FailedPredicateException(this, \"" + pred + "\")", "FailedPredicateException: %s"))
            sites += 1
        out.append(line)
    if "throw " in "\n".join(out).replace("throw ParseCancellationException()", ""):
        raise SystemExit("patch: a throw of the generated parser is left")
    return "\n".join(out), sites


UNROLL_GUARD = "  auto onExit = finally([=, this] {\n    unrollRecursionContexts(parentContext);\n  });"


def patch_unroll_guards(text):
    if UNROLL_GUARD not in text:
        raise SystemExit("patch: no exit guard of a left-recursive rule in the generated parser")
    text = text.replace(UNROLL_GUARD, UNROLL_GUARD.replace("unrollRecursionContexts", "unroll_recursion_contexts"))
    if "unrollRecursionContexts(" in text:
        raise SystemExit("patch: an unroll of the generated parser is left")
    return text


def patch_parser_source(text):
    text = common(text)
    rules = block(text, "_ruleNames")
    literals = block(text, "_literalNames")
    symbols = block(text, "_symbolicNames")
    atn, count = atn_values(text)
    text = cut_static_section(text)
    text, sites = patch_log_sites(text)
    text = patch_unroll_guards(text)
    text = text.replace(
        "TParser2::TParser2(TokenStream *input) : PythonParserBase(input) {\n"
        "  _interpreter = new atn::ParserATNSimulator(this, _atn, _decisionToDFA, _sharedContextCache);\n}",
        "TParser2::TParser2(TokenStream *input, const TParser2Options& options)\n"
        "    : PythonParserBase(input), _bailOut(options.bail_out) {\n"
        "  if (initialize_parser(options.private_tables)) {\n"
        "    _interpreter = new atn::ParserATNSimulator(this, _staticData->atn, _staticData->decisionToDFA,\n"
        "                                               _staticData->sharedContextCache);\n"
        "  }\n"
        "  if (_bailOut && _interpreter != nullptr) {\n"
        "    getInterpreter<atn::ParserATNSimulator>()->setPredictionMode(atn::PredictionMode::SLL);\n"
        "    setErrorHandler(std::make_shared<BailErrorStrategy>());\n"
        "    removeErrorListeners();\n"
        "  }\n}")
    text = text.replace("TParser2::~TParser2() {\n  delete _interpreter;\n}",
                        "TParser2::~TParser2() {\n  delete _interpreter;\n  _interpreter = nullptr;\n  _staticData.reset();\n}")
    text = text.replace("  return _ruleNames;\n", "  return _staticData->ruleNames;\n")
    text = text.replace("  return _vocabulary;\n", "  return _staticData->vocabulary;\n")
    text = text.replace(
        'std::string TParser2::getGrammarFileName() const {\n  return "TParser2.g4";\n}\n',
        'std::string TParser2::getGrammarFileName() const {\n  return "TParser2.g4";\n}\n\n'
        "const atn::ATN& TParser2::getATN() const {\n  return _staticData->atn;\n}\n\n"
        "const std::vector<std::string>& TParser2::getTokenNames() const {\n  return _staticData->tokenNames;\n}\n\n"
        "const std::vector<uint16_t> TParser2::getSerializedATN() const {\n  return _staticData->serialized_atn();\n}\n")
    text = text.replace('#include "TParser2.h"\n',
                        '#include "TParser2.h"\n\n#include <cstddef>\n#include <memory>\n\n'
                        '#include "core/log_manager.h"\n#include "core/static_string.h"\n', 1)
    tail = constant_tables("parser", [("c_rule_names", rules), ("c_literal_names", literals),
                                      ("c_symbolic_names", symbols)], atn) + f"""namespace antlr_pp {{

// The tables, ATN and prediction caches of the parsers.
struct TParser2StaticData {{
  TParser2StaticData(std::vector<std::string> rules, std::vector<std::string> literals,
                     std::vector<std::string> symbols)
    : ruleNames(std::move(rules)), literalNames(std::move(literals)), symbolicNames(std::move(symbols)),
      vocabulary(literalNames, symbolicNames), tokenNames(token_names(vocabulary, symbolicNames.size())) {{
  }}

  std::vector<uint16_t> serialized_atn() const {{
    return std::vector<uint16_t>(serializedATN, serializedATN + serializedATNSize);
  }}

  std::vector<dfa::DFA> decisionToDFA;
  atn::PredictionContextCache sharedContextCache;
  const uint16_t* serializedATN = nullptr;
  std::size_t serializedATNSize = 0;
  const std::vector<std::string> ruleNames;
  const std::vector<std::string> literalNames;
  const std::vector<std::string> symbolicNames;
  atn::ATN atn;
  dfa::Vocabulary vocabulary;
  const std::vector<std::string> tokenNames;
}};

}}  // namespace antlr_pp

"""
    init = init_function("TParser2", "initialize_parser",
                         "to_strings(c_rule_names), to_strings(c_literal_names), to_strings(c_symbolic_names)",
                         count)
    at = text.index("TParser2::TParser2(")
    return text[:at] + tail + "\n" + text[at:] + init, sites


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    src, dst = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    (dst / "TLexer2.h").write_text(patch_lexer_header((src / "TLexer2.h").read_text()))
    (dst / "TLexer2.cpp").write_text(patch_lexer_source((src / "TLexer2.cpp").read_text()))
    (dst / "TParser2.h").write_text(patch_parser_header((src / "TParser2.h").read_text()))
    parser, sites = patch_parser_source((src / "TParser2.cpp").read_text())
    (dst / "TParser2.cpp").write_text(parser)
    for name in COPIED:
        (dst / name).write_text(common((src / name).read_text()))
    print(f"patch: {sites} log sites")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
