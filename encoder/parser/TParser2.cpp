
#include "PythonParserBase.h"


// Generated from TParser2.g4 by ANTLR 4.7.2


#include "TParser2Listener.h"
#include "TParser2Visitor.h"

#include "TParser2.h"

#include <cstddef>
#include <memory>

#include "core/log_manager.h"
#include "core/static_string.h"


using namespace antlrcpp;
using namespace antlr_pp;
using namespace antlr4;

// Name tables and serialized ATN: constants read by every parser.
namespace {

const char* const c_rule_names[] = {
  "root", "single_input", "file_input", "eval_input", "stmt", "compound_stmt", 
  "suite", "decorator", "elif_clause", "else_clause", "finally_clause", 
  "with_item", "except_clause", "classdef", "funcdef", "typedargslist", 
  "args", "kwargs", "def_parameters", "def_parameter", "named_parameter", 
  "simple_stmt", "small_stmt", "testlist_star_expr", "star_expr", "assign_part", 
  "exprlist", "import_as_names", "import_as_name", "dotted_as_names", "dotted_as_name", 
  "test", "varargslist", "vardef_parameters", "vardef_parameter", "varargs", 
  "varkwargs", "logical_test", "comparison", "expr", "atom", "dictorsetmaker", 
  "testlist_comp", "testlist", "dotted_name", "name", "number", "integer", 
  "yield_expr", "yield_arg", "trailer", "arguments", "arglist", "argument", 
  "subscriptlist", "subscript", "sliceop", "comp_for", "comp_iter"
};

const char* const c_literal_names[] = {
  "", "", "", "", "'def'", "'return'", "'raise'", "'from'", "'import'", 
  "'nonlocal'", "'as'", "'global'", "'assert'", "'if'", "'elif'", "'else'", 
  "'while'", "'for'", "'in'", "'try'", "'None'", "'finally'", "'with'", 
  "'except'", "'lambda'", "'or'", "'and'", "'not'", "'is'", "'class'", "'yield'", 
  "'del'", "'pass'", "'continue'", "'break'", "'async'", "'await'", "'print'", 
  "'exec'", "'True'", "'False'", "'.'", "'...'", "'`'", "'*'", "','", "':'", 
  "';'", "'**'", "'='", "'|'", "'^'", "'&'", "'<<'", "'>>'", "'+'", "'-'", 
  "'/'", "'%'", "'//'", "'~'", "'<'", "'>'", "'=='", "'>='", "'<='", "'<>'", 
  "'!='", "'@'", "'->'", "'+='", "'-='", "'*='", "'@='", "'/='", "'%='", 
  "'&='", "'|='", "'^='", "'<<='", "'>>='", "'**='", "'//='", "", "", "", 
  "", "", "", "", "'('", "')'", "'{'", "'}'", "'['", "']'"
};

const char* const c_symbolic_names[] = {
  "", "INDENT", "DEDENT", "LINE_BREAK", "DEF", "RETURN", "RAISE", "FROM", 
  "IMPORT", "NONLOCAL", "AS", "GLOBAL", "ASSERT", "IF", "ELIF", "ELSE", 
  "WHILE", "FOR", "IN", "TRY", "NONE", "FINALLY", "WITH", "EXCEPT", "LAMBDA", 
  "OR", "AND", "NOT", "IS", "CLASS", "YIELD", "DEL", "PASS", "CONTINUE", 
  "BREAK", "ASYNC", "AWAIT", "PRINT", "EXEC", "TRUE", "FALSE", "DOT", "ELLIPSIS", 
  "REVERSE_QUOTE", "STAR", "COMMA", "COLON", "SEMI_COLON", "POWER", "ASSIGN", 
  "OR_OP", "XOR", "AND_OP", "LEFT_SHIFT", "RIGHT_SHIFT", "ADD", "MINUS", 
  "DIV", "MOD", "IDIV", "NOT_OP", "LESS_THAN", "GREATER_THAN", "EQUALS", 
  "GT_EQ", "LT_EQ", "NOT_EQ_1", "NOT_EQ_2", "AT", "ARROW", "ADD_ASSIGN", 
  "SUB_ASSIGN", "MULT_ASSIGN", "AT_ASSIGN", "DIV_ASSIGN", "MOD_ASSIGN", 
  "AND_ASSIGN", "OR_ASSIGN", "XOR_ASSIGN", "LEFT_SHIFT_ASSIGN", "RIGHT_SHIFT_ASSIGN", 
  "POWER_ASSIGN", "IDIV_ASSIGN", "STRING", "DECIMAL_INTEGER", "OCT_INTEGER", 
  "HEX_INTEGER", "BIN_INTEGER", "IMAG_NUMBER", "FLOAT_NUMBER", "OPEN_PAREN", 
  "CLOSE_PAREN", "OPEN_BRACE", "CLOSE_BRACE", "OPEN_BRACKET", "CLOSE_BRACKET", 
  "NAME", "LINE_JOIN", "NEWLINE", "WS", "COMMENT"
};

const uint16_t c_serialized_ATN_Segment[] = {
  0x3, 0x608b, 0xa72a, 0x8133, 0xb9ed, 0x417c, 0x3be7, 0x7786, 0x5964, 0x3, 0x66, 0x3cc,
  0x4, 0x2, 0x9, 0x2, 0x4, 0x3, 0x9, 0x3, 0x4, 0x4, 0x9, 0x4,
  0x4, 0x5, 0x9, 0x5, 0x4, 0x6, 0x9, 0x6, 0x4, 0x7, 0x9, 0x7,
  0x4, 0x8, 0x9, 0x8, 0x4, 0x9, 0x9, 0x9, 0x4, 0xa, 0x9, 0xa,
  0x4, 0xb, 0x9, 0xb, 0x4, 0xc, 0x9, 0xc, 0x4, 0xd, 0x9, 0xd,
  0x4, 0xe, 0x9, 0xe, 0x4, 0xf, 0x9, 0xf, 0x4, 0x10, 0x9, 0x10,
  0x4, 0x11, 0x9, 0x11, 0x4, 0x12, 0x9, 0x12, 0x4, 0x13, 0x9, 0x13,
  0x4, 0x14, 0x9, 0x14, 0x4, 0x15, 0x9, 0x15, 0x4, 0x16, 0x9, 0x16,
  0x4, 0x17, 0x9, 0x17, 0x4, 0x18, 0x9, 0x18, 0x4, 0x19, 0x9, 0x19,
  0x4, 0x1a, 0x9, 0x1a, 0x4, 0x1b, 0x9, 0x1b, 0x4, 0x1c, 0x9, 0x1c,
  0x4, 0x1d, 0x9, 0x1d, 0x4, 0x1e, 0x9, 0x1e, 0x4, 0x1f, 0x9, 0x1f,
  0x4, 0x20, 0x9, 0x20, 0x4, 0x21, 0x9, 0x21, 0x4, 0x22, 0x9, 0x22,
  0x4, 0x23, 0x9, 0x23, 0x4, 0x24, 0x9, 0x24, 0x4, 0x25, 0x9, 0x25,
  0x4, 0x26, 0x9, 0x26, 0x4, 0x27, 0x9, 0x27, 0x4, 0x28, 0x9, 0x28,
  0x4, 0x29, 0x9, 0x29, 0x4, 0x2a, 0x9, 0x2a, 0x4, 0x2b, 0x9, 0x2b,
  0x4, 0x2c, 0x9, 0x2c, 0x4, 0x2d, 0x9, 0x2d, 0x4, 0x2e, 0x9, 0x2e,
  0x4, 0x2f, 0x9, 0x2f, 0x4, 0x30, 0x9, 0x30, 0x4, 0x31, 0x9, 0x31,
  0x4, 0x32, 0x9, 0x32, 0x4, 0x33, 0x9, 0x33, 0x4, 0x34, 0x9, 0x34,
  0x4, 0x35, 0x9, 0x35, 0x4, 0x36, 0x9, 0x36, 0x4, 0x37, 0x9, 0x37,
  0x4, 0x38, 0x9, 0x38, 0x4, 0x39, 0x9, 0x39, 0x4, 0x3a, 0x9, 0x3a,
  0x4, 0x3b, 0x9, 0x3b, 0x4, 0x3c, 0x9, 0x3c, 0x3, 0x2, 0x3, 0x2,
  0x3, 0x2, 0x5, 0x2, 0x7c, 0xa, 0x2, 0x3, 0x2, 0x3, 0x2, 0x3,
  0x3, 0x3, 0x3, 0x3, 0x3, 0x3, 0x3, 0x3, 0x3, 0x5, 0x3, 0x85,
  0xa, 0x3, 0x3, 0x4, 0x3, 0x4, 0x6, 0x4, 0x89, 0xa, 0x4, 0xd,
  0x4, 0xe, 0x4, 0x8a, 0x3, 0x5, 0x3, 0x5, 0x7, 0x5, 0x8f, 0xa,
  0x5, 0xc, 0x5, 0xe, 0x5, 0x92, 0xb, 0x5, 0x3, 0x6, 0x3, 0x6,
  0x5, 0x6, 0x96, 0xa, 0x6, 0x3, 0x7, 0x3, 0x7, 0x3, 0x7, 0x3,
  0x7, 0x3, 0x7, 0x7, 0x7, 0x9d, 0xa, 0x7, 0xc, 0x7, 0xe, 0x7,
  0xa0, 0xb, 0x7, 0x3, 0x7, 0x5, 0x7, 0xa3, 0xa, 0x7, 0x3, 0x7,
  0x3, 0x7, 0x3, 0x7, 0x3, 0x7, 0x3, 0x7, 0x5, 0x7, 0xaa, 0xa,
  0x7, 0x3, 0x7, 0x5, 0x7, 0xad, 0xa, 0x7, 0x3, 0x7, 0x3, 0x7,
  0x3, 0x7, 0x3, 0x7, 0x3, 0x7, 0x3, 0x7, 0x3, 0x7, 0x5, 0x7,
  0xb6, 0xa, 0x7, 0x3, 0x7, 0x3, 0x7, 0x3, 0x7, 0x3, 0x7, 0x6,
  0x7, 0xbc, 0xa, 0x7, 0xd, 0x7, 0xe, 0x7, 0xbd, 0x3, 0x7, 0x5,
  0x7, 0xc1, 0xa, 0x7, 0x3, 0x7, 0x5, 0x7, 0xc4, 0xa, 0x7, 0x3,
  0x7, 0x5, 0x7, 0xc7, 0xa, 0x7, 0x3, 0x7, 0x5, 0x7, 0xca, 0xa,
  0x7, 0x3, 0x7, 0x3, 0x7, 0x3, 0x7, 0x3, 0x7, 0x7, 0x7, 0xd0,
  0xa, 0x7, 0xc, 0x7, 0xe, 0x7, 0xd3, 0xb, 0x7, 0x3, 0x7, 0x3,
  0x7, 0x3, 0x7, 0x3, 0x7, 0x7, 0x7, 0xd9, 0xa, 0x7, 0xc, 0x7,
  0xe, 0x7, 0xdc, 0xb, 0x7, 0x3, 0x7, 0x3, 0x7, 0x5, 0x7, 0xe0,
  0xa, 0x7, 0x5, 0x7, 0xe2, 0xa, 0x7, 0x3, 0x8, 0x3, 0x8, 0x3,
  0x8, 0x3, 0x8, 0x6, 0x8, 0xe8, 0xa, 0x8, 0xd, 0x8, 0xe, 0x8,
  0xe9, 0x3, 0x8, 0x3, 0x8, 0x5, 0x8, 0xee, 0xa, 0x8, 0x3, 0x9,
  0x3, 0x9, 0x3, 0x9, 0x3, 0x9, 0x5, 0x9, 0xf4, 0xa, 0x9, 0x3,
  0x9, 0x5, 0x9, 0xf7, 0xa, 0x9, 0x3, 0x9, 0x3, 0x9, 0x3, 0xa,
  0x3, 0xa, 0x3, 0xa, 0x3, 0xa, 0x3, 0xa, 0x3, 0xb, 0x3, 0xb,
  0x3, 0xb, 0x3, 0xb, 0x3, 0xc, 0x3, 0xc, 0x3, 0xc, 0x3, 0xc,
  0x3, 0xd, 0x3, 0xd, 0x3, 0xd, 0x5, 0xd, 0x10b, 0xa, 0xd, 0x3,
  0xe, 0x3, 0xe, 0x3, 0xe, 0x3, 0xe, 0x3, 0xe, 0x3, 0xe, 0x3,
  0xe, 0x3, 0xe, 0x3, 0xe, 0x3, 0xe, 0x3, 0xe, 0x3, 0xe, 0x5,
  0xe, 0x119, 0xa, 0xe, 0x5, 0xe, 0x11b, 0xa, 0xe, 0x3, 0xe, 0x3,
  0xe, 0x3, 0xe, 0x3, 0xf, 0x3, 0xf, 0x3, 0xf, 0x3, 0xf, 0x5,
  0xf, 0x124, 0xa, 0xf, 0x3, 0xf, 0x5, 0xf, 0x127, 0xa, 0xf, 0x3,
  0xf, 0x3, 0xf, 0x3, 0xf, 0x3, 0x10, 0x5, 0x10, 0x12d, 0xa, 0x10,
  0x3, 0x10, 0x3, 0x10, 0x3, 0x10, 0x3, 0x10, 0x5, 0x10, 0x133, 0xa,
  0x10, 0x3, 0x10, 0x3, 0x10, 0x3, 0x10, 0x5, 0x10, 0x138, 0xa, 0x10,
  0x3, 0x10, 0x3, 0x10, 0x3, 0x10, 0x3, 0x11, 0x3, 0x11, 0x3, 0x11,
  0x5, 0x11, 0x140, 0xa, 0x11, 0x3, 0x11, 0x3, 0x11, 0x3, 0x11, 0x5,
  0x11, 0x145, 0xa, 0x11, 0x3, 0x11, 0x3, 0x11, 0x5, 0x11, 0x149, 0xa,
  0x11, 0x3, 0x11, 0x5, 0x11, 0x14c, 0xa, 0x11, 0x3, 0x11, 0x5, 0x11,
  0x14f, 0xa, 0x11, 0x3, 0x11, 0x3, 0x11, 0x5, 0x11, 0x153, 0xa, 0x11,
  0x5, 0x11, 0x155, 0xa, 0x11, 0x3, 0x12, 0x3, 0x12, 0x3, 0x12, 0x3,
  0x13, 0x3, 0x13, 0x3, 0x13, 0x3, 0x14, 0x3, 0x14, 0x3, 0x14, 0x7,
  0x14, 0x160, 0xa, 0x14, 0xc, 0x14, 0xe, 0x14, 0x163, 0xb, 0x14, 0x3,
  0x15, 0x3, 0x15, 0x3, 0x15, 0x5, 0x15, 0x168, 0xa, 0x15, 0x3, 0x15,
  0x5, 0x15, 0x16b, 0xa, 0x15, 0x3, 0x16, 0x3, 0x16, 0x3, 0x16, 0x5,
  0x16, 0x170, 0xa, 0x16, 0x3, 0x17, 0x3, 0x17, 0x3, 0x17, 0x7, 0x17,
  0x175, 0xa, 0x17, 0xc, 0x17, 0xe, 0x17, 0x178, 0xb, 0x17, 0x3, 0x17,
  0x5, 0x17, 0x17b, 0xa, 0x17, 0x3, 0x17, 0x3, 0x17, 0x3, 0x18, 0x3,
  0x18, 0x5, 0x18, 0x181, 0xa, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18,
  0x3, 0x18, 0x3, 0x18, 0x7, 0x18, 0x188, 0xa, 0x18, 0xc, 0x18, 0xe,
  0x18, 0x18b, 0xb, 0x18, 0x3, 0x18, 0x5, 0x18, 0x18e, 0xa, 0x18, 0x3,
  0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x6, 0x18, 0x194, 0xa, 0x18,
  0xd, 0x18, 0xe, 0x18, 0x195, 0x3, 0x18, 0x5, 0x18, 0x199, 0xa, 0x18,
  0x5, 0x18, 0x19b, 0xa, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3,
  0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x5,
  0x18, 0x1a6, 0xa, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18,
  0x3, 0x18, 0x3, 0x18, 0x5, 0x18, 0x1ae, 0xa, 0x18, 0x5, 0x18, 0x1b0,
  0xa, 0x18, 0x5, 0x18, 0x1b2, 0xa, 0x18, 0x3, 0x18, 0x3, 0x18, 0x5,
  0x18, 0x1b6, 0xa, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18,
  0x3, 0x18, 0x7, 0x18, 0x1bd, 0xa, 0x18, 0xc, 0x18, 0xe, 0x18, 0x1c0,
  0xb, 0x18, 0x3, 0x18, 0x3, 0x18, 0x6, 0x18, 0x1c4, 0xa, 0x18, 0xd,
  0x18, 0xe, 0x18, 0x1c5, 0x5, 0x18, 0x1c8, 0xa, 0x18, 0x3, 0x18, 0x3,
  0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x5,
  0x18, 0x1d1, 0xa, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18,
  0x7, 0x18, 0x1d7, 0xa, 0x18, 0xc, 0x18, 0xe, 0x18, 0x1da, 0xb, 0x18,
  0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18,
  0x3, 0x18, 0x5, 0x18, 0x1e3, 0xa, 0x18, 0x5, 0x18, 0x1e5, 0xa, 0x18,
  0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18,
  0x5, 0x18, 0x1ed, 0xa, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3, 0x18, 0x3,
  0x18, 0x3, 0x18, 0x7, 0x18, 0x1f4, 0xa, 0x18, 0xc, 0x18, 0xe, 0x18,
  0x1f7, 0xb, 0x18, 0x3, 0x18, 0x3, 0x18, 0x5, 0x18, 0x1fb, 0xa, 0x18,
  0x3, 0x19, 0x3, 0x19, 0x5, 0x19, 0x1ff, 0xa, 0x19, 0x3, 0x19, 0x3,
  0x19, 0x6, 0x19, 0x203, 0xa, 0x19, 0xd, 0x19, 0xe, 0x19, 0x204, 0x3,
  0x19, 0x3, 0x19, 0x5, 0x19, 0x209, 0xa, 0x19, 0x3, 0x19, 0x5, 0x19,
  0x20c, 0xa, 0x19, 0x3, 0x1a, 0x3, 0x1a, 0x3, 0x1a, 0x3, 0x1b, 0x3,
  0x1b, 0x3, 0x1b, 0x3, 0x1b, 0x7, 0x1b, 0x215, 0xa, 0x1b, 0xc, 0x1b,
  0xe, 0x1b, 0x218, 0xb, 0x1b, 0x3, 0x1b, 0x3, 0x1b, 0x5, 0x1b, 0x21c,
  0xa, 0x1b, 0x3, 0x1b, 0x5, 0x1b, 0x21f, 0xa, 0x1b, 0x3, 0x1b, 0x3,
  0x1b, 0x3, 0x1b, 0x3, 0x1b, 0x3, 0x1b, 0x5, 0x1b, 0x226, 0xa, 0x1b,
  0x3, 0x1b, 0x3, 0x1b, 0x3, 0x1b, 0x3, 0x1b, 0x3, 0x1b, 0x5, 0x1b,
  0x22d, 0xa, 0x1b, 0x5, 0x1b, 0x22f, 0xa, 0x1b, 0x3, 0x1c, 0x3, 0x1c,
  0x3, 0x1c, 0x7, 0x1c, 0x234, 0xa, 0x1c, 0xc, 0x1c, 0xe, 0x1c, 0x237,
  0xb, 0x1c, 0x3, 0x1c, 0x5, 0x1c, 0x23a, 0xa, 0x1c, 0x3, 0x1d, 0x3,
  0x1d, 0x3, 0x1d, 0x7, 0x1d, 0x23f, 0xa, 0x1d, 0xc, 0x1d, 0xe, 0x1d,
  0x242, 0xb, 0x1d, 0x3, 0x1d, 0x5, 0x1d, 0x245, 0xa, 0x1d, 0x3, 0x1e,
  0x3, 0x1e, 0x3, 0x1e, 0x5, 0x1e, 0x24a, 0xa, 0x1e, 0x3, 0x1f, 0x3,
  0x1f, 0x3, 0x1f, 0x7, 0x1f, 0x24f, 0xa, 0x1f, 0xc, 0x1f, 0xe, 0x1f,
  0x252, 0xb, 0x1f, 0x3, 0x20, 0x3, 0x20, 0x3, 0x20, 0x5, 0x20, 0x257,
  0xa, 0x20, 0x3, 0x21, 0x3, 0x21, 0x3, 0x21, 0x3, 0x21, 0x3, 0x21,
  0x3, 0x21, 0x5, 0x21, 0x25f, 0xa, 0x21, 0x3, 0x21, 0x3, 0x21, 0x5,
  0x21, 0x263, 0xa, 0x21, 0x3, 0x21, 0x3, 0x21, 0x5, 0x21, 0x267, 0xa,
  0x21, 0x3, 0x22, 0x3, 0x22, 0x3, 0x22, 0x5, 0x22, 0x26c, 0xa, 0x22,
  0x3, 0x22, 0x3, 0x22, 0x3, 0x22, 0x5, 0x22, 0x271, 0xa, 0x22, 0x3,
  0x22, 0x3, 0x22, 0x5, 0x22, 0x275, 0xa, 0x22, 0x3, 0x22, 0x5, 0x22,
  0x278, 0xa, 0x22, 0x3, 0x22, 0x5, 0x22, 0x27b, 0xa, 0x22, 0x3, 0x22,
  0x3, 0x22, 0x5, 0x22, 0x27f, 0xa, 0x22, 0x5, 0x22, 0x281, 0xa, 0x22,
  0x3, 0x23, 0x3, 0x23, 0x3, 0x23, 0x7, 0x23, 0x286, 0xa, 0x23, 0xc,
  0x23, 0xe, 0x23, 0x289, 0xb, 0x23, 0x3, 0x24, 0x3, 0x24, 0x3, 0x24,
  0x5, 0x24, 0x28e, 0xa, 0x24, 0x3, 0x24, 0x5, 0x24, 0x291, 0xa, 0x24,
  0x3, 0x25, 0x3, 0x25, 0x3, 0x25, 0x3, 0x26, 0x3, 0x26, 0x3, 0x26,
  0x3, 0x27, 0x3, 0x27, 0x3, 0x27, 0x3, 0x27, 0x5, 0x27, 0x29d, 0xa,
  0x27, 0x3, 0x27, 0x3, 0x27, 0x3, 0x27, 0x3, 0x27, 0x3, 0x27, 0x3,
  0x27, 0x7, 0x27, 0x2a5, 0xa, 0x27, 0xc, 0x27, 0xe, 0x27, 0x2a8, 0xb,
  0x27, 0x3, 0x28, 0x3, 0x28, 0x3, 0x28, 0x3, 0x28, 0x3, 0x28, 0x3,
  0x28, 0x3, 0x28, 0x3, 0x28, 0x3, 0x28, 0x3, 0x28, 0x3, 0x28, 0x3,
  0x28, 0x5, 0x28, 0x2b6, 0xa, 0x28, 0x3, 0x28, 0x3, 0x28, 0x3, 0x28,
  0x5, 0x28, 0x2bb, 0xa, 0x28, 0x5, 0x28, 0x2bd, 0xa, 0x28, 0x3, 0x28,
  0x7, 0x28, 0x2c0, 0xa, 0x28, 0xc, 0x28, 0xe, 0x28, 0x2c3, 0xb, 0x28,
  0x3, 0x29, 0x3, 0x29, 0x5, 0x29, 0x2c7, 0xa, 0x29, 0x3, 0x29, 0x3,
  0x29, 0x7, 0x29, 0x2cb, 0xa, 0x29, 0xc, 0x29, 0xe, 0x29, 0x2ce, 0xb,
  0x29, 0x3, 0x29, 0x3, 0x29, 0x5, 0x29, 0x2d2, 0xa, 0x29, 0x3, 0x29,
  0x3, 0x29, 0x3, 0x29, 0x3, 0x29, 0x3, 0x29, 0x3, 0x29, 0x3, 0x29,
  0x3, 0x29, 0x3, 0x29, 0x3, 0x29, 0x3, 0x29, 0x3, 0x29, 0x3, 0x29,
  0x3, 0x29, 0x3, 0x29, 0x3, 0x29, 0x3, 0x29, 0x3, 0x29, 0x3, 0x29,
  0x3, 0x29, 0x3, 0x29, 0x7, 0x29, 0x2e9, 0xa, 0x29, 0xc, 0x29, 0xe,
  0x29, 0x2ec, 0xb, 0x29, 0x3, 0x2a, 0x3, 0x2a, 0x3, 0x2a, 0x5, 0x2a,
  0x2f1, 0xa, 0x2a, 0x3, 0x2a, 0x3, 0x2a, 0x3, 0x2a, 0x5, 0x2a, 0x2f6,
  0xa, 0x2a, 0x3, 0x2a, 0x3, 0x2a, 0x3, 0x2a, 0x5, 0x2a, 0x2fb, 0xa,
  0x2a, 0x3, 0x2a, 0x3, 0x2a, 0x3, 0x2a, 0x3, 0x2a, 0x5, 0x2a, 0x301,
  0xa, 0x2a, 0x3, 0x2a, 0x3, 0x2a, 0x3, 0x2a, 0x3, 0x2a, 0x3, 0x2a,
  0x3, 0x2a, 0x3, 0x2a, 0x5, 0x2a, 0x30a, 0xa, 0x2a, 0x3, 0x2a, 0x3,
  0x2a, 0x3, 0x2a, 0x6, 0x2a, 0x30f, 0xa, 0x2a, 0xd, 0x2a, 0xe, 0x2a,
  0x310, 0x5, 0x2a, 0x313, 0xa, 0x2a, 0x3, 0x2b, 0x3, 0x2b, 0x3, 0x2b,
  0x3, 0x2b, 0x3, 0x2b, 0x3, 0x2b, 0x5, 0x2b, 0x31b, 0xa, 0x2b, 0x3,
  0x2b, 0x3, 0x2b, 0x3, 0x2b, 0x3, 0x2b, 0x3, 0x2b, 0x3, 0x2b, 0x3,
  0x2b, 0x5, 0x2b, 0x324, 0xa, 0x2b, 0x7, 0x2b, 0x326, 0xa, 0x2b, 0xc,
  0x2b, 0xe, 0x2b, 0x329, 0xb, 0x2b, 0x3, 0x2b, 0x5, 0x2b, 0x32c, 0xa,
  0x2b, 0x3, 0x2b, 0x3, 0x2b, 0x3, 0x2b, 0x3, 0x2b, 0x3, 0x2b, 0x3,
  0x2b, 0x5, 0x2b, 0x334, 0xa, 0x2b, 0x3, 0x2c, 0x3, 0x2c, 0x5, 0x2c,
  0x338, 0xa, 0x2c, 0x3, 0x2c, 0x3, 0x2c, 0x3, 0x2c, 0x3, 0x2c, 0x5,
  0x2c, 0x33e, 0xa, 0x2c, 0x7, 0x2c, 0x340, 0xa, 0x2c, 0xc, 0x2c, 0xe,
  0x2c, 0x343, 0xb, 0x2c, 0x3, 0x2c, 0x5, 0x2c, 0x346, 0xa, 0x2c, 0x5,
  0x2c, 0x348, 0xa, 0x2c, 0x3, 0x2d, 0x3, 0x2d, 0x3, 0x2d, 0x7, 0x2d,
  0x34d, 0xa, 0x2d, 0xc, 0x2d, 0xe, 0x2d, 0x350, 0xb, 0x2d, 0x3, 0x2d,
  0x5, 0x2d, 0x353, 0xa, 0x2d, 0x3, 0x2e, 0x3, 0x2e, 0x3, 0x2e, 0x3,
  0x2e, 0x3, 0x2e, 0x3, 0x2e, 0x7, 0x2e, 0x35b, 0xa, 0x2e, 0xc, 0x2e,
  0xe, 0x2e, 0x35e, 0xb, 0x2e, 0x3, 0x2f, 0x3, 0x2f, 0x3, 0x30, 0x3,
  0x30, 0x3, 0x30, 0x5, 0x30, 0x365, 0xa, 0x30, 0x3, 0x31, 0x3, 0x31,
  0x3, 0x32, 0x3, 0x32, 0x5, 0x32, 0x36b, 0xa, 0x32, 0x3, 0x33, 0x3,
  0x33, 0x3, 0x33, 0x5, 0x33, 0x370, 0xa, 0x33, 0x3, 0x34, 0x3, 0x34,
  0x3, 0x34, 0x5, 0x34, 0x375, 0xa, 0x34, 0x3, 0x34, 0x5, 0x34, 0x378,
  0xa, 0x34, 0x3, 0x35, 0x3, 0x35, 0x5, 0x35, 0x37c, 0xa, 0x35, 0x3,
  0x35, 0x3, 0x35, 0x3, 0x35, 0x3, 0x35, 0x3, 0x35, 0x5, 0x35, 0x383,
  0xa, 0x35, 0x3, 0x36, 0x3, 0x36, 0x3, 0x36, 0x7, 0x36, 0x388, 0xa,
  0x36, 0xc, 0x36, 0xe, 0x36, 0x38b, 0xb, 0x36, 0x3, 0x36, 0x5, 0x36,
  0x38e, 0xa, 0x36, 0x3, 0x37, 0x3, 0x37, 0x3, 0x37, 0x3, 0x37, 0x5,
  0x37, 0x394, 0xa, 0x37, 0x3, 0x37, 0x3, 0x37, 0x5, 0x37, 0x398, 0xa,
  0x37, 0x3, 0x38, 0x3, 0x38, 0x3, 0x38, 0x7, 0x38, 0x39d, 0xa, 0x38,
  0xc, 0x38, 0xe, 0x38, 0x3a0, 0xb, 0x38, 0x3, 0x38, 0x5, 0x38, 0x3a3,
  0xa, 0x38, 0x3, 0x39, 0x3, 0x39, 0x3, 0x39, 0x3, 0x39, 0x5, 0x39,
  0x3a9, 0xa, 0x39, 0x3, 0x39, 0x5, 0x39, 0x3ac, 0xa, 0x39, 0x5, 0x39,
  0x3ae, 0xa, 0x39, 0x3, 0x39, 0x3, 0x39, 0x5, 0x39, 0x3b2, 0xa, 0x39,
  0x3, 0x39, 0x5, 0x39, 0x3b5, 0xa, 0x39, 0x5, 0x39, 0x3b7, 0xa, 0x39,
  0x3, 0x3a, 0x3, 0x3a, 0x5, 0x3a, 0x3bb, 0xa, 0x3a, 0x3, 0x3b, 0x3,
  0x3b, 0x3, 0x3b, 0x3, 0x3b, 0x3, 0x3b, 0x5, 0x3b, 0x3c2, 0xa, 0x3b,
  0x3, 0x3c, 0x3, 0x3c, 0x3, 0x3c, 0x3, 0x3c, 0x5, 0x3c, 0x3c8, 0xa,
  0x3c, 0x5, 0x3c, 0x3ca, 0xa, 0x3c, 0x3, 0x3c, 0x2, 0x6, 0x4c, 0x4e,
  0x50, 0x5a, 0x3d, 0x2, 0x4, 0x6, 0x8, 0xa, 0xc, 0xe, 0x10, 0x12,
  0x14, 0x16, 0x18, 0x1a, 0x1c, 0x1e, 0x20, 0x22, 0x24, 0x26, 0x28, 0x2a,
  0x2c, 0x2e, 0x30, 0x32, 0x34, 0x36, 0x38, 0x3a, 0x3c, 0x3e, 0x40, 0x42,
  0x44, 0x46, 0x48, 0x4a, 0x4c, 0x4e, 0x50, 0x52, 0x54, 0x56, 0x58, 0x5a,
  0x5c, 0x5e, 0x60, 0x62, 0x64, 0x66, 0x68, 0x6a, 0x6c, 0x6e, 0x70, 0x72,
  0x74, 0x76, 0x2, 0xc, 0x3, 0x3, 0x5, 0x5, 0x3, 0x2, 0x2b, 0x2c,
  0x3, 0x2, 0x48, 0x54, 0x4, 0x2, 0x39, 0x3a, 0x3e, 0x3e, 0x5, 0x2,
  0x2e, 0x2e, 0x3b, 0x3d, 0x46, 0x46, 0x3, 0x2, 0x39, 0x3a, 0x3, 0x2,
  0x37, 0x38, 0x4, 0x2, 0x29, 0x2a, 0x62, 0x62, 0x3, 0x2, 0x56, 0x59,
  0x4, 0x2, 0x2e, 0x2e, 0x32, 0x32, 0x2, 0x459, 0x2, 0x7b, 0x3, 0x2,
  0x2, 0x2, 0x4, 0x84, 0x3, 0x2, 0x2, 0x2, 0x6, 0x88, 0x3, 0x2,
  0x2, 0x2, 0x8, 0x8c, 0x3, 0x2, 0x2, 0x2, 0xa, 0x95, 0x3, 0x2,
  0x2, 0x2, 0xc, 0xe1, 0x3, 0x2, 0x2, 0x2, 0xe, 0xed, 0x3, 0x2,
  0x2, 0x2, 0x10, 0xef, 0x3, 0x2, 0x2, 0x2, 0x12, 0xfa, 0x3, 0x2,
  0x2, 0x2, 0x14, 0xff, 0x3, 0x2, 0x2, 0x2, 0x16, 0x103, 0x3, 0x2,
  0x2, 0x2, 0x18, 0x107, 0x3, 0x2, 0x2, 0x2, 0x1a, 0x10c, 0x3, 0x2,
  0x2, 0x2, 0x1c, 0x11f, 0x3, 0x2, 0x2, 0x2, 0x1e, 0x12c, 0x3, 0x2,
  0x2, 0x2, 0x20, 0x154, 0x3, 0x2, 0x2, 0x2, 0x22, 0x156, 0x3, 0x2,
  0x2, 0x2, 0x24, 0x159, 0x3, 0x2, 0x2, 0x2, 0x26, 0x15c, 0x3, 0x2,
  0x2, 0x2, 0x28, 0x16a, 0x3, 0x2, 0x2, 0x2, 0x2a, 0x16c, 0x3, 0x2,
  0x2, 0x2, 0x2c, 0x171, 0x3, 0x2, 0x2, 0x2, 0x2e, 0x1fa, 0x3, 0x2,
  0x2, 0x2, 0x30, 0x20b, 0x3, 0x2, 0x2, 0x2, 0x32, 0x20d, 0x3, 0x2,
  0x2, 0x2, 0x34, 0x22e, 0x3, 0x2, 0x2, 0x2, 0x36, 0x230, 0x3, 0x2,
  0x2, 0x2, 0x38, 0x23b, 0x3, 0x2, 0x2, 0x2, 0x3a, 0x246, 0x3, 0x2,
  0x2, 0x2, 0x3c, 0x24b, 0x3, 0x2, 0x2, 0x2, 0x3e, 0x253, 0x3, 0x2,
  0x2, 0x2, 0x40, 0x266, 0x3, 0x2, 0x2, 0x2, 0x42, 0x280, 0x3, 0x2,
  0x2, 0x2, 0x44, 0x282, 0x3, 0x2, 0x2, 0x2, 0x46, 0x290, 0x3, 0x2,
  0x2, 0x2, 0x48, 0x292, 0x3, 0x2, 0x2, 0x2, 0x4a, 0x295, 0x3, 0x2,
  0x2, 0x2, 0x4c, 0x29c, 0x3, 0x2, 0x2, 0x2, 0x4e, 0x2a9, 0x3, 0x2,
  0x2, 0x2, 0x50, 0x2d1, 0x3, 0x2, 0x2, 0x2, 0x52, 0x312, 0x3, 0x2,
  0x2, 0x2, 0x54, 0x333, 0x3, 0x2, 0x2, 0x2, 0x56, 0x337, 0x3, 0x2,
  0x2, 0x2, 0x58, 0x349, 0x3, 0x2, 0x2, 0x2, 0x5a, 0x354, 0x3, 0x2,
  0x2, 0x2, 0x5c, 0x35f, 0x3, 0x2, 0x2, 0x2, 0x5e, 0x364, 0x3, 0x2,
  0x2, 0x2, 0x60, 0x366, 0x3, 0x2, 0x2, 0x2, 0x62, 0x368, 0x3, 0x2,
  0x2, 0x2, 0x64, 0x36f, 0x3, 0x2, 0x2, 0x2, 0x66, 0x377, 0x3, 0x2,
  0x2, 0x2, 0x68, 0x382, 0x3, 0x2, 0x2, 0x2, 0x6a, 0x384, 0x3, 0x2,
  0x2, 0x2, 0x6c, 0x397, 0x3, 0x2, 0x2, 0x2, 0x6e, 0x399, 0x3, 0x2,
  0x2, 0x2, 0x70, 0x3b6, 0x3, 0x2, 0x2, 0x2, 0x72, 0x3b8, 0x3, 0x2,
  0x2, 0x2, 0x74, 0x3bc, 0x3, 0x2, 0x2, 0x2, 0x76, 0x3c9, 0x3, 0x2,
  0x2, 0x2, 0x78, 0x7c, 0x5, 0x4, 0x3, 0x2, 0x79, 0x7c, 0x5, 0x6,
  0x4, 0x2, 0x7a, 0x7c, 0x5, 0x8, 0x5, 0x2, 0x7b, 0x78, 0x3, 0x2,
  0x2, 0x2, 0x7b, 0x79, 0x3, 0x2, 0x2, 0x2, 0x7b, 0x7a, 0x3, 0x2,
  0x2, 0x2, 0x7b, 0x7c, 0x3, 0x2, 0x2, 0x2, 0x7c, 0x7d, 0x3, 0x2,
  0x2, 0x2, 0x7d, 0x7e, 0x7, 0x2, 0x2, 0x3, 0x7e, 0x3, 0x3, 0x2,
  0x2, 0x2, 0x7f, 0x85, 0x7, 0x5, 0x2, 0x2, 0x80, 0x85, 0x5, 0x2c,
  0x17, 0x2, 0x81, 0x82, 0x5, 0xc, 0x7, 0x2, 0x82, 0x83, 0x7, 0x5,
  0x2, 0x2, 0x83, 0x85, 0x3, 0x2, 0x2, 0x2, 0x84, 0x7f, 0x3, 0x2,
  0x2, 0x2, 0x84, 0x80, 0x3, 0x2, 0x2, 0x2, 0x84, 0x81, 0x3, 0x2,
  0x2, 0x2, 0x85, 0x5, 0x3, 0x2, 0x2, 0x2, 0x86, 0x89, 0x7, 0x5,
  0x2, 0x2, 0x87, 0x89, 0x5, 0xa, 0x6, 0x2, 0x88, 0x86, 0x3, 0x2,
  0x2, 0x2, 0x88, 0x87, 0x3, 0x2, 0x2, 0x2, 0x89, 0x8a, 0x3, 0x2,
  0x2, 0x2, 0x8a, 0x88, 0x3, 0x2, 0x2, 0x2, 0x8a, 0x8b, 0x3, 0x2,
  0x2, 0x2, 0x8b, 0x7, 0x3, 0x2, 0x2, 0x2, 0x8c, 0x90, 0x5, 0x58,
  0x2d, 0x2, 0x8d, 0x8f, 0x7, 0x5, 0x2, 0x2, 0x8e, 0x8d, 0x3, 0x2,
  0x2, 0x2, 0x8f, 0x92, 0x3, 0x2, 0x2, 0x2, 0x90, 0x8e, 0x3, 0x2,
  0x2, 0x2, 0x90, 0x91, 0x3, 0x2, 0x2, 0x2, 0x91, 0x9, 0x3, 0x2,
  0x2, 0x2, 0x92, 0x90, 0x3, 0x2, 0x2, 0x2, 0x93, 0x96, 0x5, 0x2c,
  0x17, 0x2, 0x94, 0x96, 0x5, 0xc, 0x7, 0x2, 0x95, 0x93, 0x3, 0x2,
  0x2, 0x2, 0x95, 0x94, 0x3, 0x2, 0x2, 0x2, 0x96, 0xb, 0x3, 0x2,
  0x2, 0x2, 0x97, 0x98, 0x7, 0xf, 0x2, 0x2, 0x98, 0x99, 0x5, 0x40,
  0x21, 0x2, 0x99, 0x9a, 0x7, 0x30, 0x2, 0x2, 0x9a, 0x9e, 0x5, 0xe,
  0x8, 0x2, 0x9b, 0x9d, 0x5, 0x12, 0xa, 0x2, 0x9c, 0x9b, 0x3, 0x2,
  0x2, 0x2, 0x9d, 0xa0, 0x3, 0x2, 0x2, 0x2, 0x9e, 0x9c, 0x3, 0x2,
  0x2, 0x2, 0x9e, 0x9f, 0x3, 0x2, 0x2, 0x2, 0x9f, 0xa2, 0x3, 0x2,
  0x2, 0x2, 0xa0, 0x9e, 0x3, 0x2, 0x2, 0x2, 0xa1, 0xa3, 0x5, 0x14,
  0xb, 0x2, 0xa2, 0xa1, 0x3, 0x2, 0x2, 0x2, 0xa2, 0xa3, 0x3, 0x2,
  0x2, 0x2, 0xa3, 0xe2, 0x3, 0x2, 0x2, 0x2, 0xa4, 0xa5, 0x7, 0x12,
  0x2, 0x2, 0xa5, 0xa6, 0x5, 0x40, 0x21, 0x2, 0xa6, 0xa7, 0x7, 0x30,
  0x2, 0x2, 0xa7, 0xa9, 0x5, 0xe, 0x8, 0x2, 0xa8, 0xaa, 0x5, 0x14,
  0xb, 0x2, 0xa9, 0xa8, 0x3, 0x2, 0x2, 0x2, 0xa9, 0xaa, 0x3, 0x2,
  0x2, 0x2, 0xaa, 0xe2, 0x3, 0x2, 0x2, 0x2, 0xab, 0xad, 0x7, 0x25,
  0x2, 0x2, 0xac, 0xab, 0x3, 0x2, 0x2, 0x2, 0xac, 0xad, 0x3, 0x2,
  0x2, 0x2, 0xad, 0xae, 0x3, 0x2, 0x2, 0x2, 0xae, 0xaf, 0x7, 0x13,
  0x2, 0x2, 0xaf, 0xb0, 0x5, 0x36, 0x1c, 0x2, 0xb0, 0xb1, 0x7, 0x14,
  0x2, 0x2, 0xb1, 0xb2, 0x5, 0x58, 0x2d, 0x2, 0xb2, 0xb3, 0x7, 0x30,
  0x2, 0x2, 0xb3, 0xb5, 0x5, 0xe, 0x8, 0x2, 0xb4, 0xb6, 0x5, 0x14,
  0xb, 0x2, 0xb5, 0xb4, 0x3, 0x2, 0x2, 0x2, 0xb5, 0xb6, 0x3, 0x2,
  0x2, 0x2, 0xb6, 0xe2, 0x3, 0x2, 0x2, 0x2, 0xb7, 0xb8, 0x7, 0x15,
  0x2, 0x2, 0xb8, 0xb9, 0x7, 0x30, 0x2, 0x2, 0xb9, 0xc6, 0x5, 0xe,
  0x8, 0x2, 0xba, 0xbc, 0x5, 0x1a, 0xe, 0x2, 0xbb, 0xba, 0x3, 0x2,
  0x2, 0x2, 0xbc, 0xbd, 0x3, 0x2, 0x2, 0x2, 0xbd, 0xbb, 0x3, 0x2,
  0x2, 0x2, 0xbd, 0xbe, 0x3, 0x2, 0x2, 0x2, 0xbe, 0xc0, 0x3, 0x2,
  0x2, 0x2, 0xbf, 0xc1, 0x5, 0x14, 0xb, 0x2, 0xc0, 0xbf, 0x3, 0x2,
  0x2, 0x2, 0xc0, 0xc1, 0x3, 0x2, 0x2, 0x2, 0xc1, 0xc3, 0x3, 0x2,
  0x2, 0x2, 0xc2, 0xc4, 0x5, 0x16, 0xc, 0x2, 0xc3, 0xc2, 0x3, 0x2,
  0x2, 0x2, 0xc3, 0xc4, 0x3, 0x2, 0x2, 0x2, 0xc4, 0xc7, 0x3, 0x2,
  0x2, 0x2, 0xc5, 0xc7, 0x5, 0x16, 0xc, 0x2, 0xc6, 0xbb, 0x3, 0x2,
  0x2, 0x2, 0xc6, 0xc5, 0x3, 0x2, 0x2, 0x2, 0xc7, 0xe2, 0x3, 0x2,
  0x2, 0x2, 0xc8, 0xca, 0x7, 0x25, 0x2, 0x2, 0xc9, 0xc8, 0x3, 0x2,
  0x2, 0x2, 0xc9, 0xca, 0x3, 0x2, 0x2, 0x2, 0xca, 0xcb, 0x3, 0x2,
  0x2, 0x2, 0xcb, 0xcc, 0x7, 0x18, 0x2, 0x2, 0xcc, 0xd1, 0x5, 0x18,
  0xd, 0x2, 0xcd, 0xce, 0x7, 0x2f, 0x2, 0x2, 0xce, 0xd0, 0x5, 0x18,
  0xd, 0x2, 0xcf, 0xcd, 0x3, 0x2, 0x2, 0x2, 0xd0, 0xd3, 0x3, 0x2,
  0x2, 0x2, 0xd1, 0xcf, 0x3, 0x2, 0x2, 0x2, 0xd1, 0xd2, 0x3, 0x2,
  0x2, 0x2, 0xd2, 0xd4, 0x3, 0x2, 0x2, 0x2, 0xd3, 0xd1, 0x3, 0x2,
  0x2, 0x2, 0xd4, 0xd5, 0x7, 0x30, 0x2, 0x2, 0xd5, 0xd6, 0x5, 0xe,
  0x8, 0x2, 0xd6, 0xe2, 0x3, 0x2, 0x2, 0x2, 0xd7, 0xd9, 0x5, 0x10,
  0x9, 0x2, 0xd8, 0xd7, 0x3, 0x2, 0x2, 0x2, 0xd9, 0xdc, 0x3, 0x2,
  0x2, 0x2, 0xda, 0xd8, 0x3, 0x2, 0x2, 0x2, 0xda, 0xdb, 0x3, 0x2,
  0x2, 0x2, 0xdb, 0xdf, 0x3, 0x2, 0x2, 0x2, 0xdc, 0xda, 0x3, 0x2,
  0x2, 0x2, 0xdd, 0xe0, 0x5, 0x1c, 0xf, 0x2, 0xde, 0xe0, 0x5, 0x1e,
  0x10, 0x2, 0xdf, 0xdd, 0x3, 0x2, 0x2, 0x2, 0xdf, 0xde, 0x3, 0x2,
  0x2, 0x2, 0xe0, 0xe2, 0x3, 0x2, 0x2, 0x2, 0xe1, 0x97, 0x3, 0x2,
  0x2, 0x2, 0xe1, 0xa4, 0x3, 0x2, 0x2, 0x2, 0xe1, 0xac, 0x3, 0x2,
  0x2, 0x2, 0xe1, 0xb7, 0x3, 0x2, 0x2, 0x2, 0xe1, 0xc9, 0x3, 0x2,
  0x2, 0x2, 0xe1, 0xda, 0x3, 0x2, 0x2, 0x2, 0xe2, 0xd, 0x3, 0x2,
  0x2, 0x2, 0xe3, 0xee, 0x5, 0x2c, 0x17, 0x2, 0xe4, 0xe5, 0x7, 0x5,
  0x2, 0x2, 0xe5, 0xe7, 0x7, 0x3, 0x2, 0x2, 0xe6, 0xe8, 0x5, 0xa,
  0x6, 0x2, 0xe7, 0xe6, 0x3, 0x2, 0x2, 0x2, 0xe8, 0xe9, 0x3, 0x2,
  0x2, 0x2, 0xe9, 0xe7, 0x3, 0x2, 0x2, 0x2, 0xe9, 0xea, 0x3, 0x2,
  0x2, 0x2, 0xea, 0xeb, 0x3, 0x2, 0x2, 0x2, 0xeb, 0xec, 0x7, 0x4,
  0x2, 0x2, 0xec, 0xee, 0x3, 0x2, 0x2, 0x2, 0xed, 0xe3, 0x3, 0x2,
  0x2, 0x2, 0xed, 0xe4, 0x3, 0x2, 0x2, 0x2, 0xee, 0xf, 0x3, 0x2,
  0x2, 0x2, 0xef, 0xf0, 0x7, 0x46, 0x2, 0x2, 0xf0, 0xf6, 0x5, 0x5a,
  0x2e, 0x2, 0xf1, 0xf3, 0x7, 0x5c, 0x2, 0x2, 0xf2, 0xf4, 0x5, 0x6a,
  0x36, 0x2, 0xf3, 0xf2, 0x3, 0x2, 0x2, 0x2, 0xf3, 0xf4, 0x3, 0x2,
  0x2, 0x2, 0xf4, 0xf5, 0x3, 0x2, 0x2, 0x2, 0xf5, 0xf7, 0x7, 0x5d,
  0x2, 0x2, 0xf6, 0xf1, 0x3, 0x2, 0x2, 0x2, 0xf6, 0xf7, 0x3, 0x2,
  0x2, 0x2, 0xf7, 0xf8, 0x3, 0x2, 0x2, 0x2, 0xf8, 0xf9, 0x7, 0x5,
  0x2, 0x2, 0xf9, 0x11, 0x3, 0x2, 0x2, 0x2, 0xfa, 0xfb, 0x7, 0x10,
  0x2, 0x2, 0xfb, 0xfc, 0x5, 0x40, 0x21, 0x2, 0xfc, 0xfd, 0x7, 0x30,
  0x2, 0x2, 0xfd, 0xfe, 0x5, 0xe, 0x8, 0x2, 0xfe, 0x13, 0x3, 0x2,
  0x2, 0x2, 0xff, 0x100, 0x7, 0x11, 0x2, 0x2, 0x100, 0x101, 0x7, 0x30,
  0x2, 0x2, 0x101, 0x102, 0x5, 0xe, 0x8, 0x2, 0x102, 0x15, 0x3, 0x2,
  0x2, 0x2, 0x103, 0x104, 0x7, 0x17, 0x2, 0x2, 0x104, 0x105, 0x7, 0x30,
  0x2, 0x2, 0x105, 0x106, 0x5, 0xe, 0x8, 0x2, 0x106, 0x17, 0x3, 0x2,
  0x2, 0x2, 0x107, 0x10a, 0x5, 0x40, 0x21, 0x2, 0x108, 0x109, 0x7, 0xc,
  0x2, 0x2, 0x109, 0x10b, 0x5, 0x50, 0x29, 0x2, 0x10a, 0x108, 0x3, 0x2,
  0x2, 0x2, 0x10a, 0x10b, 0x3, 0x2, 0x2, 0x2, 0x10b, 0x19, 0x3, 0x2,
  0x2, 0x2, 0x10c, 0x11a, 0x7, 0x19, 0x2, 0x2, 0x10d, 0x118, 0x5, 0x40,
  0x21, 0x2, 0x10e, 0x10f, 0x6, 0xe, 0x2, 0x2, 0x10f, 0x110, 0x7, 0x2f,
  0x2, 0x2, 0x110, 0x111, 0x5, 0x5c, 0x2f, 0x2, 0x111, 0x112, 0x8, 0xe,
  0x1, 0x2, 0x112, 0x119, 0x3, 0x2, 0x2, 0x2, 0x113, 0x114, 0x6, 0xe,
  0x3, 0x2, 0x114, 0x115, 0x7, 0xc, 0x2, 0x2, 0x115, 0x116, 0x5, 0x5c,
  0x2f, 0x2, 0x116, 0x117, 0x8, 0xe, 0x1, 0x2, 0x117, 0x119, 0x3, 0x2,
  0x2, 0x2, 0x118, 0x10e, 0x3, 0x2, 0x2, 0x2, 0x118, 0x113, 0x3, 0x2,
  0x2, 0x2, 0x118, 0x119, 0x3, 0x2, 0x2, 0x2, 0x119, 0x11b, 0x3, 0x2,
  0x2, 0x2, 0x11a, 0x10d, 0x3, 0x2, 0x2, 0x2, 0x11a, 0x11b, 0x3, 0x2,
  0x2, 0x2, 0x11b, 0x11c, 0x3, 0x2, 0x2, 0x2, 0x11c, 0x11d, 0x7, 0x30,
  0x2, 0x2, 0x11d, 0x11e, 0x5, 0xe, 0x8, 0x2, 0x11e, 0x1b, 0x3, 0x2,
  0x2, 0x2, 0x11f, 0x120, 0x7, 0x1f, 0x2, 0x2, 0x120, 0x126, 0x5, 0x5c,
  0x2f, 0x2, 0x121, 0x123, 0x7, 0x5c, 0x2, 0x2, 0x122, 0x124, 0x5, 0x6a,
  0x36, 0x2, 0x123, 0x122, 0x3, 0x2, 0x2, 0x2, 0x123, 0x124, 0x3, 0x2,
  0x2, 0x2, 0x124, 0x125, 0x3, 0x2, 0x2, 0x2, 0x125, 0x127, 0x7, 0x5d,
  0x2, 0x2, 0x126, 0x121, 0x3, 0x2, 0x2, 0x2, 0x126, 0x127, 0x3, 0x2,
  0x2, 0x2, 0x127, 0x128, 0x3, 0x2, 0x2, 0x2, 0x128, 0x129, 0x7, 0x30,
  0x2, 0x2, 0x129, 0x12a, 0x5, 0xe, 0x8, 0x2, 0x12a, 0x1d, 0x3, 0x2,
  0x2, 0x2, 0x12b, 0x12d, 0x7, 0x25, 0x2, 0x2, 0x12c, 0x12b, 0x3, 0x2,
  0x2, 0x2, 0x12c, 0x12d, 0x3, 0x2, 0x2, 0x2, 0x12d, 0x12e, 0x3, 0x2,
  0x2, 0x2, 0x12e, 0x12f, 0x7, 0x6, 0x2, 0x2, 0x12f, 0x130, 0x5, 0x5c,
  0x2f, 0x2, 0x130, 0x132, 0x7, 0x5c, 0x2, 0x2, 0x131, 0x133, 0x5, 0x20,
  0x11, 0x2, 0x132, 0x131, 0x3, 0x2, 0x2, 0x2, 0x132, 0x133, 0x3, 0x2,
  0x2, 0x2, 0x133, 0x134, 0x3, 0x2, 0x2, 0x2, 0x134, 0x137, 0x7, 0x5d,
  0x2, 0x2, 0x135, 0x136, 0x7, 0x47, 0x2, 0x2, 0x136, 0x138, 0x5, 0x40,
  0x21, 0x2, 0x137, 0x135, 0x3, 0x2, 0x2, 0x2, 0x137, 0x138, 0x3, 0x2,
  0x2, 0x2, 0x138, 0x139, 0x3, 0x2, 0x2, 0x2, 0x139, 0x13a, 0x7, 0x30,
  0x2, 0x2, 0x13a, 0x13b, 0x5, 0xe, 0x8, 0x2, 0x13b, 0x1f, 0x3, 0x2,
  0x2, 0x2, 0x13c, 0x13d, 0x5, 0x26, 0x14, 0x2, 0x13d, 0x13e, 0x7, 0x2f,
  0x2, 0x2, 0x13e, 0x140, 0x3, 0x2, 0x2, 0x2, 0x13f, 0x13c, 0x3, 0x2,
  0x2, 0x2, 0x13f, 0x140, 0x3, 0x2, 0x2, 0x2, 0x140, 0x14b, 0x3, 0x2,
  0x2, 0x2, 0x141, 0x144, 0x5, 0x22, 0x12, 0x2, 0x142, 0x143, 0x7, 0x2f,
  0x2, 0x2, 0x143, 0x145, 0x5, 0x26, 0x14, 0x2, 0x144, 0x142, 0x3, 0x2,
  0x2, 0x2, 0x144, 0x145, 0x3, 0x2, 0x2, 0x2, 0x145, 0x148, 0x3, 0x2,
  0x2, 0x2, 0x146, 0x147, 0x7, 0x2f, 0x2, 0x2, 0x147, 0x149, 0x5, 0x24,
  0x13, 0x2, 0x148, 0x146, 0x3, 0x2, 0x2, 0x2, 0x148, 0x149, 0x3, 0x2,
  0x2, 0x2, 0x149, 0x14c, 0x3, 0x2, 0x2, 0x2, 0x14a, 0x14c, 0x5, 0x24,
  0x13, 0x2, 0x14b, 0x141, 0x3, 0x2, 0x2, 0x2, 0x14b, 0x14a, 0x3, 0x2,
  0x2, 0x2, 0x14c, 0x14e, 0x3, 0x2, 0x2, 0x2, 0x14d, 0x14f, 0x7, 0x2f,
  0x2, 0x2, 0x14e, 0x14d, 0x3, 0x2, 0x2, 0x2, 0x14e, 0x14f, 0x3, 0x2,
  0x2, 0x2, 0x14f, 0x155, 0x3, 0x2, 0x2, 0x2, 0x150, 0x152, 0x5, 0x26,
  0x14, 0x2, 0x151, 0x153, 0x7, 0x2f, 0x2, 0x2, 0x152, 0x151, 0x3, 0x2,
  0x2, 0x2, 0x152, 0x153, 0x3, 0x2, 0x2, 0x2, 0x153, 0x155, 0x3, 0x2,
  0x2, 0x2, 0x154, 0x13f, 0x3, 0x2, 0x2, 0x2, 0x154, 0x150, 0x3, 0x2,
  0x2, 0x2, 0x155, 0x21, 0x3, 0x2, 0x2, 0x2, 0x156, 0x157, 0x7, 0x2e,
  0x2, 0x2, 0x157, 0x158, 0x5, 0x2a, 0x16, 0x2, 0x158, 0x23, 0x3, 0x2,
  0x2, 0x2, 0x159, 0x15a, 0x7, 0x32, 0x2, 0x2, 0x15a, 0x15b, 0x5, 0x2a,
  0x16, 0x2, 0x15b, 0x25, 0x3, 0x2, 0x2, 0x2, 0x15c, 0x161, 0x5, 0x28,
  0x15, 0x2, 0x15d, 0x15e, 0x7, 0x2f, 0x2, 0x2, 0x15e, 0x160, 0x5, 0x28,
  0x15, 0x2, 0x15f, 0x15d, 0x3, 0x2, 0x2, 0x2, 0x160, 0x163, 0x3, 0x2,
  0x2, 0x2, 0x161, 0x15f, 0x3, 0x2, 0x2, 0x2, 0x161, 0x162, 0x3, 0x2,
  0x2, 0x2, 0x162, 0x27, 0x3, 0x2, 0x2, 0x2, 0x163, 0x161, 0x3, 0x2,
  0x2, 0x2, 0x164, 0x167, 0x5, 0x2a, 0x16, 0x2, 0x165, 0x166, 0x7, 0x33,
  0x2, 0x2, 0x166, 0x168, 0x5, 0x40, 0x21, 0x2, 0x167, 0x165, 0x3, 0x2,
  0x2, 0x2, 0x167, 0x168, 0x3, 0x2, 0x2, 0x2, 0x168, 0x16b, 0x3, 0x2,
  0x2, 0x2, 0x169, 0x16b, 0x7, 0x2e, 0x2, 0x2, 0x16a, 0x164, 0x3, 0x2,
  0x2, 0x2, 0x16a, 0x169, 0x3, 0x2, 0x2, 0x2, 0x16b, 0x29, 0x3, 0x2,
  0x2, 0x2, 0x16c, 0x16f, 0x5, 0x5c, 0x2f, 0x2, 0x16d, 0x16e, 0x7, 0x30,
  0x2, 0x2, 0x16e, 0x170, 0x5, 0x40, 0x21, 0x2, 0x16f, 0x16d, 0x3, 0x2,
  0x2, 0x2, 0x16f, 0x170, 0x3, 0x2, 0x2, 0x2, 0x170, 0x2b, 0x3, 0x2,
  0x2, 0x2, 0x171, 0x176, 0x5, 0x2e, 0x18, 0x2, 0x172, 0x173, 0x7, 0x31,
  0x2, 0x2, 0x173, 0x175, 0x5, 0x2e, 0x18, 0x2, 0x174, 0x172, 0x3, 0x2,
  0x2, 0x2, 0x175, 0x178, 0x3, 0x2, 0x2, 0x2, 0x176, 0x174, 0x3, 0x2,
  0x2, 0x2, 0x176, 0x177, 0x3, 0x2, 0x2, 0x2, 0x177, 0x17a, 0x3, 0x2,
  0x2, 0x2, 0x178, 0x176, 0x3, 0x2, 0x2, 0x2, 0x179, 0x17b, 0x7, 0x31,
  0x2, 0x2, 0x17a, 0x179, 0x3, 0x2, 0x2, 0x2, 0x17a, 0x17b, 0x3, 0x2,
  0x2, 0x2, 0x17b, 0x17c, 0x3, 0x2, 0x2, 0x2, 0x17c, 0x17d, 0x9, 0x2,
  0x2, 0x2, 0x17d, 0x2d, 0x3, 0x2, 0x2, 0x2, 0x17e, 0x180, 0x5, 0x30,
  0x19, 0x2, 0x17f, 0x181, 0x5, 0x34, 0x1b, 0x2, 0x180, 0x17f, 0x3, 0x2,
  0x2, 0x2, 0x180, 0x181, 0x3, 0x2, 0x2, 0x2, 0x181, 0x1fb, 0x3, 0x2,
  0x2, 0x2, 0x182, 0x183, 0x6, 0x18, 0x4, 0x2, 0x183, 0x19a, 0x7, 0x27,
  0x2, 0x2, 0x184, 0x189, 0x5, 0x40, 0x21, 0x2, 0x185, 0x186, 0x7, 0x2f,
  0x2, 0x2, 0x186, 0x188, 0x5, 0x40, 0x21, 0x2, 0x187, 0x185, 0x3, 0x2,
  0x2, 0x2, 0x188, 0x18b, 0x3, 0x2, 0x2, 0x2, 0x189, 0x187, 0x3, 0x2,
  0x2, 0x2, 0x189, 0x18a, 0x3, 0x2, 0x2, 0x2, 0x18a, 0x18d, 0x3, 0x2,
  0x2, 0x2, 0x18b, 0x189, 0x3, 0x2, 0x2, 0x2, 0x18c, 0x18e, 0x7, 0x2f,
  0x2, 0x2, 0x18d, 0x18c, 0x3, 0x2, 0x2, 0x2, 0x18d, 0x18e, 0x3, 0x2,
  0x2, 0x2, 0x18e, 0x19b, 0x3, 0x2, 0x2, 0x2, 0x18f, 0x190, 0x7, 0x38,
  0x2, 0x2, 0x190, 0x193, 0x5, 0x40, 0x21, 0x2, 0x191, 0x192, 0x7, 0x2f,
  0x2, 0x2, 0x192, 0x194, 0x5, 0x40, 0x21, 0x2, 0x193, 0x191, 0x3, 0x2,
  0x2, 0x2, 0x194, 0x195, 0x3, 0x2, 0x2, 0x2, 0x195, 0x193, 0x3, 0x2,
  0x2, 0x2, 0x195, 0x196, 0x3, 0x2, 0x2, 0x2, 0x196, 0x198, 0x3, 0x2,
  0x2, 0x2, 0x197, 0x199, 0x7, 0x2f, 0x2, 0x2, 0x198, 0x197, 0x3, 0x2,
  0x2, 0x2, 0x198, 0x199, 0x3, 0x2, 0x2, 0x2, 0x199, 0x19b, 0x3, 0x2,
  0x2, 0x2, 0x19a, 0x184, 0x3, 0x2, 0x2, 0x2, 0x19a, 0x18f, 0x3, 0x2,
  0x2, 0x2, 0x19b, 0x19c, 0x3, 0x2, 0x2, 0x2, 0x19c, 0x19d, 0x8, 0x18,
  0x1, 0x2, 0x19d, 0x1fb, 0x3, 0x2, 0x2, 0x2, 0x19e, 0x19f, 0x7, 0x21,
  0x2, 0x2, 0x19f, 0x1fb, 0x5, 0x36, 0x1c, 0x2, 0x1a0, 0x1fb, 0x7, 0x22,
  0x2, 0x2, 0x1a1, 0x1fb, 0x7, 0x24, 0x2, 0x2, 0x1a2, 0x1fb, 0x7, 0x23,
  0x2, 0x2, 0x1a3, 0x1a5, 0x7, 0x7, 0x2, 0x2, 0x1a4, 0x1a6, 0x5, 0x58,
  0x2d, 0x2, 0x1a5, 0x1a4, 0x3, 0x2, 0x2, 0x2, 0x1a5, 0x1a6, 0x3, 0x2,
  0x2, 0x2, 0x1a6, 0x1fb, 0x3, 0x2, 0x2, 0x2, 0x1a7, 0x1b1, 0x7, 0x8,
  0x2, 0x2, 0x1a8, 0x1af, 0x5, 0x40, 0x21, 0x2, 0x1a9, 0x1aa, 0x7, 0x2f,
  0x2, 0x2, 0x1aa, 0x1ad, 0x5, 0x40, 0x21, 0x2, 0x1ab, 0x1ac, 0x7, 0x2f,
  0x2, 0x2, 0x1ac, 0x1ae, 0x5, 0x40, 0x21, 0x2, 0x1ad, 0x1ab, 0x3, 0x2,
  0x2, 0x2, 0x1ad, 0x1ae, 0x3, 0x2, 0x2, 0x2, 0x1ae, 0x1b0, 0x3, 0x2,
  0x2, 0x2, 0x1af, 0x1a9, 0x3, 0x2, 0x2, 0x2, 0x1af, 0x1b0, 0x3, 0x2,
  0x2, 0x2, 0x1b0, 0x1b2, 0x3, 0x2, 0x2, 0x2, 0x1b1, 0x1a8, 0x3, 0x2,
  0x2, 0x2, 0x1b1, 0x1b2, 0x3, 0x2, 0x2, 0x2, 0x1b2, 0x1b5, 0x3, 0x2,
  0x2, 0x2, 0x1b3, 0x1b4, 0x7, 0x9, 0x2, 0x2, 0x1b4, 0x1b6, 0x5, 0x40,
  0x21, 0x2, 0x1b5, 0x1b3, 0x3, 0x2, 0x2, 0x2, 0x1b5, 0x1b6, 0x3, 0x2,
  0x2, 0x2, 0x1b6, 0x1fb, 0x3, 0x2, 0x2, 0x2, 0x1b7, 0x1fb, 0x5, 0x62,
  0x32, 0x2, 0x1b8, 0x1b9, 0x7, 0xa, 0x2, 0x2, 0x1b9, 0x1fb, 0x5, 0x3c,
  0x1f, 0x2, 0x1ba, 0x1c7, 0x7, 0x9, 0x2, 0x2, 0x1bb, 0x1bd, 0x9, 0x3,
  0x2, 0x2, 0x1bc, 0x1bb, 0x3, 0x2, 0x2, 0x2, 0x1bd, 0x1c0, 0x3, 0x2,
  0x2, 0x2, 0x1be, 0x1bc, 0x3, 0x2, 0x2, 0x2, 0x1be, 0x1bf, 0x3, 0x2,
  0x2, 0x2, 0x1bf, 0x1c1, 0x3, 0x2, 0x2, 0x2, 0x1c0, 0x1be, 0x3, 0x2,
  0x2, 0x2, 0x1c1, 0x1c8, 0x5, 0x5a, 0x2e, 0x2, 0x1c2, 0x1c4, 0x9, 0x3,
  0x2, 0x2, 0x1c3, 0x1c2, 0x3, 0x2, 0x2, 0x2, 0x1c4, 0x1c5, 0x3, 0x2,
  0x2, 0x2, 0x1c5, 0x1c3, 0x3, 0x2, 0x2, 0x2, 0x1c5, 0x1c6, 0x3, 0x2,
  0x2, 0x2, 0x1c6, 0x1c8, 0x3, 0x2, 0x2, 0x2, 0x1c7, 0x1be, 0x3, 0x2,
  0x2, 0x2, 0x1c7, 0x1c3, 0x3, 0x2, 0x2, 0x2, 0x1c8, 0x1c9, 0x3, 0x2,
  0x2, 0x2, 0x1c9, 0x1d0, 0x7, 0xa, 0x2, 0x2, 0x1ca, 0x1d1, 0x7, 0x2e,
  0x2, 0x2, 0x1cb, 0x1cc, 0x7, 0x5c, 0x2, 0x2, 0x1cc, 0x1cd, 0x5, 0x38,
  0x1d, 0x2, 0x1cd, 0x1ce, 0x7, 0x5d, 0x2, 0x2, 0x1ce, 0x1d1, 0x3, 0x2,
  0x2, 0x2, 0x1cf, 0x1d1, 0x5, 0x38, 0x1d, 0x2, 0x1d0, 0x1ca, 0x3, 0x2,
  0x2, 0x2, 0x1d0, 0x1cb, 0x3, 0x2, 0x2, 0x2, 0x1d0, 0x1cf, 0x3, 0x2,
  0x2, 0x2, 0x1d1, 0x1fb, 0x3, 0x2, 0x2, 0x2, 0x1d2, 0x1d3, 0x7, 0xd,
  0x2, 0x2, 0x1d3, 0x1d8, 0x5, 0x5c, 0x2f, 0x2, 0x1d4, 0x1d5, 0x7, 0x2f,
  0x2, 0x2, 0x1d5, 0x1d7, 0x5, 0x5c, 0x2f, 0x2, 0x1d6, 0x1d4, 0x3, 0x2,
  0x2, 0x2, 0x1d7, 0x1da, 0x3, 0x2, 0x2, 0x2, 0x1d8, 0x1d6, 0x3, 0x2,
  0x2, 0x2, 0x1d8, 0x1d9, 0x3, 0x2, 0x2, 0x2, 0x1d9, 0x1fb, 0x3, 0x2,
  0x2, 0x2, 0x1da, 0x1d8, 0x3, 0x2, 0x2, 0x2, 0x1db, 0x1dc, 0x6, 0x18,
  0x5, 0x2, 0x1dc, 0x1dd, 0x7, 0x28, 0x2, 0x2, 0x1dd, 0x1e4, 0x5, 0x50,
  0x29, 0x2, 0x1de, 0x1df, 0x7, 0x14, 0x2, 0x2, 0x1df, 0x1e2, 0x5, 0x40,
  0x21, 0x2, 0x1e0, 0x1e1, 0x7, 0x2f, 0x2, 0x2, 0x1e1, 0x1e3, 0x5, 0x40,
  0x21, 0x2, 0x1e2, 0x1e0, 0x3, 0x2, 0x2, 0x2, 0x1e2, 0x1e3, 0x3, 0x2,
  0x2, 0x2, 0x1e3, 0x1e5, 0x3, 0x2, 0x2, 0x2, 0x1e4, 0x1de, 0x3, 0x2,
  0x2, 0x2, 0x1e4, 0x1e5, 0x3, 0x2, 0x2, 0x2, 0x1e5, 0x1e6, 0x3, 0x2,
  0x2, 0x2, 0x1e6, 0x1e7, 0x8, 0x18, 0x1, 0x2, 0x1e7, 0x1fb, 0x3, 0x2,
  0x2, 0x2, 0x1e8, 0x1e9, 0x7, 0xe, 0x2, 0x2, 0x1e9, 0x1ec, 0x5, 0x40,
  0x21, 0x2, 0x1ea, 0x1eb, 0x7, 0x2f, 0x2, 0x2, 0x1eb, 0x1ed, 0x5, 0x40,
  0x21, 0x2, 0x1ec, 0x1ea, 0x3, 0x2, 0x2, 0x2, 0x1ec, 0x1ed, 0x3, 0x2,
  0x2, 0x2, 0x1ed, 0x1fb, 0x3, 0x2, 0x2, 0x2, 0x1ee, 0x1ef, 0x6, 0x18,
  0x6, 0x2, 0x1ef, 0x1f0, 0x7, 0xb, 0x2, 0x2, 0x1f0, 0x1f5, 0x5, 0x5c,
  0x2f, 0x2, 0x1f1, 0x1f2, 0x7, 0x2f, 0x2, 0x2, 0x1f2, 0x1f4, 0x5, 0x5c,
  0x2f, 0x2, 0x1f3, 0x1f1, 0x3, 0x2, 0x2, 0x2, 0x1f4, 0x1f7, 0x3, 0x2,
  0x2, 0x2, 0x1f5, 0x1f3, 0x3, 0x2, 0x2, 0x2, 0x1f5, 0x1f6, 0x3, 0x2,
  0x2, 0x2, 0x1f6, 0x1f8, 0x3, 0x2, 0x2, 0x2, 0x1f7, 0x1f5, 0x3, 0x2,
  0x2, 0x2, 0x1f8, 0x1f9, 0x8, 0x18, 0x1, 0x2, 0x1f9, 0x1fb, 0x3, 0x2,
  0x2, 0x2, 0x1fa, 0x17e, 0x3, 0x2, 0x2, 0x2, 0x1fa, 0x182, 0x3, 0x2,
  0x2, 0x2, 0x1fa, 0x19e, 0x3, 0x2, 0x2, 0x2, 0x1fa, 0x1a0, 0x3, 0x2,
  0x2, 0x2, 0x1fa, 0x1a1, 0x3, 0x2, 0x2, 0x2, 0x1fa, 0x1a2, 0x3, 0x2,
  0x2, 0x2, 0x1fa, 0x1a3, 0x3, 0x2, 0x2, 0x2, 0x1fa, 0x1a7, 0x3, 0x2,
  0x2, 0x2, 0x1fa, 0x1b7, 0x3, 0x2, 0x2, 0x2, 0x1fa, 0x1b8, 0x3, 0x2,
  0x2, 0x2, 0x1fa, 0x1ba, 0x3, 0x2, 0x2, 0x2, 0x1fa, 0x1d2, 0x3, 0x2,
  0x2, 0x2, 0x1fa, 0x1db, 0x3, 0x2, 0x2, 0x2, 0x1fa, 0x1e8, 0x3, 0x2,
  0x2, 0x2, 0x1fa, 0x1ee, 0x3, 0x2, 0x2, 0x2, 0x1fb, 0x2f, 0x3, 0x2,
  0x2, 0x2, 0x1fc, 0x1ff, 0x5, 0x40, 0x21, 0x2, 0x1fd, 0x1ff, 0x5, 0x32,
  0x1a, 0x2, 0x1fe, 0x1fc, 0x3, 0x2, 0x2, 0x2, 0x1fe, 0x1fd, 0x3, 0x2,
  0x2, 0x2, 0x1ff, 0x200, 0x3, 0x2, 0x2, 0x2, 0x200, 0x201, 0x7, 0x2f,
  0x2, 0x2, 0x201, 0x203, 0x3, 0x2, 0x2, 0x2, 0x202, 0x1fe, 0x3, 0x2,
  0x2, 0x2, 0x203, 0x204, 0x3, 0x2, 0x2, 0x2, 0x204, 0x202, 0x3, 0x2,
  0x2, 0x2, 0x204, 0x205, 0x3, 0x2, 0x2, 0x2, 0x205, 0x208, 0x3, 0x2,
  0x2, 0x2, 0x206, 0x209, 0x5, 0x40, 0x21, 0x2, 0x207, 0x209, 0x5, 0x32,
  0x1a, 0x2, 0x208, 0x206, 0x3, 0x2, 0x2, 0x2, 0x208, 0x207, 0x3, 0x2,
  0x2, 0x2, 0x208, 0x209, 0x3, 0x2, 0x2, 0x2, 0x209, 0x20c, 0x3, 0x2,
  0x2, 0x2, 0x20a, 0x20c, 0x5, 0x58, 0x2d, 0x2, 0x20b, 0x202, 0x3, 0x2,
  0x2, 0x2, 0x20b, 0x20a, 0x3, 0x2, 0x2, 0x2, 0x20c, 0x31, 0x3, 0x2,
  0x2, 0x2, 0x20d, 0x20e, 0x7, 0x2e, 0x2, 0x2, 0x20e, 0x20f, 0x5, 0x50,
  0x29, 0x2, 0x20f, 0x33, 0x3, 0x2, 0x2, 0x2, 0x210, 0x21e, 0x7, 0x33,
  0x2, 0x2, 0x211, 0x216, 0x5, 0x30, 0x19, 0x2, 0x212, 0x213, 0x7, 0x33,
  0x2, 0x2, 0x213, 0x215, 0x5, 0x30, 0x19, 0x2, 0x214, 0x212, 0x3, 0x2,
  0x2, 0x2, 0x215, 0x218, 0x3, 0x2, 0x2, 0x2, 0x216, 0x214, 0x3, 0x2,
  0x2, 0x2, 0x216, 0x217, 0x3, 0x2, 0x2, 0x2, 0x217, 0x21b, 0x3, 0x2,
  0x2, 0x2, 0x218, 0x216, 0x3, 0x2, 0x2, 0x2, 0x219, 0x21a, 0x7, 0x33,
  0x2, 0x2, 0x21a, 0x21c, 0x5, 0x62, 0x32, 0x2, 0x21b, 0x219, 0x3, 0x2,
  0x2, 0x2, 0x21b, 0x21c, 0x3, 0x2, 0x2, 0x2, 0x21c, 0x21f, 0x3, 0x2,
  0x2, 0x2, 0x21d, 0x21f, 0x5, 0x62, 0x32, 0x2, 0x21e, 0x211, 0x3, 0x2,
  0x2, 0x2, 0x21e, 0x21d, 0x3, 0x2, 0x2, 0x2, 0x21f, 0x22f, 0x3, 0x2,
  0x2, 0x2, 0x220, 0x221, 0x6, 0x1b, 0x7, 0x2, 0x221, 0x222, 0x7, 0x30,
  0x2, 0x2, 0x222, 0x225, 0x5, 0x40, 0x21, 0x2, 0x223, 0x224, 0x7, 0x33,
  0x2, 0x2, 0x224, 0x226, 0x5, 0x58, 0x2d, 0x2, 0x225, 0x223, 0x3, 0x2,
  0x2, 0x2, 0x225, 0x226, 0x3, 0x2, 0x2, 0x2, 0x226, 0x227, 0x3, 0x2,
  0x2, 0x2, 0x227, 0x228, 0x8, 0x1b, 0x1, 0x2, 0x228, 0x22f, 0x3, 0x2,
  0x2, 0x2, 0x229, 0x22c, 0x9, 0x4, 0x2, 0x2, 0x22a, 0x22d, 0x5, 0x62,
  0x32, 0x2, 0x22b, 0x22d, 0x5, 0x58, 0x2d, 0x2, 0x22c, 0x22a, 0x3, 0x2,
  0x2, 0x2, 0x22c, 0x22b, 0x3, 0x2, 0x2, 0x2, 0x22d, 0x22f, 0x3, 0x2,
  0x2, 0x2, 0x22e, 0x210, 0x3, 0x2, 0x2, 0x2, 0x22e, 0x220, 0x3, 0x2,
  0x2, 0x2, 0x22e, 0x229, 0x3, 0x2, 0x2, 0x2, 0x22f, 0x35, 0x3, 0x2,
  0x2, 0x2, 0x230, 0x235, 0x5, 0x50, 0x29, 0x2, 0x231, 0x232, 0x7, 0x2f,
  0x2, 0x2, 0x232, 0x234, 0x5, 0x50, 0x29, 0x2, 0x233, 0x231, 0x3, 0x2,
  0x2, 0x2, 0x234, 0x237, 0x3, 0x2, 0x2, 0x2, 0x235, 0x233, 0x3, 0x2,
  0x2, 0x2, 0x235, 0x236, 0x3, 0x2, 0x2, 0x2, 0x236, 0x239, 0x3, 0x2,
  0x2, 0x2, 0x237, 0x235, 0x3, 0x2, 0x2, 0x2, 0x238, 0x23a, 0x7, 0x2f,
  0x2, 0x2, 0x239, 0x238, 0x3, 0x2, 0x2, 0x2, 0x239, 0x23a, 0x3, 0x2,
  0x2, 0x2, 0x23a, 0x37, 0x3, 0x2, 0x2, 0x2, 0x23b, 0x240, 0x5, 0x3a,
  0x1e, 0x2, 0x23c, 0x23d, 0x7, 0x2f, 0x2, 0x2, 0x23d, 0x23f, 0x5, 0x3a,
  0x1e, 0x2, 0x23e, 0x23c, 0x3, 0x2, 0x2, 0x2, 0x23f, 0x242, 0x3, 0x2,
  0x2, 0x2, 0x240, 0x23e, 0x3, 0x2, 0x2, 0x2, 0x240, 0x241, 0x3, 0x2,
  0x2, 0x2, 0x241, 0x244, 0x3, 0x2, 0x2, 0x2, 0x242, 0x240, 0x3, 0x2,
  0x2, 0x2, 0x243, 0x245, 0x7, 0x2f, 0x2, 0x2, 0x244, 0x243, 0x3, 0x2,
  0x2, 0x2, 0x244, 0x245, 0x3, 0x2, 0x2, 0x2, 0x245, 0x39, 0x3, 0x2,
  0x2, 0x2, 0x246, 0x249, 0x5, 0x5c, 0x2f, 0x2, 0x247, 0x248, 0x7, 0xc,
  0x2, 0x2, 0x248, 0x24a, 0x5, 0x5c, 0x2f, 0x2, 0x249, 0x247, 0x3, 0x2,
  0x2, 0x2, 0x249, 0x24a, 0x3, 0x2, 0x2, 0x2, 0x24a, 0x3b, 0x3, 0x2,
  0x2, 0x2, 0x24b, 0x250, 0x5, 0x3e, 0x20, 0x2, 0x24c, 0x24d, 0x7, 0x2f,
  0x2, 0x2, 0x24d, 0x24f, 0x5, 0x3e, 0x20, 0x2, 0x24e, 0x24c, 0x3, 0x2,
  0x2, 0x2, 0x24f, 0x252, 0x3, 0x2, 0x2, 0x2, 0x250, 0x24e, 0x3, 0x2,
  0x2, 0x2, 0x250, 0x251, 0x3, 0x2, 0x2, 0x2, 0x251, 0x3d, 0x3, 0x2,
  0x2, 0x2, 0x252, 0x250, 0x3, 0x2, 0x2, 0x2, 0x253, 0x256, 0x5, 0x5a,
  0x2e, 0x2, 0x254, 0x255, 0x7, 0xc, 0x2, 0x2, 0x255, 0x257, 0x5, 0x5c,
  0x2f, 0x2, 0x256, 0x254, 0x3, 0x2, 0x2, 0x2, 0x256, 0x257, 0x3, 0x2,
  0x2, 0x2, 0x257, 0x3f, 0x3, 0x2, 0x2, 0x2, 0x258, 0x25e, 0x5, 0x4c,
  0x27, 0x2, 0x259, 0x25a, 0x7, 0xf, 0x2, 0x2, 0x25a, 0x25b, 0x5, 0x4c,
  0x27, 0x2, 0x25b, 0x25c, 0x7, 0x11, 0x2, 0x2, 0x25c, 0x25d, 0x5, 0x40,
  0x21, 0x2, 0x25d, 0x25f, 0x3, 0x2, 0x2, 0x2, 0x25e, 0x259, 0x3, 0x2,
  0x2, 0x2, 0x25e, 0x25f, 0x3, 0x2, 0x2, 0x2, 0x25f, 0x267, 0x3, 0x2,
  0x2, 0x2, 0x260, 0x262, 0x7, 0x1a, 0x2, 0x2, 0x261, 0x263, 0x5, 0x42,
  0x22, 0x2, 0x262, 0x261, 0x3, 0x2, 0x2, 0x2, 0x262, 0x263, 0x3, 0x2,
  0x2, 0x2, 0x263, 0x264, 0x3, 0x2, 0x2, 0x2, 0x264, 0x265, 0x7, 0x30,
  0x2, 0x2, 0x265, 0x267, 0x5, 0x40, 0x21, 0x2, 0x266, 0x258, 0x3, 0x2,
  0x2, 0x2, 0x266, 0x260, 0x3, 0x2, 0x2, 0x2, 0x267, 0x41, 0x3, 0x2,
  0x2, 0x2, 0x268, 0x269, 0x5, 0x44, 0x23, 0x2, 0x269, 0x26a, 0x7, 0x2f,
  0x2, 0x2, 0x26a, 0x26c, 0x3, 0x2, 0x2, 0x2, 0x26b, 0x268, 0x3, 0x2,
  0x2, 0x2, 0x26b, 0x26c, 0x3, 0x2, 0x2, 0x2, 0x26c, 0x277, 0x3, 0x2,
  0x2, 0x2, 0x26d, 0x270, 0x5, 0x48, 0x25, 0x2, 0x26e, 0x26f, 0x7, 0x2f,
  0x2, 0x2, 0x26f, 0x271, 0x5, 0x44, 0x23, 0x2, 0x270, 0x26e, 0x3, 0x2,
  0x2, 0x2, 0x270, 0x271, 0x3, 0x2, 0x2, 0x2, 0x271, 0x274, 0x3, 0x2,
  0x2, 0x2, 0x272, 0x273, 0x7, 0x2f, 0x2, 0x2, 0x273, 0x275, 0x5, 0x4a,
  0x26, 0x2, 0x274, 0x272, 0x3, 0x2, 0x2, 0x2, 0x274, 0x275, 0x3, 0x2,
  0x2, 0x2, 0x275, 0x278, 0x3, 0x2, 0x2, 0x2, 0x276, 0x278, 0x5, 0x4a,
  0x26, 0x2, 0x277, 0x26d, 0x3, 0x2, 0x2, 0x2, 0x277, 0x276, 0x3, 0x2,
  0x2, 0x2, 0x278, 0x27a, 0x3, 0x2, 0x2, 0x2, 0x279, 0x27b, 0x7, 0x2f,
  0x2, 0x2, 0x27a, 0x279, 0x3, 0x2, 0x2, 0x2, 0x27a, 0x27b, 0x3, 0x2,
  0x2, 0x2, 0x27b, 0x281, 0x3, 0x2, 0x2, 0x2, 0x27c, 0x27e, 0x5, 0x44,
  0x23, 0x2, 0x27d, 0x27f, 0x7, 0x2f, 0x2, 0x2, 0x27e, 0x27d, 0x3, 0x2,
  0x2, 0x2, 0x27e, 0x27f, 0x3, 0x2, 0x2, 0x2, 0x27f, 0x281, 0x3, 0x2,
  0x2, 0x2, 0x280, 0x26b, 0x3, 0x2, 0x2, 0x2, 0x280, 0x27c, 0x3, 0x2,
  0x2, 0x2, 0x281, 0x43, 0x3, 0x2, 0x2, 0x2, 0x282, 0x287, 0x5, 0x46,
  0x24, 0x2, 0x283, 0x284, 0x7, 0x2f, 0x2, 0x2, 0x284, 0x286, 0x5, 0x46,
  0x24, 0x2, 0x285, 0x283, 0x3, 0x2, 0x2, 0x2, 0x286, 0x289, 0x3, 0x2,
  0x2, 0x2, 0x287, 0x285, 0x3, 0x2, 0x2, 0x2, 0x287, 0x288, 0x3, 0x2,
  0x2, 0x2, 0x288, 0x45, 0x3, 0x2, 0x2, 0x2, 0x289, 0x287, 0x3, 0x2,
  0x2, 0x2, 0x28a, 0x28d, 0x5, 0x5c, 0x2f, 0x2, 0x28b, 0x28c, 0x7, 0x33,
  0x2, 0x2, 0x28c, 0x28e, 0x5, 0x40, 0x21, 0x2, 0x28d, 0x28b, 0x3, 0x2,
  0x2, 0x2, 0x28d, 0x28e, 0x3, 0x2, 0x2, 0x2, 0x28e, 0x291, 0x3, 0x2,
  0x2, 0x2, 0x28f, 0x291, 0x7, 0x2e, 0x2, 0x2, 0x290, 0x28a, 0x3, 0x2,
  0x2, 0x2, 0x290, 0x28f, 0x3, 0x2, 0x2, 0x2, 0x291, 0x47, 0x3, 0x2,
  0x2, 0x2, 0x292, 0x293, 0x7, 0x2e, 0x2, 0x2, 0x293, 0x294, 0x5, 0x5c,
  0x2f, 0x2, 0x294, 0x49, 0x3, 0x2, 0x2, 0x2, 0x295, 0x296, 0x7, 0x32,
  0x2, 0x2, 0x296, 0x297, 0x5, 0x5c, 0x2f, 0x2, 0x297, 0x4b, 0x3, 0x2,
  0x2, 0x2, 0x298, 0x299, 0x8, 0x27, 0x1, 0x2, 0x299, 0x29d, 0x5, 0x4e,
  0x28, 0x2, 0x29a, 0x29b, 0x7, 0x1d, 0x2, 0x2, 0x29b, 0x29d, 0x5, 0x4c,
  0x27, 0x5, 0x29c, 0x298, 0x3, 0x2, 0x2, 0x2, 0x29c, 0x29a, 0x3, 0x2,
  0x2, 0x2, 0x29d, 0x2a6, 0x3, 0x2, 0x2, 0x2, 0x29e, 0x29f, 0xc, 0x4,
  0x2, 0x2, 0x29f, 0x2a0, 0x7, 0x1c, 0x2, 0x2, 0x2a0, 0x2a5, 0x5, 0x4c,
  0x27, 0x5, 0x2a1, 0x2a2, 0xc, 0x3, 0x2, 0x2, 0x2a2, 0x2a3, 0x7, 0x1b,
  0x2, 0x2, 0x2a3, 0x2a5, 0x5, 0x4c, 0x27, 0x4, 0x2a4, 0x29e, 0x3, 0x2,
  0x2, 0x2, 0x2a4, 0x2a1, 0x3, 0x2, 0x2, 0x2, 0x2a5, 0x2a8, 0x3, 0x2,
  0x2, 0x2, 0x2a6, 0x2a4, 0x3, 0x2, 0x2, 0x2, 0x2a6, 0x2a7, 0x3, 0x2,
  0x2, 0x2, 0x2a7, 0x4d, 0x3, 0x2, 0x2, 0x2, 0x2a8, 0x2a6, 0x3, 0x2,
  0x2, 0x2, 0x2a9, 0x2aa, 0x8, 0x28, 0x1, 0x2, 0x2aa, 0x2ab, 0x5, 0x50,
  0x29, 0x2, 0x2ab, 0x2c1, 0x3, 0x2, 0x2, 0x2, 0x2ac, 0x2bc, 0xc, 0x4,
  0x2, 0x2, 0x2ad, 0x2bd, 0x7, 0x3f, 0x2, 0x2, 0x2ae, 0x2bd, 0x7, 0x40,
  0x2, 0x2, 0x2af, 0x2bd, 0x7, 0x41, 0x2, 0x2, 0x2b0, 0x2bd, 0x7, 0x42,
  0x2, 0x2, 0x2b1, 0x2bd, 0x7, 0x43, 0x2, 0x2, 0x2b2, 0x2bd, 0x7, 0x44,
  0x2, 0x2, 0x2b3, 0x2bd, 0x7, 0x45, 0x2, 0x2, 0x2b4, 0x2b6, 0x7, 0x1d,
  0x2, 0x2, 0x2b5, 0x2b4, 0x3, 0x2, 0x2, 0x2, 0x2b5, 0x2b6, 0x3, 0x2,
  0x2, 0x2, 0x2b6, 0x2b7, 0x3, 0x2, 0x2, 0x2, 0x2b7, 0x2bd, 0x7, 0x14,
  0x2, 0x2, 0x2b8, 0x2ba, 0x7, 0x1e, 0x2, 0x2, 0x2b9, 0x2bb, 0x7, 0x1d,
  0x2, 0x2, 0x2ba, 0x2b9, 0x3, 0x2, 0x2, 0x2, 0x2ba, 0x2bb, 0x3, 0x2,
  0x2, 0x2, 0x2bb, 0x2bd, 0x3, 0x2, 0x2, 0x2, 0x2bc, 0x2ad, 0x3, 0x2,
  0x2, 0x2, 0x2bc, 0x2ae, 0x3, 0x2, 0x2, 0x2, 0x2bc, 0x2af, 0x3, 0x2,
  0x2, 0x2, 0x2bc, 0x2b0, 0x3, 0x2, 0x2, 0x2, 0x2bc, 0x2b1, 0x3, 0x2,
  0x2, 0x2, 0x2bc, 0x2b2, 0x3, 0x2, 0x2, 0x2, 0x2bc, 0x2b3, 0x3, 0x2,
  0x2, 0x2, 0x2bc, 0x2b5, 0x3, 0x2, 0x2, 0x2, 0x2bc, 0x2b8, 0x3, 0x2,
  0x2, 0x2, 0x2bd, 0x2be, 0x3, 0x2, 0x2, 0x2, 0x2be, 0x2c0, 0x5, 0x4e,
  0x28, 0x5, 0x2bf, 0x2ac, 0x3, 0x2, 0x2, 0x2, 0x2c0, 0x2c3, 0x3, 0x2,
  0x2, 0x2, 0x2c1, 0x2bf, 0x3, 0x2, 0x2, 0x2, 0x2c1, 0x2c2, 0x3, 0x2,
  0x2, 0x2, 0x2c2, 0x4f, 0x3, 0x2, 0x2, 0x2, 0x2c3, 0x2c1, 0x3, 0x2,
  0x2, 0x2, 0x2c4, 0x2c6, 0x8, 0x29, 0x1, 0x2, 0x2c5, 0x2c7, 0x7, 0x26,
  0x2, 0x2, 0x2c6, 0x2c5, 0x3, 0x2, 0x2, 0x2, 0x2c6, 0x2c7, 0x3, 0x2,
  0x2, 0x2, 0x2c7, 0x2c8, 0x3, 0x2, 0x2, 0x2, 0x2c8, 0x2cc, 0x5, 0x52,
  0x2a, 0x2, 0x2c9, 0x2cb, 0x5, 0x66, 0x34, 0x2, 0x2ca, 0x2c9, 0x3, 0x2,
  0x2, 0x2, 0x2cb, 0x2ce, 0x3, 0x2, 0x2, 0x2, 0x2cc, 0x2ca, 0x3, 0x2,
  0x2, 0x2, 0x2cc, 0x2cd, 0x3, 0x2, 0x2, 0x2, 0x2cd, 0x2d2, 0x3, 0x2,
  0x2, 0x2, 0x2ce, 0x2cc, 0x3, 0x2, 0x2, 0x2, 0x2cf, 0x2d0, 0x9, 0x5,
  0x2, 0x2, 0x2d0, 0x2d2, 0x5, 0x50, 0x29, 0x9, 0x2d1, 0x2c4, 0x3, 0x2,
  0x2, 0x2, 0x2d1, 0x2cf, 0x3, 0x2, 0x2, 0x2, 0x2d2, 0x2ea, 0x3, 0x2,
  0x2, 0x2, 0x2d3, 0x2d4, 0xc, 0xa, 0x2, 0x2, 0x2d4, 0x2d5, 0x7, 0x32,
  0x2, 0x2, 0x2d5, 0x2e9, 0x5, 0x50, 0x29, 0xa, 0x2d6, 0x2d7, 0xc, 0x8,
  0x2, 0x2, 0x2d7, 0x2d8, 0x9, 0x6, 0x2, 0x2, 0x2d8, 0x2e9, 0x5, 0x50,
  0x29, 0x9, 0x2d9, 0x2da, 0xc, 0x7, 0x2, 0x2, 0x2da, 0x2db, 0x9, 0x7,
  0x2, 0x2, 0x2db, 0x2e9, 0x5, 0x50, 0x29, 0x8, 0x2dc, 0x2dd, 0xc, 0x6,
  0x2, 0x2, 0x2dd, 0x2de, 0x9, 0x8, 0x2, 0x2, 0x2de, 0x2e9, 0x5, 0x50,
  0x29, 0x7, 0x2df, 0x2e0, 0xc, 0x5, 0x2, 0x2, 0x2e0, 0x2e1, 0x7, 0x36,
  0x2, 0x2, 0x2e1, 0x2e9, 0x5, 0x50, 0x29, 0x6, 0x2e2, 0x2e3, 0xc, 0x4,
  0x2, 0x2, 0x2e3, 0x2e4, 0x7, 0x35, 0x2, 0x2, 0x2e4, 0x2e9, 0x5, 0x50,
  0x29, 0x5, 0x2e5, 0x2e6, 0xc, 0x3, 0x2, 0x2, 0x2e6, 0x2e7, 0x7, 0x34,
  0x2, 0x2, 0x2e7, 0x2e9, 0x5, 0x50, 0x29, 0x4, 0x2e8, 0x2d3, 0x3, 0x2,
  0x2, 0x2, 0x2e8, 0x2d6, 0x3, 0x2, 0x2, 0x2, 0x2e8, 0x2d9, 0x3, 0x2,
  0x2, 0x2, 0x2e8, 0x2dc, 0x3, 0x2, 0x2, 0x2, 0x2e8, 0x2df, 0x3, 0x2,
  0x2, 0x2, 0x2e8, 0x2e2, 0x3, 0x2, 0x2, 0x2, 0x2e8, 0x2e5, 0x3, 0x2,
  0x2, 0x2, 0x2e9, 0x2ec, 0x3, 0x2, 0x2, 0x2, 0x2ea, 0x2e8, 0x3, 0x2,
  0x2, 0x2, 0x2ea, 0x2eb, 0x3, 0x2, 0x2, 0x2, 0x2eb, 0x51, 0x3, 0x2,
  0x2, 0x2, 0x2ec, 0x2ea, 0x3, 0x2, 0x2, 0x2, 0x2ed, 0x2f0, 0x7, 0x5c,
  0x2, 0x2, 0x2ee, 0x2f1, 0x5, 0x62, 0x32, 0x2, 0x2ef, 0x2f1, 0x5, 0x56,
  0x2c, 0x2, 0x2f0, 0x2ee, 0x3, 0x2, 0x2, 0x2, 0x2f0, 0x2ef, 0x3, 0x2,
  0x2, 0x2, 0x2f0, 0x2f1, 0x3, 0x2, 0x2, 0x2, 0x2f1, 0x2f2, 0x3, 0x2,
  0x2, 0x2, 0x2f2, 0x313, 0x7, 0x5d, 0x2, 0x2, 0x2f3, 0x2f5, 0x7, 0x60,
  0x2, 0x2, 0x2f4, 0x2f6, 0x5, 0x56, 0x2c, 0x2, 0x2f5, 0x2f4, 0x3, 0x2,
  0x2, 0x2, 0x2f5, 0x2f6, 0x3, 0x2, 0x2, 0x2, 0x2f6, 0x2f7, 0x3, 0x2,
  0x2, 0x2, 0x2f7, 0x313, 0x7, 0x61, 0x2, 0x2, 0x2f8, 0x2fa, 0x7, 0x5e,
  0x2, 0x2, 0x2f9, 0x2fb, 0x5, 0x54, 0x2b, 0x2, 0x2fa, 0x2f9, 0x3, 0x2,
  0x2, 0x2, 0x2fa, 0x2fb, 0x3, 0x2, 0x2, 0x2, 0x2fb, 0x2fc, 0x3, 0x2,
  0x2, 0x2, 0x2fc, 0x313, 0x7, 0x5f, 0x2, 0x2, 0x2fd, 0x2fe, 0x7, 0x2d,
  0x2, 0x2, 0x2fe, 0x300, 0x5, 0x58, 0x2d, 0x2, 0x2ff, 0x301, 0x7, 0x2f,
  0x2, 0x2, 0x300, 0x2ff, 0x3, 0x2, 0x2, 0x2, 0x300, 0x301, 0x3, 0x2,
  0x2, 0x2, 0x301, 0x302, 0x3, 0x2, 0x2, 0x2, 0x302, 0x303, 0x7, 0x2d,
  0x2, 0x2, 0x303, 0x313, 0x3, 0x2, 0x2, 0x2, 0x304, 0x313, 0x7, 0x2c,
  0x2, 0x2, 0x305, 0x313, 0x5, 0x5c, 0x2f, 0x2, 0x306, 0x313, 0x7, 0x27,
  0x2, 0x2, 0x307, 0x313, 0x7, 0x28, 0x2, 0x2, 0x308, 0x30a, 0x7, 0x3a,
  0x2, 0x2, 0x309, 0x308, 0x3, 0x2, 0x2, 0x2, 0x309, 0x30a, 0x3, 0x2,
  0x2, 0x2, 0x30a, 0x30b, 0x3, 0x2, 0x2, 0x2, 0x30b, 0x313, 0x5, 0x5e,
  0x30, 0x2, 0x30c, 0x313, 0x7, 0x16, 0x2, 0x2, 0x30d, 0x30f, 0x7, 0x55,
  0x2, 0x2, 0x30e, 0x30d, 0x3, 0x2, 0x2, 0x2, 0x30f, 0x310, 0x3, 0x2,
  0x2, 0x2, 0x310, 0x30e, 0x3, 0x2, 0x2, 0x2, 0x310, 0x311, 0x3, 0x2,
  0x2, 0x2, 0x311, 0x313, 0x3, 0x2, 0x2, 0x2, 0x312, 0x2ed, 0x3, 0x2,
  0x2, 0x2, 0x312, 0x2f3, 0x3, 0x2, 0x2, 0x2, 0x312, 0x2f8, 0x3, 0x2,
  0x2, 0x2, 0x312, 0x2fd, 0x3, 0x2, 0x2, 0x2, 0x312, 0x304, 0x3, 0x2,
  0x2, 0x2, 0x312, 0x305, 0x3, 0x2, 0x2, 0x2, 0x312, 0x306, 0x3, 0x2,
  0x2, 0x2, 0x312, 0x307, 0x3, 0x2, 0x2, 0x2, 0x312, 0x309, 0x3, 0x2,
  0x2, 0x2, 0x312, 0x30c, 0x3, 0x2, 0x2, 0x2, 0x312, 0x30e, 0x3, 0x2,
  0x2, 0x2, 0x313, 0x53, 0x3, 0x2, 0x2, 0x2, 0x314, 0x315, 0x5, 0x40,
  0x21, 0x2, 0x315, 0x316, 0x7, 0x30, 0x2, 0x2, 0x316, 0x317, 0x5, 0x40,
  0x21, 0x2, 0x317, 0x31b, 0x3, 0x2, 0x2, 0x2, 0x318, 0x319, 0x7, 0x32,
  0x2, 0x2, 0x319, 0x31b, 0x5, 0x50, 0x29, 0x2, 0x31a, 0x314, 0x3, 0x2,
  0x2, 0x2, 0x31a, 0x318, 0x3, 0x2, 0x2, 0x2, 0x31b, 0x327, 0x3, 0x2,
  0x2, 0x2, 0x31c, 0x323, 0x7, 0x2f, 0x2, 0x2, 0x31d, 0x31e, 0x5, 0x40,
  0x21, 0x2, 0x31e, 0x31f, 0x7, 0x30, 0x2, 0x2, 0x31f, 0x320, 0x5, 0x40,
  0x21, 0x2, 0x320, 0x324, 0x3, 0x2, 0x2, 0x2, 0x321, 0x322, 0x7, 0x32,
  0x2, 0x2, 0x322, 0x324, 0x5, 0x50, 0x29, 0x2, 0x323, 0x31d, 0x3, 0x2,
  0x2, 0x2, 0x323, 0x321, 0x3, 0x2, 0x2, 0x2, 0x324, 0x326, 0x3, 0x2,
  0x2, 0x2, 0x325, 0x31c, 0x3, 0x2, 0x2, 0x2, 0x326, 0x329, 0x3, 0x2,
  0x2, 0x2, 0x327, 0x325, 0x3, 0x2, 0x2, 0x2, 0x327, 0x328, 0x3, 0x2,
  0x2, 0x2, 0x328, 0x32b, 0x3, 0x2, 0x2, 0x2, 0x329, 0x327, 0x3, 0x2,
  0x2, 0x2, 0x32a, 0x32c, 0x7, 0x2f, 0x2, 0x2, 0x32b, 0x32a, 0x3, 0x2,
  0x2, 0x2, 0x32b, 0x32c, 0x3, 0x2, 0x2, 0x2, 0x32c, 0x334, 0x3, 0x2,
  0x2, 0x2, 0x32d, 0x32e, 0x5, 0x40, 0x21, 0x2, 0x32e, 0x32f, 0x7, 0x30,
  0x2, 0x2, 0x32f, 0x330, 0x5, 0x40, 0x21, 0x2, 0x330, 0x331, 0x5, 0x74,
  0x3b, 0x2, 0x331, 0x334, 0x3, 0x2, 0x2, 0x2, 0x332, 0x334, 0x5, 0x56,
  0x2c, 0x2, 0x333, 0x31a, 0x3, 0x2, 0x2, 0x2, 0x333, 0x32d, 0x3, 0x2,
  0x2, 0x2, 0x333, 0x332, 0x3, 0x2, 0x2, 0x2, 0x334, 0x55, 0x3, 0x2,
  0x2, 0x2, 0x335, 0x338, 0x5, 0x40, 0x21, 0x2, 0x336, 0x338, 0x5, 0x32,
  0x1a, 0x2, 0x337, 0x335, 0x3, 0x2, 0x2, 0x2, 0x337, 0x336, 0x3, 0x2,
  0x2, 0x2, 0x338, 0x347, 0x3, 0x2, 0x2, 0x2, 0x339, 0x348, 0x5, 0x74,
  0x3b, 0x2, 0x33a, 0x33d, 0x7, 0x2f, 0x2, 0x2, 0x33b, 0x33e, 0x5, 0x40,
  0x21, 0x2, 0x33c, 0x33e, 0x5, 0x32, 0x1a, 0x2, 0x33d, 0x33b, 0x3, 0x2,
  0x2, 0x2, 0x33d, 0x33c, 0x3, 0x2, 0x2, 0x2, 0x33e, 0x340, 0x3, 0x2,
  0x2, 0x2, 0x33f, 0x33a, 0x3, 0x2, 0x2, 0x2, 0x340, 0x343, 0x3, 0x2,
  0x2, 0x2, 0x341, 0x33f, 0x3, 0x2, 0x2, 0x2, 0x341, 0x342, 0x3, 0x2,
  0x2, 0x2, 0x342, 0x345, 0x3, 0x2, 0x2, 0x2, 0x343, 0x341, 0x3, 0x2,
  0x2, 0x2, 0x344, 0x346, 0x7, 0x2f, 0x2, 0x2, 0x345, 0x344, 0x3, 0x2,
  0x2, 0x2, 0x345, 0x346, 0x3, 0x2, 0x2, 0x2, 0x346, 0x348, 0x3, 0x2,
  0x2, 0x2, 0x347, 0x339, 0x3, 0x2, 0x2, 0x2, 0x347, 0x341, 0x3, 0x2,
  0x2, 0x2, 0x348, 0x57, 0x3, 0x2, 0x2, 0x2, 0x349, 0x34e, 0x5, 0x40,
  0x21, 0x2, 0x34a, 0x34b, 0x7, 0x2f, 0x2, 0x2, 0x34b, 0x34d, 0x5, 0x40,
  0x21, 0x2, 0x34c, 0x34a, 0x3, 0x2, 0x2, 0x2, 0x34d, 0x350, 0x3, 0x2,
  0x2, 0x2, 0x34e, 0x34c, 0x3, 0x2, 0x2, 0x2, 0x34e, 0x34f, 0x3, 0x2,
  0x2, 0x2, 0x34f, 0x352, 0x3, 0x2, 0x2, 0x2, 0x350, 0x34e, 0x3, 0x2,
  0x2, 0x2, 0x351, 0x353, 0x7, 0x2f, 0x2, 0x2, 0x352, 0x351, 0x3, 0x2,
  0x2, 0x2, 0x352, 0x353, 0x3, 0x2, 0x2, 0x2, 0x353, 0x59, 0x3, 0x2,
  0x2, 0x2, 0x354, 0x355, 0x8, 0x2e, 0x1, 0x2, 0x355, 0x356, 0x5, 0x5c,
  0x2f, 0x2, 0x356, 0x35c, 0x3, 0x2, 0x2, 0x2, 0x357, 0x358, 0xc, 0x4,
  0x2, 0x2, 0x358, 0x359, 0x7, 0x2b, 0x2, 0x2, 0x359, 0x35b, 0x5, 0x5c,
  0x2f, 0x2, 0x35a, 0x357, 0x3, 0x2, 0x2, 0x2, 0x35b, 0x35e, 0x3, 0x2,
  0x2, 0x2, 0x35c, 0x35a, 0x3, 0x2, 0x2, 0x2, 0x35c, 0x35d, 0x3, 0x2,
  0x2, 0x2, 0x35d, 0x5b, 0x3, 0x2, 0x2, 0x2, 0x35e, 0x35c, 0x3, 0x2,
  0x2, 0x2, 0x35f, 0x360, 0x9, 0x9, 0x2, 0x2, 0x360, 0x5d, 0x3, 0x2,
  0x2, 0x2, 0x361, 0x365, 0x5, 0x60, 0x31, 0x2, 0x362, 0x365, 0x7, 0x5a,
  0x2, 0x2, 0x363, 0x365, 0x7, 0x5b, 0x2, 0x2, 0x364, 0x361, 0x3, 0x2,
  0x2, 0x2, 0x364, 0x362, 0x3, 0x2, 0x2, 0x2, 0x364, 0x363, 0x3, 0x2,
  0x2, 0x2, 0x365, 0x5f, 0x3, 0x2, 0x2, 0x2, 0x366, 0x367, 0x9, 0xa,
  0x2, 0x2, 0x367, 0x61, 0x3, 0x2, 0x2, 0x2, 0x368, 0x36a, 0x7, 0x20,
  0x2, 0x2, 0x369, 0x36b, 0x5, 0x64, 0x33, 0x2, 0x36a, 0x369, 0x3, 0x2,
  0x2, 0x2, 0x36a, 0x36b, 0x3, 0x2, 0x2, 0x2, 0x36b, 0x63, 0x3, 0x2,
  0x2, 0x2, 0x36c, 0x36d, 0x7, 0x9, 0x2, 0x2, 0x36d, 0x370, 0x5, 0x40,
  0x21, 0x2, 0x36e, 0x370, 0x5, 0x58, 0x2d, 0x2, 0x36f, 0x36c, 0x3, 0x2,
  0x2, 0x2, 0x36f, 0x36e, 0x3, 0x2, 0x2, 0x2, 0x370, 0x65, 0x3, 0x2,
  0x2, 0x2, 0x371, 0x372, 0x7, 0x2b, 0x2, 0x2, 0x372, 0x374, 0x5, 0x5c,
  0x2f, 0x2, 0x373, 0x375, 0x5, 0x68, 0x35, 0x2, 0x374, 0x373, 0x3, 0x2,
  0x2, 0x2, 0x374, 0x375, 0x3, 0x2, 0x2, 0x2, 0x375, 0x378, 0x3, 0x2,
  0x2, 0x2, 0x376, 0x378, 0x5, 0x68, 0x35, 0x2, 0x377, 0x371, 0x3, 0x2,
  0x2, 0x2, 0x377, 0x376, 0x3, 0x2, 0x2, 0x2, 0x378, 0x67, 0x3, 0x2,
  0x2, 0x2, 0x379, 0x37b, 0x7, 0x5c, 0x2, 0x2, 0x37a, 0x37c, 0x5, 0x6a,
  0x36, 0x2, 0x37b, 0x37a, 0x3, 0x2, 0x2, 0x2, 0x37b, 0x37c, 0x3, 0x2,
  0x2, 0x2, 0x37c, 0x37d, 0x3, 0x2, 0x2, 0x2, 0x37d, 0x383, 0x7, 0x5d,
  0x2, 0x2, 0x37e, 0x37f, 0x7, 0x60, 0x2, 0x2, 0x37f, 0x380, 0x5, 0x6e,
  0x38, 0x2, 0x380, 0x381, 0x7, 0x61, 0x2, 0x2, 0x381, 0x383, 0x3, 0x2,
  0x2, 0x2, 0x382, 0x379, 0x3, 0x2, 0x2, 0x2, 0x382, 0x37e, 0x3, 0x2,
  0x2, 0x2, 0x383, 0x69, 0x3, 0x2, 0x2, 0x2, 0x384, 0x389, 0x5, 0x6c,
  0x37, 0x2, 0x385, 0x386, 0x7, 0x2f, 0x2, 0x2, 0x386, 0x388, 0x5, 0x6c,
  0x37, 0x2, 0x387, 0x385, 0x3, 0x2, 0x2, 0x2, 0x388, 0x38b, 0x3, 0x2,
  0x2, 0x2, 0x389, 0x387, 0x3, 0x2, 0x2, 0x2, 0x389, 0x38a, 0x3, 0x2,
  0x2, 0x2, 0x38a, 0x38d, 0x3, 0x2, 0x2, 0x2, 0x38b, 0x389, 0x3, 0x2,
  0x2, 0x2, 0x38c, 0x38e, 0x7, 0x2f, 0x2, 0x2, 0x38d, 0x38c, 0x3, 0x2,
  0x2, 0x2, 0x38d, 0x38e, 0x3, 0x2, 0x2, 0x2, 0x38e, 0x6b, 0x3, 0x2,
  0x2, 0x2, 0x38f, 0x393, 0x5, 0x40, 0x21, 0x2, 0x390, 0x394, 0x5, 0x74,
  0x3b, 0x2, 0x391, 0x392, 0x7, 0x33, 0x2, 0x2, 0x392, 0x394, 0x5, 0x40,
  0x21, 0x2, 0x393, 0x390, 0x3, 0x2, 0x2, 0x2, 0x393, 0x391, 0x3, 0x2,
  0x2, 0x2, 0x393, 0x394, 0x3, 0x2, 0x2, 0x2, 0x394, 0x398, 0x3, 0x2,
  0x2, 0x2, 0x395, 0x396, 0x9, 0xb, 0x2, 0x2, 0x396, 0x398, 0x5, 0x40,
  0x21, 0x2, 0x397, 0x38f, 0x3, 0x2, 0x2, 0x2, 0x397, 0x395, 0x3, 0x2,
  0x2, 0x2, 0x398, 0x6d, 0x3, 0x2, 0x2, 0x2, 0x399, 0x39e, 0x5, 0x70,
  0x39, 0x2, 0x39a, 0x39b, 0x7, 0x2f, 0x2, 0x2, 0x39b, 0x39d, 0x5, 0x70,
  0x39, 0x2, 0x39c, 0x39a, 0x3, 0x2, 0x2, 0x2, 0x39d, 0x3a0, 0x3, 0x2,
  0x2, 0x2, 0x39e, 0x39c, 0x3, 0x2, 0x2, 0x2, 0x39e, 0x39f, 0x3, 0x2,
  0x2, 0x2, 0x39f, 0x3a2, 0x3, 0x2, 0x2, 0x2, 0x3a0, 0x39e, 0x3, 0x2,
  0x2, 0x2, 0x3a1, 0x3a3, 0x7, 0x2f, 0x2, 0x2, 0x3a2, 0x3a1, 0x3, 0x2,
  0x2, 0x2, 0x3a2, 0x3a3, 0x3, 0x2, 0x2, 0x2, 0x3a3, 0x6f, 0x3, 0x2,
  0x2, 0x2, 0x3a4, 0x3b7, 0x7, 0x2c, 0x2, 0x2, 0x3a5, 0x3ad, 0x5, 0x40,
  0x21, 0x2, 0x3a6, 0x3a8, 0x7, 0x30, 0x2, 0x2, 0x3a7, 0x3a9, 0x5, 0x40,
  0x21, 0x2, 0x3a8, 0x3a7, 0x3, 0x2, 0x2, 0x2, 0x3a8, 0x3a9, 0x3, 0x2,
  0x2, 0x2, 0x3a9, 0x3ab, 0x3, 0x2, 0x2, 0x2, 0x3aa, 0x3ac, 0x5, 0x72,
  0x3a, 0x2, 0x3ab, 0x3aa, 0x3, 0x2, 0x2, 0x2, 0x3ab, 0x3ac, 0x3, 0x2,
  0x2, 0x2, 0x3ac, 0x3ae, 0x3, 0x2, 0x2, 0x2, 0x3ad, 0x3a6, 0x3, 0x2,
  0x2, 0x2, 0x3ad, 0x3ae, 0x3, 0x2, 0x2, 0x2, 0x3ae, 0x3b7, 0x3, 0x2,
  0x2, 0x2, 0x3af, 0x3b1, 0x7, 0x30, 0x2, 0x2, 0x3b0, 0x3b2, 0x5, 0x40,
  0x21, 0x2, 0x3b1, 0x3b0, 0x3, 0x2, 0x2, 0x2, 0x3b1, 0x3b2, 0x3, 0x2,
  0x2, 0x2, 0x3b2, 0x3b4, 0x3, 0x2, 0x2, 0x2, 0x3b3, 0x3b5, 0x5, 0x72,
  0x3a, 0x2, 0x3b4, 0x3b3, 0x3, 0x2, 0x2, 0x2, 0x3b4, 0x3b5, 0x3, 0x2,
  0x2, 0x2, 0x3b5, 0x3b7, 0x3, 0x2, 0x2, 0x2, 0x3b6, 0x3a4, 0x3, 0x2,
  0x2, 0x2, 0x3b6, 0x3a5, 0x3, 0x2, 0x2, 0x2, 0x3b6, 0x3af, 0x3, 0x2,
  0x2, 0x2, 0x3b7, 0x71, 0x3, 0x2, 0x2, 0x2, 0x3b8, 0x3ba, 0x7, 0x30,
  0x2, 0x2, 0x3b9, 0x3bb, 0x5, 0x40, 0x21, 0x2, 0x3ba, 0x3b9, 0x3, 0x2,
  0x2, 0x2, 0x3ba, 0x3bb, 0x3, 0x2, 0x2, 0x2, 0x3bb, 0x73, 0x3, 0x2,
  0x2, 0x2, 0x3bc, 0x3bd, 0x7, 0x13, 0x2, 0x2, 0x3bd, 0x3be, 0x5, 0x36,
  0x1c, 0x2, 0x3be, 0x3bf, 0x7, 0x14, 0x2, 0x2, 0x3bf, 0x3c1, 0x5, 0x4c,
  0x27, 0x2, 0x3c0, 0x3c2, 0x5, 0x76, 0x3c, 0x2, 0x3c1, 0x3c0, 0x3, 0x2,
  0x2, 0x2, 0x3c1, 0x3c2, 0x3, 0x2, 0x2, 0x2, 0x3c2, 0x75, 0x3, 0x2,
  0x2, 0x2, 0x3c3, 0x3ca, 0x5, 0x74, 0x3b, 0x2, 0x3c4, 0x3c5, 0x7, 0xf,
  0x2, 0x2, 0x3c5, 0x3c7, 0x5, 0x40, 0x21, 0x2, 0x3c6, 0x3c8, 0x5, 0x76,
  0x3c, 0x2, 0x3c7, 0x3c6, 0x3, 0x2, 0x2, 0x2, 0x3c7, 0x3c8, 0x3, 0x2,
  0x2, 0x2, 0x3c8, 0x3ca, 0x3, 0x2, 0x2, 0x2, 0x3c9, 0x3c3, 0x3, 0x2,
  0x2, 0x2, 0x3c9, 0x3c4, 0x3, 0x2, 0x2, 0x2, 0x3ca, 0x77, 0x3, 0x2,
  0x2, 0x2, 0x99, 0x7b, 0x84, 0x88, 0x8a, 0x90, 0x95, 0x9e, 0xa2, 0xa9,
  0xac, 0xb5, 0xbd, 0xc0, 0xc3, 0xc6, 0xc9, 0xd1, 0xda, 0xdf, 0xe1, 0xe9,
  0xed, 0xf3, 0xf6, 0x10a, 0x118, 0x11a, 0x123, 0x126, 0x12c, 0x132, 0x137, 0x13f,
  0x144, 0x148, 0x14b, 0x14e, 0x152, 0x154, 0x161, 0x167, 0x16a, 0x16f, 0x176, 0x17a,
  0x180, 0x189, 0x18d, 0x195, 0x198, 0x19a, 0x1a5, 0x1ad, 0x1af, 0x1b1, 0x1b5, 0x1be,
  0x1c5, 0x1c7, 0x1d0, 0x1d8, 0x1e2, 0x1e4, 0x1ec, 0x1f5, 0x1fa, 0x1fe, 0x204, 0x208,
  0x20b, 0x216, 0x21b, 0x21e, 0x225, 0x22c, 0x22e, 0x235, 0x239, 0x240, 0x244, 0x249,
  0x250, 0x256, 0x25e, 0x262, 0x266, 0x26b, 0x270, 0x274, 0x277, 0x27a, 0x27e, 0x280,
  0x287, 0x28d, 0x290, 0x29c, 0x2a4, 0x2a6, 0x2b5, 0x2ba, 0x2bc, 0x2c1, 0x2c6, 0x2cc,
  0x2d1, 0x2e8, 0x2ea, 0x2f0, 0x2f5, 0x2fa, 0x300, 0x309, 0x310, 0x312, 0x31a, 0x323,
  0x327, 0x32b, 0x333, 0x337, 0x33d, 0x341, 0x345, 0x347, 0x34e, 0x352, 0x35c, 0x364,
  0x36a, 0x36f, 0x374, 0x377, 0x37b, 0x382, 0x389, 0x38d, 0x393, 0x397, 0x39e, 0x3a2,
  0x3a8, 0x3ab, 0x3ad, 0x3b1, 0x3b4, 0x3b6, 0x3ba, 0x3c1, 0x3c7, 0x3c9,
};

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

}  // namespace

namespace antlr_pp {

// The tables, ATN and prediction caches of the parsers.
struct TParser2StaticData {
  TParser2StaticData(std::vector<std::string> rules, std::vector<std::string> literals,
                     std::vector<std::string> symbols)
    : ruleNames(std::move(rules)), literalNames(std::move(literals)), symbolicNames(std::move(symbols)),
      vocabulary(literalNames, symbolicNames), tokenNames(token_names(vocabulary, symbolicNames.size())) {
  }

  std::vector<uint16_t> serialized_atn() const {
    return std::vector<uint16_t>(serializedATN, serializedATN + serializedATNSize);
  }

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
};

}  // namespace antlr_pp


TParser2::TParser2(TokenStream *input, const TParser2Options& options)
    : PythonParserBase(input), _bailOut(options.bail_out) {
  if (initialize_parser(options.private_tables)) {
    _interpreter = new atn::ParserATNSimulator(this, _staticData->atn, _staticData->decisionToDFA,
                                               _staticData->sharedContextCache);
  }
  if (_bailOut && _interpreter != nullptr) {
    getInterpreter<atn::ParserATNSimulator>()->setPredictionMode(atn::PredictionMode::SLL);
    setErrorHandler(std::make_shared<BailErrorStrategy>());
    removeErrorListeners();
  }
}

TParser2::~TParser2() {
  delete _interpreter;
  _interpreter = nullptr;
  _staticData.reset();
}

std::string TParser2::getGrammarFileName() const {
  return "TParser2.g4";
}

const atn::ATN& TParser2::getATN() const {
  return _staticData->atn;
}

const std::vector<std::string>& TParser2::getTokenNames() const {
  return _staticData->tokenNames;
}

const std::vector<uint16_t> TParser2::getSerializedATN() const {
  return _staticData->serialized_atn();
}

const std::vector<std::string>& TParser2::getRuleNames() const {
  return _staticData->ruleNames;
}

dfa::Vocabulary& TParser2::getVocabulary() const {
  return _staticData->vocabulary;
}


//----------------- RootContext ------------------------------------------------------------------

TParser2::RootContext::RootContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::RootContext::EOF() {
  return getToken(TParser2::EOF, 0);
}

TParser2::Single_inputContext* TParser2::RootContext::single_input() {
  return getRuleContext<TParser2::Single_inputContext>(0);
}

TParser2::File_inputContext* TParser2::RootContext::file_input() {
  return getRuleContext<TParser2::File_inputContext>(0);
}

TParser2::Eval_inputContext* TParser2::RootContext::eval_input() {
  return getRuleContext<TParser2::Eval_inputContext>(0);
}


size_t TParser2::RootContext::getRuleIndex() const {
  return TParser2::RuleRoot;
}

void TParser2::RootContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterRoot(this);
}

void TParser2::RootContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitRoot(this);
}


antlrcpp::Any TParser2::RootContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitRoot(this);
  else
    return visitor->visitChildren(this);
}

TParser2::RootContext* TParser2::root() {
  RootContext *_localctx = _tracker.createInstance<RootContext>(_ctx, getState());
  enterRule(_localctx, 0, TParser2::RuleRoot);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(121);
    _errHandler->sync(this);

    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 0, _ctx)) {
    case 1: {
      setState(118);
      single_input();
      break;
    }

    case 2: {
      setState(119);
      file_input();
      break;
    }

    case 3: {
      setState(120);
      eval_input();
      break;
    }

    }
    setState(123);
    match(TParser2::EOF);
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Single_inputContext ------------------------------------------------------------------

TParser2::Single_inputContext::Single_inputContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::Single_inputContext::LINE_BREAK() {
  return getToken(TParser2::LINE_BREAK, 0);
}

TParser2::Simple_stmtContext* TParser2::Single_inputContext::simple_stmt() {
  return getRuleContext<TParser2::Simple_stmtContext>(0);
}

TParser2::Compound_stmtContext* TParser2::Single_inputContext::compound_stmt() {
  return getRuleContext<TParser2::Compound_stmtContext>(0);
}


size_t TParser2::Single_inputContext::getRuleIndex() const {
  return TParser2::RuleSingle_input;
}

void TParser2::Single_inputContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterSingle_input(this);
}

void TParser2::Single_inputContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitSingle_input(this);
}


antlrcpp::Any TParser2::Single_inputContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitSingle_input(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Single_inputContext* TParser2::single_input() {
  Single_inputContext *_localctx = _tracker.createInstance<Single_inputContext>(_ctx, getState());
  enterRule(_localctx, 2, TParser2::RuleSingle_input);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(130);
    _errHandler->sync(this);
    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 1, _ctx)) {
    case 1: {
      enterOuterAlt(_localctx, 1);
      setState(125);
      match(TParser2::LINE_BREAK);
      break;
    }

    case 2: {
      enterOuterAlt(_localctx, 2);
      setState(126);
      simple_stmt();
      break;
    }

    case 3: {
      enterOuterAlt(_localctx, 3);
      setState(127);
      compound_stmt();
      setState(128);
      match(TParser2::LINE_BREAK);
      break;
    }

    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- File_inputContext ------------------------------------------------------------------

TParser2::File_inputContext::File_inputContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<tree::TerminalNode *> TParser2::File_inputContext::LINE_BREAK() {
  return getTokens(TParser2::LINE_BREAK);
}

tree::TerminalNode* TParser2::File_inputContext::LINE_BREAK(size_t i) {
  return getToken(TParser2::LINE_BREAK, i);
}

std::vector<TParser2::StmtContext *> TParser2::File_inputContext::stmt() {
  return getRuleContexts<TParser2::StmtContext>();
}

TParser2::StmtContext* TParser2::File_inputContext::stmt(size_t i) {
  return getRuleContext<TParser2::StmtContext>(i);
}


size_t TParser2::File_inputContext::getRuleIndex() const {
  return TParser2::RuleFile_input;
}

void TParser2::File_inputContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterFile_input(this);
}

void TParser2::File_inputContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitFile_input(this);
}


antlrcpp::Any TParser2::File_inputContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitFile_input(this);
  else
    return visitor->visitChildren(this);
}

TParser2::File_inputContext* TParser2::file_input() {
  File_inputContext *_localctx = _tracker.createInstance<File_inputContext>(_ctx, getState());
  enterRule(_localctx, 4, TParser2::RuleFile_input);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(134); 
    _errHandler->sync(this);
    alt = 1;
    do {
      switch (alt) {
        case 1: {
              setState(134);
              _errHandler->sync(this);
              switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 2, _ctx)) {
              case 1: {
                setState(132);
                match(TParser2::LINE_BREAK);
                break;
              }

              case 2: {
                setState(133);
                stmt();
                break;
              }

              }
              break;
            }

      default:
        { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "file_input", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
      }
      setState(136); 
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 3, _ctx);
    } while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER);
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Eval_inputContext ------------------------------------------------------------------

TParser2::Eval_inputContext::Eval_inputContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::TestlistContext* TParser2::Eval_inputContext::testlist() {
  return getRuleContext<TParser2::TestlistContext>(0);
}

std::vector<tree::TerminalNode *> TParser2::Eval_inputContext::LINE_BREAK() {
  return getTokens(TParser2::LINE_BREAK);
}

tree::TerminalNode* TParser2::Eval_inputContext::LINE_BREAK(size_t i) {
  return getToken(TParser2::LINE_BREAK, i);
}


size_t TParser2::Eval_inputContext::getRuleIndex() const {
  return TParser2::RuleEval_input;
}

void TParser2::Eval_inputContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterEval_input(this);
}

void TParser2::Eval_inputContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitEval_input(this);
}


antlrcpp::Any TParser2::Eval_inputContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitEval_input(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Eval_inputContext* TParser2::eval_input() {
  Eval_inputContext *_localctx = _tracker.createInstance<Eval_inputContext>(_ctx, getState());
  enterRule(_localctx, 6, TParser2::RuleEval_input);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(138);
    testlist();
    setState(142);
    _errHandler->sync(this);
    _la = _input->LA(1);
    while (_la == TParser2::LINE_BREAK) {
      setState(139);
      match(TParser2::LINE_BREAK);
      setState(144);
      _errHandler->sync(this);
      _la = _input->LA(1);
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- StmtContext ------------------------------------------------------------------

TParser2::StmtContext::StmtContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::Simple_stmtContext* TParser2::StmtContext::simple_stmt() {
  return getRuleContext<TParser2::Simple_stmtContext>(0);
}

TParser2::Compound_stmtContext* TParser2::StmtContext::compound_stmt() {
  return getRuleContext<TParser2::Compound_stmtContext>(0);
}


size_t TParser2::StmtContext::getRuleIndex() const {
  return TParser2::RuleStmt;
}

void TParser2::StmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterStmt(this);
}

void TParser2::StmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitStmt(this);
}


antlrcpp::Any TParser2::StmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitStmt(this);
  else
    return visitor->visitChildren(this);
}

TParser2::StmtContext* TParser2::stmt() {
  StmtContext *_localctx = _tracker.createInstance<StmtContext>(_ctx, getState());
  enterRule(_localctx, 8, TParser2::RuleStmt);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(147);
    _errHandler->sync(this);
    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 5, _ctx)) {
    case 1: {
      enterOuterAlt(_localctx, 1);
      setState(145);
      simple_stmt();
      break;
    }

    case 2: {
      enterOuterAlt(_localctx, 2);
      setState(146);
      compound_stmt();
      break;
    }

    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Compound_stmtContext ------------------------------------------------------------------

TParser2::Compound_stmtContext::Compound_stmtContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}


size_t TParser2::Compound_stmtContext::getRuleIndex() const {
  return TParser2::RuleCompound_stmt;
}

void TParser2::Compound_stmtContext::copyFrom(Compound_stmtContext *ctx) {
  ParserRuleContext::copyFrom(ctx);
}

//----------------- While_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::While_stmtContext::WHILE() {
  return getToken(TParser2::WHILE, 0);
}

TParser2::TestContext* TParser2::While_stmtContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}

tree::TerminalNode* TParser2::While_stmtContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::SuiteContext* TParser2::While_stmtContext::suite() {
  return getRuleContext<TParser2::SuiteContext>(0);
}

TParser2::Else_clauseContext* TParser2::While_stmtContext::else_clause() {
  return getRuleContext<TParser2::Else_clauseContext>(0);
}

TParser2::While_stmtContext::While_stmtContext(Compound_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::While_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterWhile_stmt(this);
}
void TParser2::While_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitWhile_stmt(this);
}

antlrcpp::Any TParser2::While_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitWhile_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Try_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Try_stmtContext::TRY() {
  return getToken(TParser2::TRY, 0);
}

tree::TerminalNode* TParser2::Try_stmtContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::SuiteContext* TParser2::Try_stmtContext::suite() {
  return getRuleContext<TParser2::SuiteContext>(0);
}

TParser2::Finally_clauseContext* TParser2::Try_stmtContext::finally_clause() {
  return getRuleContext<TParser2::Finally_clauseContext>(0);
}

std::vector<TParser2::Except_clauseContext *> TParser2::Try_stmtContext::except_clause() {
  return getRuleContexts<TParser2::Except_clauseContext>();
}

TParser2::Except_clauseContext* TParser2::Try_stmtContext::except_clause(size_t i) {
  return getRuleContext<TParser2::Except_clauseContext>(i);
}

TParser2::Else_clauseContext* TParser2::Try_stmtContext::else_clause() {
  return getRuleContext<TParser2::Else_clauseContext>(0);
}

TParser2::Try_stmtContext::Try_stmtContext(Compound_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Try_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterTry_stmt(this);
}
void TParser2::Try_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitTry_stmt(this);
}

antlrcpp::Any TParser2::Try_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitTry_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- If_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::If_stmtContext::IF() {
  return getToken(TParser2::IF, 0);
}

tree::TerminalNode* TParser2::If_stmtContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::SuiteContext* TParser2::If_stmtContext::suite() {
  return getRuleContext<TParser2::SuiteContext>(0);
}

TParser2::TestContext* TParser2::If_stmtContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}

std::vector<TParser2::Elif_clauseContext *> TParser2::If_stmtContext::elif_clause() {
  return getRuleContexts<TParser2::Elif_clauseContext>();
}

TParser2::Elif_clauseContext* TParser2::If_stmtContext::elif_clause(size_t i) {
  return getRuleContext<TParser2::Elif_clauseContext>(i);
}

TParser2::Else_clauseContext* TParser2::If_stmtContext::else_clause() {
  return getRuleContext<TParser2::Else_clauseContext>(0);
}

TParser2::If_stmtContext::If_stmtContext(Compound_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::If_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterIf_stmt(this);
}
void TParser2::If_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitIf_stmt(this);
}

antlrcpp::Any TParser2::If_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitIf_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- With_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::With_stmtContext::WITH() {
  return getToken(TParser2::WITH, 0);
}

std::vector<TParser2::With_itemContext *> TParser2::With_stmtContext::with_item() {
  return getRuleContexts<TParser2::With_itemContext>();
}

TParser2::With_itemContext* TParser2::With_stmtContext::with_item(size_t i) {
  return getRuleContext<TParser2::With_itemContext>(i);
}

tree::TerminalNode* TParser2::With_stmtContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::SuiteContext* TParser2::With_stmtContext::suite() {
  return getRuleContext<TParser2::SuiteContext>(0);
}

tree::TerminalNode* TParser2::With_stmtContext::ASYNC() {
  return getToken(TParser2::ASYNC, 0);
}

std::vector<tree::TerminalNode *> TParser2::With_stmtContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::With_stmtContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}

TParser2::With_stmtContext::With_stmtContext(Compound_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::With_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterWith_stmt(this);
}
void TParser2::With_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitWith_stmt(this);
}

antlrcpp::Any TParser2::With_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitWith_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Class_or_func_def_stmtContext ------------------------------------------------------------------

TParser2::ClassdefContext* TParser2::Class_or_func_def_stmtContext::classdef() {
  return getRuleContext<TParser2::ClassdefContext>(0);
}

TParser2::FuncdefContext* TParser2::Class_or_func_def_stmtContext::funcdef() {
  return getRuleContext<TParser2::FuncdefContext>(0);
}

std::vector<TParser2::DecoratorContext *> TParser2::Class_or_func_def_stmtContext::decorator() {
  return getRuleContexts<TParser2::DecoratorContext>();
}

TParser2::DecoratorContext* TParser2::Class_or_func_def_stmtContext::decorator(size_t i) {
  return getRuleContext<TParser2::DecoratorContext>(i);
}

TParser2::Class_or_func_def_stmtContext::Class_or_func_def_stmtContext(Compound_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Class_or_func_def_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterClass_or_func_def_stmt(this);
}
void TParser2::Class_or_func_def_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitClass_or_func_def_stmt(this);
}

antlrcpp::Any TParser2::Class_or_func_def_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitClass_or_func_def_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- For_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::For_stmtContext::FOR() {
  return getToken(TParser2::FOR, 0);
}

TParser2::ExprlistContext* TParser2::For_stmtContext::exprlist() {
  return getRuleContext<TParser2::ExprlistContext>(0);
}

tree::TerminalNode* TParser2::For_stmtContext::IN() {
  return getToken(TParser2::IN, 0);
}

TParser2::TestlistContext* TParser2::For_stmtContext::testlist() {
  return getRuleContext<TParser2::TestlistContext>(0);
}

tree::TerminalNode* TParser2::For_stmtContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::SuiteContext* TParser2::For_stmtContext::suite() {
  return getRuleContext<TParser2::SuiteContext>(0);
}

tree::TerminalNode* TParser2::For_stmtContext::ASYNC() {
  return getToken(TParser2::ASYNC, 0);
}

TParser2::Else_clauseContext* TParser2::For_stmtContext::else_clause() {
  return getRuleContext<TParser2::Else_clauseContext>(0);
}

TParser2::For_stmtContext::For_stmtContext(Compound_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::For_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterFor_stmt(this);
}
void TParser2::For_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitFor_stmt(this);
}

antlrcpp::Any TParser2::For_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitFor_stmt(this);
  else
    return visitor->visitChildren(this);
}
TParser2::Compound_stmtContext* TParser2::compound_stmt() {
  Compound_stmtContext *_localctx = _tracker.createInstance<Compound_stmtContext>(_ctx, getState());
  enterRule(_localctx, 10, TParser2::RuleCompound_stmt);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    setState(223);
    _errHandler->sync(this);
    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 19, _ctx)) {
    case 1: {
      _localctx = dynamic_cast<Compound_stmtContext *>(_tracker.createInstance<TParser2::If_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 1);
      setState(149);
      match(TParser2::IF);
      setState(150);
      dynamic_cast<If_stmtContext *>(_localctx)->condition = test();
      setState(151);
      match(TParser2::COLON);
      setState(152);
      suite();
      setState(156);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 6, _ctx);
      while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
        if (alt == 1) {
          setState(153);
          elif_clause(); 
        }
        setState(158);
        _errHandler->sync(this);
        alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 6, _ctx);
      }
      setState(160);
      _errHandler->sync(this);

      switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 7, _ctx)) {
      case 1: {
        setState(159);
        else_clause();
        break;
      }

      }
      break;
    }

    case 2: {
      _localctx = dynamic_cast<Compound_stmtContext *>(_tracker.createInstance<TParser2::While_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 2);
      setState(162);
      match(TParser2::WHILE);
      setState(163);
      test();
      setState(164);
      match(TParser2::COLON);
      setState(165);
      suite();
      setState(167);
      _errHandler->sync(this);

      switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 8, _ctx)) {
      case 1: {
        setState(166);
        else_clause();
        break;
      }

      }
      break;
    }

    case 3: {
      _localctx = dynamic_cast<Compound_stmtContext *>(_tracker.createInstance<TParser2::For_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 3);
      setState(170);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::ASYNC) {
        setState(169);
        match(TParser2::ASYNC);
      }
      setState(172);
      match(TParser2::FOR);
      setState(173);
      exprlist();
      setState(174);
      match(TParser2::IN);
      setState(175);
      testlist();
      setState(176);
      match(TParser2::COLON);
      setState(177);
      suite();
      setState(179);
      _errHandler->sync(this);

      switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 10, _ctx)) {
      case 1: {
        setState(178);
        else_clause();
        break;
      }

      }
      break;
    }

    case 4: {
      _localctx = dynamic_cast<Compound_stmtContext *>(_tracker.createInstance<TParser2::Try_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 4);
      setState(181);
      match(TParser2::TRY);
      setState(182);
      match(TParser2::COLON);
      setState(183);
      suite();
      setState(196);
      _errHandler->sync(this);
      switch (_input->LA(1)) {
        case TParser2::EXCEPT: {
          setState(185); 
          _errHandler->sync(this);
          alt = 1;
          do {
            switch (alt) {
              case 1: {
                    setState(184);
                    except_clause();
                    break;
                  }

            default:
              { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "compound_stmt", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
            }
            setState(187); 
            _errHandler->sync(this);
            alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 11, _ctx);
          } while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER);
          setState(190);
          _errHandler->sync(this);

          switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 12, _ctx)) {
          case 1: {
            setState(189);
            else_clause();
            break;
          }

          }
          setState(193);
          _errHandler->sync(this);

          switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 13, _ctx)) {
          case 1: {
            setState(192);
            finally_clause();
            break;
          }

          }
          break;
        }

        case TParser2::FINALLY: {
          setState(195);
          finally_clause();
          break;
        }

      default:
        { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "compound_stmt", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
      }
      break;
    }

    case 5: {
      _localctx = dynamic_cast<Compound_stmtContext *>(_tracker.createInstance<TParser2::With_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 5);
      setState(199);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::ASYNC) {
        setState(198);
        match(TParser2::ASYNC);
      }
      setState(201);
      match(TParser2::WITH);
      setState(202);
      with_item();
      setState(207);
      _errHandler->sync(this);
      _la = _input->LA(1);
      while (_la == TParser2::COMMA) {
        setState(203);
        match(TParser2::COMMA);
        setState(204);
        with_item();
        setState(209);
        _errHandler->sync(this);
        _la = _input->LA(1);
      }
      setState(210);
      match(TParser2::COLON);
      setState(211);
      suite();
      break;
    }

    case 6: {
      _localctx = dynamic_cast<Compound_stmtContext *>(_tracker.createInstance<TParser2::Class_or_func_def_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 6);
      setState(216);
      _errHandler->sync(this);
      _la = _input->LA(1);
      while (_la == TParser2::AT) {
        setState(213);
        decorator();
        setState(218);
        _errHandler->sync(this);
        _la = _input->LA(1);
      }
      setState(221);
      _errHandler->sync(this);
      switch (_input->LA(1)) {
        case TParser2::CLASS: {
          setState(219);
          classdef();
          break;
        }

        case TParser2::DEF:
        case TParser2::ASYNC: {
          setState(220);
          funcdef();
          break;
        }

      default:
        { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "compound_stmt", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
      }
      break;
    }

    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- SuiteContext ------------------------------------------------------------------

TParser2::SuiteContext::SuiteContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::Simple_stmtContext* TParser2::SuiteContext::simple_stmt() {
  return getRuleContext<TParser2::Simple_stmtContext>(0);
}

tree::TerminalNode* TParser2::SuiteContext::LINE_BREAK() {
  return getToken(TParser2::LINE_BREAK, 0);
}

tree::TerminalNode* TParser2::SuiteContext::INDENT() {
  return getToken(TParser2::INDENT, 0);
}

tree::TerminalNode* TParser2::SuiteContext::DEDENT() {
  return getToken(TParser2::DEDENT, 0);
}

std::vector<TParser2::StmtContext *> TParser2::SuiteContext::stmt() {
  return getRuleContexts<TParser2::StmtContext>();
}

TParser2::StmtContext* TParser2::SuiteContext::stmt(size_t i) {
  return getRuleContext<TParser2::StmtContext>(i);
}


size_t TParser2::SuiteContext::getRuleIndex() const {
  return TParser2::RuleSuite;
}

void TParser2::SuiteContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterSuite(this);
}

void TParser2::SuiteContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitSuite(this);
}


antlrcpp::Any TParser2::SuiteContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitSuite(this);
  else
    return visitor->visitChildren(this);
}

TParser2::SuiteContext* TParser2::suite() {
  SuiteContext *_localctx = _tracker.createInstance<SuiteContext>(_ctx, getState());
  enterRule(_localctx, 12, TParser2::RuleSuite);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    setState(235);
    _errHandler->sync(this);
    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 21, _ctx)) {
    case 1: {
      enterOuterAlt(_localctx, 1);
      setState(225);
      simple_stmt();
      break;
    }

    case 2: {
      enterOuterAlt(_localctx, 2);
      setState(226);
      match(TParser2::LINE_BREAK);
      setState(227);
      match(TParser2::INDENT);
      setState(229); 
      _errHandler->sync(this);
      alt = 1;
      do {
        switch (alt) {
          case 1: {
                setState(228);
                stmt();
                break;
              }

        default:
          { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "suite", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
        }
        setState(231); 
        _errHandler->sync(this);
        alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 20, _ctx);
      } while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER);
      setState(233);
      match(TParser2::DEDENT);
      break;
    }

    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- DecoratorContext ------------------------------------------------------------------

TParser2::DecoratorContext::DecoratorContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::DecoratorContext::AT() {
  return getToken(TParser2::AT, 0);
}

TParser2::Dotted_nameContext* TParser2::DecoratorContext::dotted_name() {
  return getRuleContext<TParser2::Dotted_nameContext>(0);
}

tree::TerminalNode* TParser2::DecoratorContext::LINE_BREAK() {
  return getToken(TParser2::LINE_BREAK, 0);
}

tree::TerminalNode* TParser2::DecoratorContext::OPEN_PAREN() {
  return getToken(TParser2::OPEN_PAREN, 0);
}

tree::TerminalNode* TParser2::DecoratorContext::CLOSE_PAREN() {
  return getToken(TParser2::CLOSE_PAREN, 0);
}

TParser2::ArglistContext* TParser2::DecoratorContext::arglist() {
  return getRuleContext<TParser2::ArglistContext>(0);
}


size_t TParser2::DecoratorContext::getRuleIndex() const {
  return TParser2::RuleDecorator;
}

void TParser2::DecoratorContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterDecorator(this);
}

void TParser2::DecoratorContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitDecorator(this);
}


antlrcpp::Any TParser2::DecoratorContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitDecorator(this);
  else
    return visitor->visitChildren(this);
}

TParser2::DecoratorContext* TParser2::decorator() {
  DecoratorContext *_localctx = _tracker.createInstance<DecoratorContext>(_ctx, getState());
  enterRule(_localctx, 14, TParser2::RuleDecorator);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(237);
    match(TParser2::AT);
    setState(238);
    dotted_name(0);
    setState(244);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::OPEN_PAREN) {
      setState(239);
      match(TParser2::OPEN_PAREN);
      setState(241);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if ((((_la & ~ 0x3fULL) == 0) &&
        ((1ULL << _la) & ((1ULL << TParser2::NONE)
        | (1ULL << TParser2::LAMBDA)
        | (1ULL << TParser2::NOT)
        | (1ULL << TParser2::AWAIT)
        | (1ULL << TParser2::PRINT)
        | (1ULL << TParser2::EXEC)
        | (1ULL << TParser2::TRUE)
        | (1ULL << TParser2::FALSE)
        | (1ULL << TParser2::ELLIPSIS)
        | (1ULL << TParser2::REVERSE_QUOTE)
        | (1ULL << TParser2::STAR)
        | (1ULL << TParser2::POWER)
        | (1ULL << TParser2::ADD)
        | (1ULL << TParser2::MINUS)
        | (1ULL << TParser2::NOT_OP))) != 0) || ((((_la - 83) & ~ 0x3fULL) == 0) &&
        ((1ULL << (_la - 83)) & ((1ULL << (TParser2::STRING - 83))
        | (1ULL << (TParser2::DECIMAL_INTEGER - 83))
        | (1ULL << (TParser2::OCT_INTEGER - 83))
        | (1ULL << (TParser2::HEX_INTEGER - 83))
        | (1ULL << (TParser2::BIN_INTEGER - 83))
        | (1ULL << (TParser2::IMAG_NUMBER - 83))
        | (1ULL << (TParser2::FLOAT_NUMBER - 83))
        | (1ULL << (TParser2::OPEN_PAREN - 83))
        | (1ULL << (TParser2::OPEN_BRACE - 83))
        | (1ULL << (TParser2::OPEN_BRACKET - 83))
        | (1ULL << (TParser2::NAME - 83)))) != 0)) {
        setState(240);
        arglist();
      }
      setState(243);
      match(TParser2::CLOSE_PAREN);
    }
    setState(246);
    match(TParser2::LINE_BREAK);
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Elif_clauseContext ------------------------------------------------------------------

TParser2::Elif_clauseContext::Elif_clauseContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::Elif_clauseContext::ELIF() {
  return getToken(TParser2::ELIF, 0);
}

TParser2::TestContext* TParser2::Elif_clauseContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}

tree::TerminalNode* TParser2::Elif_clauseContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::SuiteContext* TParser2::Elif_clauseContext::suite() {
  return getRuleContext<TParser2::SuiteContext>(0);
}


size_t TParser2::Elif_clauseContext::getRuleIndex() const {
  return TParser2::RuleElif_clause;
}

void TParser2::Elif_clauseContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterElif_clause(this);
}

void TParser2::Elif_clauseContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitElif_clause(this);
}


antlrcpp::Any TParser2::Elif_clauseContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitElif_clause(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Elif_clauseContext* TParser2::elif_clause() {
  Elif_clauseContext *_localctx = _tracker.createInstance<Elif_clauseContext>(_ctx, getState());
  enterRule(_localctx, 16, TParser2::RuleElif_clause);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(248);
    match(TParser2::ELIF);
    setState(249);
    test();
    setState(250);
    match(TParser2::COLON);
    setState(251);
    suite();
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Else_clauseContext ------------------------------------------------------------------

TParser2::Else_clauseContext::Else_clauseContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::Else_clauseContext::ELSE() {
  return getToken(TParser2::ELSE, 0);
}

tree::TerminalNode* TParser2::Else_clauseContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::SuiteContext* TParser2::Else_clauseContext::suite() {
  return getRuleContext<TParser2::SuiteContext>(0);
}


size_t TParser2::Else_clauseContext::getRuleIndex() const {
  return TParser2::RuleElse_clause;
}

void TParser2::Else_clauseContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterElse_clause(this);
}

void TParser2::Else_clauseContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitElse_clause(this);
}


antlrcpp::Any TParser2::Else_clauseContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitElse_clause(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Else_clauseContext* TParser2::else_clause() {
  Else_clauseContext *_localctx = _tracker.createInstance<Else_clauseContext>(_ctx, getState());
  enterRule(_localctx, 18, TParser2::RuleElse_clause);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(253);
    match(TParser2::ELSE);
    setState(254);
    match(TParser2::COLON);
    setState(255);
    suite();
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Finally_clauseContext ------------------------------------------------------------------

TParser2::Finally_clauseContext::Finally_clauseContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::Finally_clauseContext::FINALLY() {
  return getToken(TParser2::FINALLY, 0);
}

tree::TerminalNode* TParser2::Finally_clauseContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::SuiteContext* TParser2::Finally_clauseContext::suite() {
  return getRuleContext<TParser2::SuiteContext>(0);
}


size_t TParser2::Finally_clauseContext::getRuleIndex() const {
  return TParser2::RuleFinally_clause;
}

void TParser2::Finally_clauseContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterFinally_clause(this);
}

void TParser2::Finally_clauseContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitFinally_clause(this);
}


antlrcpp::Any TParser2::Finally_clauseContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitFinally_clause(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Finally_clauseContext* TParser2::finally_clause() {
  Finally_clauseContext *_localctx = _tracker.createInstance<Finally_clauseContext>(_ctx, getState());
  enterRule(_localctx, 20, TParser2::RuleFinally_clause);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(257);
    match(TParser2::FINALLY);
    setState(258);
    match(TParser2::COLON);
    setState(259);
    suite();
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- With_itemContext ------------------------------------------------------------------

TParser2::With_itemContext::With_itemContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::TestContext* TParser2::With_itemContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}

tree::TerminalNode* TParser2::With_itemContext::AS() {
  return getToken(TParser2::AS, 0);
}

TParser2::ExprContext* TParser2::With_itemContext::expr() {
  return getRuleContext<TParser2::ExprContext>(0);
}


size_t TParser2::With_itemContext::getRuleIndex() const {
  return TParser2::RuleWith_item;
}

void TParser2::With_itemContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterWith_item(this);
}

void TParser2::With_itemContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitWith_item(this);
}


antlrcpp::Any TParser2::With_itemContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitWith_item(this);
  else
    return visitor->visitChildren(this);
}

TParser2::With_itemContext* TParser2::with_item() {
  With_itemContext *_localctx = _tracker.createInstance<With_itemContext>(_ctx, getState());
  enterRule(_localctx, 22, TParser2::RuleWith_item);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(261);
    test();
    setState(264);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::AS) {
      setState(262);
      match(TParser2::AS);
      setState(263);
      expr(0);
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Except_clauseContext ------------------------------------------------------------------

TParser2::Except_clauseContext::Except_clauseContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::Except_clauseContext::EXCEPT() {
  return getToken(TParser2::EXCEPT, 0);
}

tree::TerminalNode* TParser2::Except_clauseContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::SuiteContext* TParser2::Except_clauseContext::suite() {
  return getRuleContext<TParser2::SuiteContext>(0);
}

TParser2::TestContext* TParser2::Except_clauseContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}

tree::TerminalNode* TParser2::Except_clauseContext::COMMA() {
  return getToken(TParser2::COMMA, 0);
}

TParser2::NameContext* TParser2::Except_clauseContext::name() {
  return getRuleContext<TParser2::NameContext>(0);
}

tree::TerminalNode* TParser2::Except_clauseContext::AS() {
  return getToken(TParser2::AS, 0);
}


size_t TParser2::Except_clauseContext::getRuleIndex() const {
  return TParser2::RuleExcept_clause;
}

void TParser2::Except_clauseContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterExcept_clause(this);
}

void TParser2::Except_clauseContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitExcept_clause(this);
}


antlrcpp::Any TParser2::Except_clauseContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitExcept_clause(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Except_clauseContext* TParser2::except_clause() {
  Except_clauseContext *_localctx = _tracker.createInstance<Except_clauseContext>(_ctx, getState());
  enterRule(_localctx, 24, TParser2::RuleExcept_clause);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(266);
    match(TParser2::EXCEPT);
    setState(280);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if ((((_la & ~ 0x3fULL) == 0) &&
      ((1ULL << _la) & ((1ULL << TParser2::NONE)
      | (1ULL << TParser2::LAMBDA)
      | (1ULL << TParser2::NOT)
      | (1ULL << TParser2::AWAIT)
      | (1ULL << TParser2::PRINT)
      | (1ULL << TParser2::EXEC)
      | (1ULL << TParser2::TRUE)
      | (1ULL << TParser2::FALSE)
      | (1ULL << TParser2::ELLIPSIS)
      | (1ULL << TParser2::REVERSE_QUOTE)
      | (1ULL << TParser2::ADD)
      | (1ULL << TParser2::MINUS)
      | (1ULL << TParser2::NOT_OP))) != 0) || ((((_la - 83) & ~ 0x3fULL) == 0) &&
      ((1ULL << (_la - 83)) & ((1ULL << (TParser2::STRING - 83))
      | (1ULL << (TParser2::DECIMAL_INTEGER - 83))
      | (1ULL << (TParser2::OCT_INTEGER - 83))
      | (1ULL << (TParser2::HEX_INTEGER - 83))
      | (1ULL << (TParser2::BIN_INTEGER - 83))
      | (1ULL << (TParser2::IMAG_NUMBER - 83))
      | (1ULL << (TParser2::FLOAT_NUMBER - 83))
      | (1ULL << (TParser2::OPEN_PAREN - 83))
      | (1ULL << (TParser2::OPEN_BRACE - 83))
      | (1ULL << (TParser2::OPEN_BRACKET - 83))
      | (1ULL << (TParser2::NAME - 83)))) != 0)) {
      setState(267);
      test();
      setState(278);
      _errHandler->sync(this);

      switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 25, _ctx)) {
      case 1: {
        setState(268);

        if (!(this->CheckVersion(2))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "except_clause", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "this->CheckVersion(2)").what()).c_str(); }); return nullptr; }
        setState(269);
        match(TParser2::COMMA);
        setState(270);
        name();
        this->SetVersion(2);
        break;
      }

      case 2: {
        setState(273);

        if (!(this->CheckVersion(3))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "except_clause", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "this->CheckVersion(3)").what()).c_str(); }); return nullptr; }
        setState(274);
        match(TParser2::AS);
        setState(275);
        name();
        this->SetVersion(3);
        break;
      }

      }
    }
    setState(282);
    match(TParser2::COLON);
    setState(283);
    suite();
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- ClassdefContext ------------------------------------------------------------------

TParser2::ClassdefContext::ClassdefContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::ClassdefContext::CLASS() {
  return getToken(TParser2::CLASS, 0);
}

TParser2::NameContext* TParser2::ClassdefContext::name() {
  return getRuleContext<TParser2::NameContext>(0);
}

tree::TerminalNode* TParser2::ClassdefContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::SuiteContext* TParser2::ClassdefContext::suite() {
  return getRuleContext<TParser2::SuiteContext>(0);
}

tree::TerminalNode* TParser2::ClassdefContext::OPEN_PAREN() {
  return getToken(TParser2::OPEN_PAREN, 0);
}

tree::TerminalNode* TParser2::ClassdefContext::CLOSE_PAREN() {
  return getToken(TParser2::CLOSE_PAREN, 0);
}

TParser2::ArglistContext* TParser2::ClassdefContext::arglist() {
  return getRuleContext<TParser2::ArglistContext>(0);
}


size_t TParser2::ClassdefContext::getRuleIndex() const {
  return TParser2::RuleClassdef;
}

void TParser2::ClassdefContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterClassdef(this);
}

void TParser2::ClassdefContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitClassdef(this);
}


antlrcpp::Any TParser2::ClassdefContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitClassdef(this);
  else
    return visitor->visitChildren(this);
}

TParser2::ClassdefContext* TParser2::classdef() {
  ClassdefContext *_localctx = _tracker.createInstance<ClassdefContext>(_ctx, getState());
  enterRule(_localctx, 26, TParser2::RuleClassdef);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(285);
    match(TParser2::CLASS);
    setState(286);
    name();
    setState(292);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::OPEN_PAREN) {
      setState(287);
      match(TParser2::OPEN_PAREN);
      setState(289);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if ((((_la & ~ 0x3fULL) == 0) &&
        ((1ULL << _la) & ((1ULL << TParser2::NONE)
        | (1ULL << TParser2::LAMBDA)
        | (1ULL << TParser2::NOT)
        | (1ULL << TParser2::AWAIT)
        | (1ULL << TParser2::PRINT)
        | (1ULL << TParser2::EXEC)
        | (1ULL << TParser2::TRUE)
        | (1ULL << TParser2::FALSE)
        | (1ULL << TParser2::ELLIPSIS)
        | (1ULL << TParser2::REVERSE_QUOTE)
        | (1ULL << TParser2::STAR)
        | (1ULL << TParser2::POWER)
        | (1ULL << TParser2::ADD)
        | (1ULL << TParser2::MINUS)
        | (1ULL << TParser2::NOT_OP))) != 0) || ((((_la - 83) & ~ 0x3fULL) == 0) &&
        ((1ULL << (_la - 83)) & ((1ULL << (TParser2::STRING - 83))
        | (1ULL << (TParser2::DECIMAL_INTEGER - 83))
        | (1ULL << (TParser2::OCT_INTEGER - 83))
        | (1ULL << (TParser2::HEX_INTEGER - 83))
        | (1ULL << (TParser2::BIN_INTEGER - 83))
        | (1ULL << (TParser2::IMAG_NUMBER - 83))
        | (1ULL << (TParser2::FLOAT_NUMBER - 83))
        | (1ULL << (TParser2::OPEN_PAREN - 83))
        | (1ULL << (TParser2::OPEN_BRACE - 83))
        | (1ULL << (TParser2::OPEN_BRACKET - 83))
        | (1ULL << (TParser2::NAME - 83)))) != 0)) {
        setState(288);
        arglist();
      }
      setState(291);
      match(TParser2::CLOSE_PAREN);
    }
    setState(294);
    match(TParser2::COLON);
    setState(295);
    suite();
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- FuncdefContext ------------------------------------------------------------------

TParser2::FuncdefContext::FuncdefContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::FuncdefContext::DEF() {
  return getToken(TParser2::DEF, 0);
}

TParser2::NameContext* TParser2::FuncdefContext::name() {
  return getRuleContext<TParser2::NameContext>(0);
}

tree::TerminalNode* TParser2::FuncdefContext::OPEN_PAREN() {
  return getToken(TParser2::OPEN_PAREN, 0);
}

tree::TerminalNode* TParser2::FuncdefContext::CLOSE_PAREN() {
  return getToken(TParser2::CLOSE_PAREN, 0);
}

tree::TerminalNode* TParser2::FuncdefContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::SuiteContext* TParser2::FuncdefContext::suite() {
  return getRuleContext<TParser2::SuiteContext>(0);
}

tree::TerminalNode* TParser2::FuncdefContext::ASYNC() {
  return getToken(TParser2::ASYNC, 0);
}

TParser2::TypedargslistContext* TParser2::FuncdefContext::typedargslist() {
  return getRuleContext<TParser2::TypedargslistContext>(0);
}

tree::TerminalNode* TParser2::FuncdefContext::ARROW() {
  return getToken(TParser2::ARROW, 0);
}

TParser2::TestContext* TParser2::FuncdefContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}


size_t TParser2::FuncdefContext::getRuleIndex() const {
  return TParser2::RuleFuncdef;
}

void TParser2::FuncdefContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterFuncdef(this);
}

void TParser2::FuncdefContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitFuncdef(this);
}


antlrcpp::Any TParser2::FuncdefContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitFuncdef(this);
  else
    return visitor->visitChildren(this);
}

TParser2::FuncdefContext* TParser2::funcdef() {
  FuncdefContext *_localctx = _tracker.createInstance<FuncdefContext>(_ctx, getState());
  enterRule(_localctx, 28, TParser2::RuleFuncdef);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(298);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::ASYNC) {
      setState(297);
      match(TParser2::ASYNC);
    }
    setState(300);
    match(TParser2::DEF);
    setState(301);
    name();
    setState(302);
    match(TParser2::OPEN_PAREN);
    setState(304);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (((((_la - 39) & ~ 0x3fULL) == 0) &&
      ((1ULL << (_la - 39)) & ((1ULL << (TParser2::TRUE - 39))
      | (1ULL << (TParser2::FALSE - 39))
      | (1ULL << (TParser2::STAR - 39))
      | (1ULL << (TParser2::POWER - 39))
      | (1ULL << (TParser2::NAME - 39)))) != 0)) {
      setState(303);
      typedargslist();
    }
    setState(306);
    match(TParser2::CLOSE_PAREN);
    setState(309);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::ARROW) {
      setState(307);
      match(TParser2::ARROW);
      setState(308);
      test();
    }
    setState(311);
    match(TParser2::COLON);
    setState(312);
    suite();
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- TypedargslistContext ------------------------------------------------------------------

TParser2::TypedargslistContext::TypedargslistContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::ArgsContext* TParser2::TypedargslistContext::args() {
  return getRuleContext<TParser2::ArgsContext>(0);
}

TParser2::KwargsContext* TParser2::TypedargslistContext::kwargs() {
  return getRuleContext<TParser2::KwargsContext>(0);
}

std::vector<TParser2::Def_parametersContext *> TParser2::TypedargslistContext::def_parameters() {
  return getRuleContexts<TParser2::Def_parametersContext>();
}

TParser2::Def_parametersContext* TParser2::TypedargslistContext::def_parameters(size_t i) {
  return getRuleContext<TParser2::Def_parametersContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::TypedargslistContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::TypedargslistContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}


size_t TParser2::TypedargslistContext::getRuleIndex() const {
  return TParser2::RuleTypedargslist;
}

void TParser2::TypedargslistContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterTypedargslist(this);
}

void TParser2::TypedargslistContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitTypedargslist(this);
}


antlrcpp::Any TParser2::TypedargslistContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitTypedargslist(this);
  else
    return visitor->visitChildren(this);
}

TParser2::TypedargslistContext* TParser2::typedargslist() {
  TypedargslistContext *_localctx = _tracker.createInstance<TypedargslistContext>(_ctx, getState());
  enterRule(_localctx, 30, TParser2::RuleTypedargslist);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(338);
    _errHandler->sync(this);
    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 38, _ctx)) {
    case 1: {
      enterOuterAlt(_localctx, 1);
      setState(317);
      _errHandler->sync(this);

      switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 32, _ctx)) {
      case 1: {
        setState(314);
        def_parameters();
        setState(315);
        match(TParser2::COMMA);
        break;
      }

      }
      setState(329);
      _errHandler->sync(this);
      switch (_input->LA(1)) {
        case TParser2::STAR: {
          setState(319);
          args();
          setState(322);
          _errHandler->sync(this);

          switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 33, _ctx)) {
          case 1: {
            setState(320);
            match(TParser2::COMMA);
            setState(321);
            def_parameters();
            break;
          }

          }
          setState(326);
          _errHandler->sync(this);

          switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 34, _ctx)) {
          case 1: {
            setState(324);
            match(TParser2::COMMA);
            setState(325);
            kwargs();
            break;
          }

          }
          break;
        }

        case TParser2::POWER: {
          setState(328);
          kwargs();
          break;
        }

      default:
        { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "typedargslist", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
      }
      setState(332);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::COMMA) {
        setState(331);
        match(TParser2::COMMA);
      }
      break;
    }

    case 2: {
      enterOuterAlt(_localctx, 2);
      setState(334);
      def_parameters();
      setState(336);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::COMMA) {
        setState(335);
        match(TParser2::COMMA);
      }
      break;
    }

    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- ArgsContext ------------------------------------------------------------------

TParser2::ArgsContext::ArgsContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::ArgsContext::STAR() {
  return getToken(TParser2::STAR, 0);
}

TParser2::Named_parameterContext* TParser2::ArgsContext::named_parameter() {
  return getRuleContext<TParser2::Named_parameterContext>(0);
}


size_t TParser2::ArgsContext::getRuleIndex() const {
  return TParser2::RuleArgs;
}

void TParser2::ArgsContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterArgs(this);
}

void TParser2::ArgsContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitArgs(this);
}


antlrcpp::Any TParser2::ArgsContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitArgs(this);
  else
    return visitor->visitChildren(this);
}

TParser2::ArgsContext* TParser2::args() {
  ArgsContext *_localctx = _tracker.createInstance<ArgsContext>(_ctx, getState());
  enterRule(_localctx, 32, TParser2::RuleArgs);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(340);
    match(TParser2::STAR);
    setState(341);
    named_parameter();
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- KwargsContext ------------------------------------------------------------------

TParser2::KwargsContext::KwargsContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::KwargsContext::POWER() {
  return getToken(TParser2::POWER, 0);
}

TParser2::Named_parameterContext* TParser2::KwargsContext::named_parameter() {
  return getRuleContext<TParser2::Named_parameterContext>(0);
}


size_t TParser2::KwargsContext::getRuleIndex() const {
  return TParser2::RuleKwargs;
}

void TParser2::KwargsContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterKwargs(this);
}

void TParser2::KwargsContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitKwargs(this);
}


antlrcpp::Any TParser2::KwargsContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitKwargs(this);
  else
    return visitor->visitChildren(this);
}

TParser2::KwargsContext* TParser2::kwargs() {
  KwargsContext *_localctx = _tracker.createInstance<KwargsContext>(_ctx, getState());
  enterRule(_localctx, 34, TParser2::RuleKwargs);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(343);
    match(TParser2::POWER);
    setState(344);
    named_parameter();
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Def_parametersContext ------------------------------------------------------------------

TParser2::Def_parametersContext::Def_parametersContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::Def_parameterContext *> TParser2::Def_parametersContext::def_parameter() {
  return getRuleContexts<TParser2::Def_parameterContext>();
}

TParser2::Def_parameterContext* TParser2::Def_parametersContext::def_parameter(size_t i) {
  return getRuleContext<TParser2::Def_parameterContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::Def_parametersContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::Def_parametersContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}


size_t TParser2::Def_parametersContext::getRuleIndex() const {
  return TParser2::RuleDef_parameters;
}

void TParser2::Def_parametersContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterDef_parameters(this);
}

void TParser2::Def_parametersContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitDef_parameters(this);
}


antlrcpp::Any TParser2::Def_parametersContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitDef_parameters(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Def_parametersContext* TParser2::def_parameters() {
  Def_parametersContext *_localctx = _tracker.createInstance<Def_parametersContext>(_ctx, getState());
  enterRule(_localctx, 36, TParser2::RuleDef_parameters);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(346);
    def_parameter();
    setState(351);
    _errHandler->sync(this);
    alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 39, _ctx);
    while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
      if (alt == 1) {
        setState(347);
        match(TParser2::COMMA);
        setState(348);
        def_parameter(); 
      }
      setState(353);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 39, _ctx);
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Def_parameterContext ------------------------------------------------------------------

TParser2::Def_parameterContext::Def_parameterContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::Named_parameterContext* TParser2::Def_parameterContext::named_parameter() {
  return getRuleContext<TParser2::Named_parameterContext>(0);
}

tree::TerminalNode* TParser2::Def_parameterContext::ASSIGN() {
  return getToken(TParser2::ASSIGN, 0);
}

TParser2::TestContext* TParser2::Def_parameterContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}

tree::TerminalNode* TParser2::Def_parameterContext::STAR() {
  return getToken(TParser2::STAR, 0);
}


size_t TParser2::Def_parameterContext::getRuleIndex() const {
  return TParser2::RuleDef_parameter;
}

void TParser2::Def_parameterContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterDef_parameter(this);
}

void TParser2::Def_parameterContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitDef_parameter(this);
}


antlrcpp::Any TParser2::Def_parameterContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitDef_parameter(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Def_parameterContext* TParser2::def_parameter() {
  Def_parameterContext *_localctx = _tracker.createInstance<Def_parameterContext>(_ctx, getState());
  enterRule(_localctx, 38, TParser2::RuleDef_parameter);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(360);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::TRUE:
      case TParser2::FALSE:
      case TParser2::NAME: {
        enterOuterAlt(_localctx, 1);
        setState(354);
        named_parameter();
        setState(357);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if (_la == TParser2::ASSIGN) {
          setState(355);
          match(TParser2::ASSIGN);
          setState(356);
          test();
        }
        break;
      }

      case TParser2::STAR: {
        enterOuterAlt(_localctx, 2);
        setState(359);
        match(TParser2::STAR);
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "def_parameter", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Named_parameterContext ------------------------------------------------------------------

TParser2::Named_parameterContext::Named_parameterContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::NameContext* TParser2::Named_parameterContext::name() {
  return getRuleContext<TParser2::NameContext>(0);
}

tree::TerminalNode* TParser2::Named_parameterContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::TestContext* TParser2::Named_parameterContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}


size_t TParser2::Named_parameterContext::getRuleIndex() const {
  return TParser2::RuleNamed_parameter;
}

void TParser2::Named_parameterContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterNamed_parameter(this);
}

void TParser2::Named_parameterContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitNamed_parameter(this);
}


antlrcpp::Any TParser2::Named_parameterContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitNamed_parameter(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Named_parameterContext* TParser2::named_parameter() {
  Named_parameterContext *_localctx = _tracker.createInstance<Named_parameterContext>(_ctx, getState());
  enterRule(_localctx, 40, TParser2::RuleNamed_parameter);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(362);
    name();
    setState(365);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::COLON) {
      setState(363);
      match(TParser2::COLON);
      setState(364);
      test();
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Simple_stmtContext ------------------------------------------------------------------

TParser2::Simple_stmtContext::Simple_stmtContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::Small_stmtContext *> TParser2::Simple_stmtContext::small_stmt() {
  return getRuleContexts<TParser2::Small_stmtContext>();
}

TParser2::Small_stmtContext* TParser2::Simple_stmtContext::small_stmt(size_t i) {
  return getRuleContext<TParser2::Small_stmtContext>(i);
}

tree::TerminalNode* TParser2::Simple_stmtContext::EOF() {
  return getToken(TParser2::EOF, 0);
}

tree::TerminalNode* TParser2::Simple_stmtContext::LINE_BREAK() {
  return getToken(TParser2::LINE_BREAK, 0);
}

std::vector<tree::TerminalNode *> TParser2::Simple_stmtContext::SEMI_COLON() {
  return getTokens(TParser2::SEMI_COLON);
}

tree::TerminalNode* TParser2::Simple_stmtContext::SEMI_COLON(size_t i) {
  return getToken(TParser2::SEMI_COLON, i);
}


size_t TParser2::Simple_stmtContext::getRuleIndex() const {
  return TParser2::RuleSimple_stmt;
}

void TParser2::Simple_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterSimple_stmt(this);
}

void TParser2::Simple_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitSimple_stmt(this);
}


antlrcpp::Any TParser2::Simple_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitSimple_stmt(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Simple_stmtContext* TParser2::simple_stmt() {
  Simple_stmtContext *_localctx = _tracker.createInstance<Simple_stmtContext>(_ctx, getState());
  enterRule(_localctx, 42, TParser2::RuleSimple_stmt);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(367);
    small_stmt();
    setState(372);
    _errHandler->sync(this);
    alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 43, _ctx);
    while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
      if (alt == 1) {
        setState(368);
        match(TParser2::SEMI_COLON);
        setState(369);
        small_stmt(); 
      }
      setState(374);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 43, _ctx);
    }
    setState(376);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::SEMI_COLON) {
      setState(375);
      match(TParser2::SEMI_COLON);
    }
    setState(378);
    _la = _input->LA(1);
    if (!(_la == TParser2::EOF

    || _la == TParser2::LINE_BREAK)) {
    _errHandler->recoverInline(this);
    }
    else {
      _errHandler->reportMatch(this);
      consume();
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Small_stmtContext ------------------------------------------------------------------

TParser2::Small_stmtContext::Small_stmtContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}


size_t TParser2::Small_stmtContext::getRuleIndex() const {
  return TParser2::RuleSmall_stmt;
}

void TParser2::Small_stmtContext::copyFrom(Small_stmtContext *ctx) {
  ParserRuleContext::copyFrom(ctx);
}

//----------------- Assert_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Assert_stmtContext::ASSERT() {
  return getToken(TParser2::ASSERT, 0);
}

std::vector<TParser2::TestContext *> TParser2::Assert_stmtContext::test() {
  return getRuleContexts<TParser2::TestContext>();
}

TParser2::TestContext* TParser2::Assert_stmtContext::test(size_t i) {
  return getRuleContext<TParser2::TestContext>(i);
}

tree::TerminalNode* TParser2::Assert_stmtContext::COMMA() {
  return getToken(TParser2::COMMA, 0);
}

TParser2::Assert_stmtContext::Assert_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Assert_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterAssert_stmt(this);
}
void TParser2::Assert_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitAssert_stmt(this);
}

antlrcpp::Any TParser2::Assert_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitAssert_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Nonlocal_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Nonlocal_stmtContext::NONLOCAL() {
  return getToken(TParser2::NONLOCAL, 0);
}

std::vector<TParser2::NameContext *> TParser2::Nonlocal_stmtContext::name() {
  return getRuleContexts<TParser2::NameContext>();
}

TParser2::NameContext* TParser2::Nonlocal_stmtContext::name(size_t i) {
  return getRuleContext<TParser2::NameContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::Nonlocal_stmtContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::Nonlocal_stmtContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}

TParser2::Nonlocal_stmtContext::Nonlocal_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Nonlocal_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterNonlocal_stmt(this);
}
void TParser2::Nonlocal_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitNonlocal_stmt(this);
}

antlrcpp::Any TParser2::Nonlocal_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitNonlocal_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Pass_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Pass_stmtContext::PASS() {
  return getToken(TParser2::PASS, 0);
}

TParser2::Pass_stmtContext::Pass_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Pass_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterPass_stmt(this);
}
void TParser2::Pass_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitPass_stmt(this);
}

antlrcpp::Any TParser2::Pass_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitPass_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Import_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Import_stmtContext::IMPORT() {
  return getToken(TParser2::IMPORT, 0);
}

TParser2::Dotted_as_namesContext* TParser2::Import_stmtContext::dotted_as_names() {
  return getRuleContext<TParser2::Dotted_as_namesContext>(0);
}

TParser2::Import_stmtContext::Import_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Import_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterImport_stmt(this);
}
void TParser2::Import_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitImport_stmt(this);
}

antlrcpp::Any TParser2::Import_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitImport_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Expr_stmtContext ------------------------------------------------------------------

TParser2::Testlist_star_exprContext* TParser2::Expr_stmtContext::testlist_star_expr() {
  return getRuleContext<TParser2::Testlist_star_exprContext>(0);
}

TParser2::Assign_partContext* TParser2::Expr_stmtContext::assign_part() {
  return getRuleContext<TParser2::Assign_partContext>(0);
}

TParser2::Expr_stmtContext::Expr_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Expr_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterExpr_stmt(this);
}
void TParser2::Expr_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitExpr_stmt(this);
}

antlrcpp::Any TParser2::Expr_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitExpr_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Raise_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Raise_stmtContext::RAISE() {
  return getToken(TParser2::RAISE, 0);
}

std::vector<TParser2::TestContext *> TParser2::Raise_stmtContext::test() {
  return getRuleContexts<TParser2::TestContext>();
}

TParser2::TestContext* TParser2::Raise_stmtContext::test(size_t i) {
  return getRuleContext<TParser2::TestContext>(i);
}

tree::TerminalNode* TParser2::Raise_stmtContext::FROM() {
  return getToken(TParser2::FROM, 0);
}

std::vector<tree::TerminalNode *> TParser2::Raise_stmtContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::Raise_stmtContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}

TParser2::Raise_stmtContext::Raise_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Raise_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterRaise_stmt(this);
}
void TParser2::Raise_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitRaise_stmt(this);
}

antlrcpp::Any TParser2::Raise_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitRaise_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Yield_stmtContext ------------------------------------------------------------------

TParser2::Yield_exprContext* TParser2::Yield_stmtContext::yield_expr() {
  return getRuleContext<TParser2::Yield_exprContext>(0);
}

TParser2::Yield_stmtContext::Yield_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Yield_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterYield_stmt(this);
}
void TParser2::Yield_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitYield_stmt(this);
}

antlrcpp::Any TParser2::Yield_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitYield_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- From_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::From_stmtContext::FROM() {
  return getToken(TParser2::FROM, 0);
}

tree::TerminalNode* TParser2::From_stmtContext::IMPORT() {
  return getToken(TParser2::IMPORT, 0);
}

TParser2::Dotted_nameContext* TParser2::From_stmtContext::dotted_name() {
  return getRuleContext<TParser2::Dotted_nameContext>(0);
}

tree::TerminalNode* TParser2::From_stmtContext::STAR() {
  return getToken(TParser2::STAR, 0);
}

tree::TerminalNode* TParser2::From_stmtContext::OPEN_PAREN() {
  return getToken(TParser2::OPEN_PAREN, 0);
}

TParser2::Import_as_namesContext* TParser2::From_stmtContext::import_as_names() {
  return getRuleContext<TParser2::Import_as_namesContext>(0);
}

tree::TerminalNode* TParser2::From_stmtContext::CLOSE_PAREN() {
  return getToken(TParser2::CLOSE_PAREN, 0);
}

std::vector<tree::TerminalNode *> TParser2::From_stmtContext::DOT() {
  return getTokens(TParser2::DOT);
}

tree::TerminalNode* TParser2::From_stmtContext::DOT(size_t i) {
  return getToken(TParser2::DOT, i);
}

std::vector<tree::TerminalNode *> TParser2::From_stmtContext::ELLIPSIS() {
  return getTokens(TParser2::ELLIPSIS);
}

tree::TerminalNode* TParser2::From_stmtContext::ELLIPSIS(size_t i) {
  return getToken(TParser2::ELLIPSIS, i);
}

TParser2::From_stmtContext::From_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::From_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterFrom_stmt(this);
}
void TParser2::From_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitFrom_stmt(this);
}

antlrcpp::Any TParser2::From_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitFrom_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Global_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Global_stmtContext::GLOBAL() {
  return getToken(TParser2::GLOBAL, 0);
}

std::vector<TParser2::NameContext *> TParser2::Global_stmtContext::name() {
  return getRuleContexts<TParser2::NameContext>();
}

TParser2::NameContext* TParser2::Global_stmtContext::name(size_t i) {
  return getRuleContext<TParser2::NameContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::Global_stmtContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::Global_stmtContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}

TParser2::Global_stmtContext::Global_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Global_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterGlobal_stmt(this);
}
void TParser2::Global_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitGlobal_stmt(this);
}

antlrcpp::Any TParser2::Global_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitGlobal_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Continue_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Continue_stmtContext::CONTINUE() {
  return getToken(TParser2::CONTINUE, 0);
}

TParser2::Continue_stmtContext::Continue_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Continue_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterContinue_stmt(this);
}
void TParser2::Continue_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitContinue_stmt(this);
}

antlrcpp::Any TParser2::Continue_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitContinue_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Exec_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Exec_stmtContext::EXEC() {
  return getToken(TParser2::EXEC, 0);
}

TParser2::ExprContext* TParser2::Exec_stmtContext::expr() {
  return getRuleContext<TParser2::ExprContext>(0);
}

tree::TerminalNode* TParser2::Exec_stmtContext::IN() {
  return getToken(TParser2::IN, 0);
}

std::vector<TParser2::TestContext *> TParser2::Exec_stmtContext::test() {
  return getRuleContexts<TParser2::TestContext>();
}

TParser2::TestContext* TParser2::Exec_stmtContext::test(size_t i) {
  return getRuleContext<TParser2::TestContext>(i);
}

tree::TerminalNode* TParser2::Exec_stmtContext::COMMA() {
  return getToken(TParser2::COMMA, 0);
}

TParser2::Exec_stmtContext::Exec_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Exec_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterExec_stmt(this);
}
void TParser2::Exec_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitExec_stmt(this);
}

antlrcpp::Any TParser2::Exec_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitExec_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Break_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Break_stmtContext::BREAK() {
  return getToken(TParser2::BREAK, 0);
}

TParser2::Break_stmtContext::Break_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Break_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterBreak_stmt(this);
}
void TParser2::Break_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitBreak_stmt(this);
}

antlrcpp::Any TParser2::Break_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitBreak_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Del_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Del_stmtContext::DEL() {
  return getToken(TParser2::DEL, 0);
}

TParser2::ExprlistContext* TParser2::Del_stmtContext::exprlist() {
  return getRuleContext<TParser2::ExprlistContext>(0);
}

TParser2::Del_stmtContext::Del_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Del_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterDel_stmt(this);
}
void TParser2::Del_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitDel_stmt(this);
}

antlrcpp::Any TParser2::Del_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitDel_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Print_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Print_stmtContext::PRINT() {
  return getToken(TParser2::PRINT, 0);
}

tree::TerminalNode* TParser2::Print_stmtContext::RIGHT_SHIFT() {
  return getToken(TParser2::RIGHT_SHIFT, 0);
}

std::vector<TParser2::TestContext *> TParser2::Print_stmtContext::test() {
  return getRuleContexts<TParser2::TestContext>();
}

TParser2::TestContext* TParser2::Print_stmtContext::test(size_t i) {
  return getRuleContext<TParser2::TestContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::Print_stmtContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::Print_stmtContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}

TParser2::Print_stmtContext::Print_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Print_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterPrint_stmt(this);
}
void TParser2::Print_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitPrint_stmt(this);
}

antlrcpp::Any TParser2::Print_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitPrint_stmt(this);
  else
    return visitor->visitChildren(this);
}
//----------------- Return_stmtContext ------------------------------------------------------------------

tree::TerminalNode* TParser2::Return_stmtContext::RETURN() {
  return getToken(TParser2::RETURN, 0);
}

TParser2::TestlistContext* TParser2::Return_stmtContext::testlist() {
  return getRuleContext<TParser2::TestlistContext>(0);
}

TParser2::Return_stmtContext::Return_stmtContext(Small_stmtContext *ctx) { copyFrom(ctx); }

void TParser2::Return_stmtContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterReturn_stmt(this);
}
void TParser2::Return_stmtContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitReturn_stmt(this);
}

antlrcpp::Any TParser2::Return_stmtContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitReturn_stmt(this);
  else
    return visitor->visitChildren(this);
}
TParser2::Small_stmtContext* TParser2::small_stmt() {
  Small_stmtContext *_localctx = _tracker.createInstance<Small_stmtContext>(_ctx, getState());
  enterRule(_localctx, 44, TParser2::RuleSmall_stmt);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    setState(504);
    _errHandler->sync(this);
    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 65, _ctx)) {
    case 1: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Expr_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 1);
      setState(380);
      testlist_star_expr();
      setState(382);
      _errHandler->sync(this);

      switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 45, _ctx)) {
      case 1: {
        setState(381);
        assign_part();
        break;
      }

      }
      break;
    }

    case 2: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Print_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 2);
      setState(384);

      if (!(this->CheckVersion(2))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "small_stmt", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "this->CheckVersion(2)").what()).c_str(); }); return nullptr; }
      setState(385);
      match(TParser2::PRINT);
      setState(408);
      _errHandler->sync(this);
      switch (_input->LA(1)) {
        case TParser2::NONE:
        case TParser2::LAMBDA:
        case TParser2::NOT:
        case TParser2::AWAIT:
        case TParser2::PRINT:
        case TParser2::EXEC:
        case TParser2::TRUE:
        case TParser2::FALSE:
        case TParser2::ELLIPSIS:
        case TParser2::REVERSE_QUOTE:
        case TParser2::ADD:
        case TParser2::MINUS:
        case TParser2::NOT_OP:
        case TParser2::STRING:
        case TParser2::DECIMAL_INTEGER:
        case TParser2::OCT_INTEGER:
        case TParser2::HEX_INTEGER:
        case TParser2::BIN_INTEGER:
        case TParser2::IMAG_NUMBER:
        case TParser2::FLOAT_NUMBER:
        case TParser2::OPEN_PAREN:
        case TParser2::OPEN_BRACE:
        case TParser2::OPEN_BRACKET:
        case TParser2::NAME: {
          setState(386);
          test();
          setState(391);
          _errHandler->sync(this);
          alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 46, _ctx);
          while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
            if (alt == 1) {
              setState(387);
              match(TParser2::COMMA);
              setState(388);
              test(); 
            }
            setState(393);
            _errHandler->sync(this);
            alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 46, _ctx);
          }
          setState(395);
          _errHandler->sync(this);

          _la = _input->LA(1);
          if (_la == TParser2::COMMA) {
            setState(394);
            match(TParser2::COMMA);
          }
          break;
        }

        case TParser2::RIGHT_SHIFT: {
          setState(397);
          match(TParser2::RIGHT_SHIFT);
          setState(398);
          test();

          setState(401); 
          _errHandler->sync(this);
          alt = 1;
          do {
            switch (alt) {
              case 1: {
                    setState(399);
                    match(TParser2::COMMA);
                    setState(400);
                    test();
                    break;
                  }

            default:
              { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "small_stmt", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
            }
            setState(403); 
            _errHandler->sync(this);
            alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 48, _ctx);
          } while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER);
          setState(406);
          _errHandler->sync(this);

          _la = _input->LA(1);
          if (_la == TParser2::COMMA) {
            setState(405);
            match(TParser2::COMMA);
          }
          break;
        }

      default:
        { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "small_stmt", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
      }
      this->SetVersion(2);
      break;
    }

    case 3: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Del_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 3);
      setState(412);
      match(TParser2::DEL);
      setState(413);
      exprlist();
      break;
    }

    case 4: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Pass_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 4);
      setState(414);
      match(TParser2::PASS);
      break;
    }

    case 5: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Break_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 5);
      setState(415);
      match(TParser2::BREAK);
      break;
    }

    case 6: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Continue_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 6);
      setState(416);
      match(TParser2::CONTINUE);
      break;
    }

    case 7: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Return_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 7);
      setState(417);
      match(TParser2::RETURN);
      setState(419);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if ((((_la & ~ 0x3fULL) == 0) &&
        ((1ULL << _la) & ((1ULL << TParser2::NONE)
        | (1ULL << TParser2::LAMBDA)
        | (1ULL << TParser2::NOT)
        | (1ULL << TParser2::AWAIT)
        | (1ULL << TParser2::PRINT)
        | (1ULL << TParser2::EXEC)
        | (1ULL << TParser2::TRUE)
        | (1ULL << TParser2::FALSE)
        | (1ULL << TParser2::ELLIPSIS)
        | (1ULL << TParser2::REVERSE_QUOTE)
        | (1ULL << TParser2::ADD)
        | (1ULL << TParser2::MINUS)
        | (1ULL << TParser2::NOT_OP))) != 0) || ((((_la - 83) & ~ 0x3fULL) == 0) &&
        ((1ULL << (_la - 83)) & ((1ULL << (TParser2::STRING - 83))
        | (1ULL << (TParser2::DECIMAL_INTEGER - 83))
        | (1ULL << (TParser2::OCT_INTEGER - 83))
        | (1ULL << (TParser2::HEX_INTEGER - 83))
        | (1ULL << (TParser2::BIN_INTEGER - 83))
        | (1ULL << (TParser2::IMAG_NUMBER - 83))
        | (1ULL << (TParser2::FLOAT_NUMBER - 83))
        | (1ULL << (TParser2::OPEN_PAREN - 83))
        | (1ULL << (TParser2::OPEN_BRACE - 83))
        | (1ULL << (TParser2::OPEN_BRACKET - 83))
        | (1ULL << (TParser2::NAME - 83)))) != 0)) {
        setState(418);
        testlist();
      }
      break;
    }

    case 8: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Raise_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 8);
      setState(421);
      match(TParser2::RAISE);
      setState(431);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if ((((_la & ~ 0x3fULL) == 0) &&
        ((1ULL << _la) & ((1ULL << TParser2::NONE)
        | (1ULL << TParser2::LAMBDA)
        | (1ULL << TParser2::NOT)
        | (1ULL << TParser2::AWAIT)
        | (1ULL << TParser2::PRINT)
        | (1ULL << TParser2::EXEC)
        | (1ULL << TParser2::TRUE)
        | (1ULL << TParser2::FALSE)
        | (1ULL << TParser2::ELLIPSIS)
        | (1ULL << TParser2::REVERSE_QUOTE)
        | (1ULL << TParser2::ADD)
        | (1ULL << TParser2::MINUS)
        | (1ULL << TParser2::NOT_OP))) != 0) || ((((_la - 83) & ~ 0x3fULL) == 0) &&
        ((1ULL << (_la - 83)) & ((1ULL << (TParser2::STRING - 83))
        | (1ULL << (TParser2::DECIMAL_INTEGER - 83))
        | (1ULL << (TParser2::OCT_INTEGER - 83))
        | (1ULL << (TParser2::HEX_INTEGER - 83))
        | (1ULL << (TParser2::BIN_INTEGER - 83))
        | (1ULL << (TParser2::IMAG_NUMBER - 83))
        | (1ULL << (TParser2::FLOAT_NUMBER - 83))
        | (1ULL << (TParser2::OPEN_PAREN - 83))
        | (1ULL << (TParser2::OPEN_BRACE - 83))
        | (1ULL << (TParser2::OPEN_BRACKET - 83))
        | (1ULL << (TParser2::NAME - 83)))) != 0)) {
        setState(422);
        test();
        setState(429);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if (_la == TParser2::COMMA) {
          setState(423);
          match(TParser2::COMMA);
          setState(424);
          test();
          setState(427);
          _errHandler->sync(this);

          _la = _input->LA(1);
          if (_la == TParser2::COMMA) {
            setState(425);
            match(TParser2::COMMA);
            setState(426);
            test();
          }
        }
      }
      setState(435);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::FROM) {
        setState(433);
        match(TParser2::FROM);
        setState(434);
        test();
      }
      break;
    }

    case 9: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Yield_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 9);
      setState(437);
      yield_expr();
      break;
    }

    case 10: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Import_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 10);
      setState(438);
      match(TParser2::IMPORT);
      setState(439);
      dotted_as_names();
      break;
    }

    case 11: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::From_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 11);
      setState(440);
      match(TParser2::FROM);
      setState(453);
      _errHandler->sync(this);
      switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 58, _ctx)) {
      case 1: {
        setState(444);
        _errHandler->sync(this);
        _la = _input->LA(1);
        while (_la == TParser2::DOT

        || _la == TParser2::ELLIPSIS) {
          setState(441);
          _la = _input->LA(1);
          if (!(_la == TParser2::DOT

          || _la == TParser2::ELLIPSIS)) {
          _errHandler->recoverInline(this);
          }
          else {
            _errHandler->reportMatch(this);
            consume();
          }
          setState(446);
          _errHandler->sync(this);
          _la = _input->LA(1);
        }
        setState(447);
        dotted_name(0);
        break;
      }

      case 2: {
        setState(449); 
        _errHandler->sync(this);
        _la = _input->LA(1);
        do {
          setState(448);
          _la = _input->LA(1);
          if (!(_la == TParser2::DOT

          || _la == TParser2::ELLIPSIS)) {
          _errHandler->recoverInline(this);
          }
          else {
            _errHandler->reportMatch(this);
            consume();
          }
          setState(451); 
          _errHandler->sync(this);
          _la = _input->LA(1);
        } while (_la == TParser2::DOT

        || _la == TParser2::ELLIPSIS);
        break;
      }

      }
      setState(455);
      match(TParser2::IMPORT);
      setState(462);
      _errHandler->sync(this);
      switch (_input->LA(1)) {
        case TParser2::STAR: {
          setState(456);
          match(TParser2::STAR);
          break;
        }

        case TParser2::OPEN_PAREN: {
          setState(457);
          match(TParser2::OPEN_PAREN);
          setState(458);
          import_as_names();
          setState(459);
          match(TParser2::CLOSE_PAREN);
          break;
        }

        case TParser2::TRUE:
        case TParser2::FALSE:
        case TParser2::NAME: {
          setState(461);
          import_as_names();
          break;
        }

      default:
        { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "small_stmt", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
      }
      break;
    }

    case 12: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Global_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 12);
      setState(464);
      match(TParser2::GLOBAL);
      setState(465);
      name();
      setState(470);
      _errHandler->sync(this);
      _la = _input->LA(1);
      while (_la == TParser2::COMMA) {
        setState(466);
        match(TParser2::COMMA);
        setState(467);
        name();
        setState(472);
        _errHandler->sync(this);
        _la = _input->LA(1);
      }
      break;
    }

    case 13: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Exec_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 13);
      setState(473);

      if (!(this->CheckVersion(2))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "small_stmt", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "this->CheckVersion(2)").what()).c_str(); }); return nullptr; }
      setState(474);
      match(TParser2::EXEC);
      setState(475);
      expr(0);
      setState(482);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::IN) {
        setState(476);
        match(TParser2::IN);
        setState(477);
        test();
        setState(480);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if (_la == TParser2::COMMA) {
          setState(478);
          match(TParser2::COMMA);
          setState(479);
          test();
        }
      }
      this->SetVersion(2);
      break;
    }

    case 14: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Assert_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 14);
      setState(486);
      match(TParser2::ASSERT);
      setState(487);
      test();
      setState(490);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::COMMA) {
        setState(488);
        match(TParser2::COMMA);
        setState(489);
        test();
      }
      break;
    }

    case 15: {
      _localctx = dynamic_cast<Small_stmtContext *>(_tracker.createInstance<TParser2::Nonlocal_stmtContext>(_localctx));
      enterOuterAlt(_localctx, 15);
      setState(492);

      if (!(this->CheckVersion(3))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "small_stmt", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "this->CheckVersion(3)").what()).c_str(); }); return nullptr; }
      setState(493);
      match(TParser2::NONLOCAL);
      setState(494);
      name();
      setState(499);
      _errHandler->sync(this);
      _la = _input->LA(1);
      while (_la == TParser2::COMMA) {
        setState(495);
        match(TParser2::COMMA);
        setState(496);
        name();
        setState(501);
        _errHandler->sync(this);
        _la = _input->LA(1);
      }
      this->SetVersion(3);
      break;
    }

    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Testlist_star_exprContext ------------------------------------------------------------------

TParser2::Testlist_star_exprContext::Testlist_star_exprContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<tree::TerminalNode *> TParser2::Testlist_star_exprContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::Testlist_star_exprContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}

std::vector<TParser2::TestContext *> TParser2::Testlist_star_exprContext::test() {
  return getRuleContexts<TParser2::TestContext>();
}

TParser2::TestContext* TParser2::Testlist_star_exprContext::test(size_t i) {
  return getRuleContext<TParser2::TestContext>(i);
}

std::vector<TParser2::Star_exprContext *> TParser2::Testlist_star_exprContext::star_expr() {
  return getRuleContexts<TParser2::Star_exprContext>();
}

TParser2::Star_exprContext* TParser2::Testlist_star_exprContext::star_expr(size_t i) {
  return getRuleContext<TParser2::Star_exprContext>(i);
}

TParser2::TestlistContext* TParser2::Testlist_star_exprContext::testlist() {
  return getRuleContext<TParser2::TestlistContext>(0);
}


size_t TParser2::Testlist_star_exprContext::getRuleIndex() const {
  return TParser2::RuleTestlist_star_expr;
}

void TParser2::Testlist_star_exprContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterTestlist_star_expr(this);
}

void TParser2::Testlist_star_exprContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitTestlist_star_expr(this);
}


antlrcpp::Any TParser2::Testlist_star_exprContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitTestlist_star_expr(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Testlist_star_exprContext* TParser2::testlist_star_expr() {
  Testlist_star_exprContext *_localctx = _tracker.createInstance<Testlist_star_exprContext>(_ctx, getState());
  enterRule(_localctx, 46, TParser2::RuleTestlist_star_expr);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    setState(521);
    _errHandler->sync(this);
    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 69, _ctx)) {
    case 1: {
      enterOuterAlt(_localctx, 1);
      setState(512); 
      _errHandler->sync(this);
      alt = 1;
      do {
        switch (alt) {
          case 1: {
                setState(508);
                _errHandler->sync(this);
                switch (_input->LA(1)) {
                  case TParser2::NONE:
                  case TParser2::LAMBDA:
                  case TParser2::NOT:
                  case TParser2::AWAIT:
                  case TParser2::PRINT:
                  case TParser2::EXEC:
                  case TParser2::TRUE:
                  case TParser2::FALSE:
                  case TParser2::ELLIPSIS:
                  case TParser2::REVERSE_QUOTE:
                  case TParser2::ADD:
                  case TParser2::MINUS:
                  case TParser2::NOT_OP:
                  case TParser2::STRING:
                  case TParser2::DECIMAL_INTEGER:
                  case TParser2::OCT_INTEGER:
                  case TParser2::HEX_INTEGER:
                  case TParser2::BIN_INTEGER:
                  case TParser2::IMAG_NUMBER:
                  case TParser2::FLOAT_NUMBER:
                  case TParser2::OPEN_PAREN:
                  case TParser2::OPEN_BRACE:
                  case TParser2::OPEN_BRACKET:
                  case TParser2::NAME: {
                    setState(506);
                    test();
                    break;
                  }

                  case TParser2::STAR: {
                    setState(507);
                    star_expr();
                    break;
                  }

                default:
                  { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "testlist_star_expr", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
                }
                setState(510);
                match(TParser2::COMMA);
                break;
              }

        default:
          { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "testlist_star_expr", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
        }
        setState(514); 
        _errHandler->sync(this);
        alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 67, _ctx);
      } while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER);
      setState(518);
      _errHandler->sync(this);

      switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 68, _ctx)) {
      case 1: {
        setState(516);
        test();
        break;
      }

      case 2: {
        setState(517);
        star_expr();
        break;
      }

      }
      break;
    }

    case 2: {
      enterOuterAlt(_localctx, 2);
      setState(520);
      testlist();
      break;
    }

    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Star_exprContext ------------------------------------------------------------------

TParser2::Star_exprContext::Star_exprContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::Star_exprContext::STAR() {
  return getToken(TParser2::STAR, 0);
}

TParser2::ExprContext* TParser2::Star_exprContext::expr() {
  return getRuleContext<TParser2::ExprContext>(0);
}


size_t TParser2::Star_exprContext::getRuleIndex() const {
  return TParser2::RuleStar_expr;
}

void TParser2::Star_exprContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterStar_expr(this);
}

void TParser2::Star_exprContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitStar_expr(this);
}


antlrcpp::Any TParser2::Star_exprContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitStar_expr(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Star_exprContext* TParser2::star_expr() {
  Star_exprContext *_localctx = _tracker.createInstance<Star_exprContext>(_ctx, getState());
  enterRule(_localctx, 48, TParser2::RuleStar_expr);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(523);
    match(TParser2::STAR);
    setState(524);
    expr(0);
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Assign_partContext ------------------------------------------------------------------

TParser2::Assign_partContext::Assign_partContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<tree::TerminalNode *> TParser2::Assign_partContext::ASSIGN() {
  return getTokens(TParser2::ASSIGN);
}

tree::TerminalNode* TParser2::Assign_partContext::ASSIGN(size_t i) {
  return getToken(TParser2::ASSIGN, i);
}

std::vector<TParser2::Testlist_star_exprContext *> TParser2::Assign_partContext::testlist_star_expr() {
  return getRuleContexts<TParser2::Testlist_star_exprContext>();
}

TParser2::Testlist_star_exprContext* TParser2::Assign_partContext::testlist_star_expr(size_t i) {
  return getRuleContext<TParser2::Testlist_star_exprContext>(i);
}

TParser2::Yield_exprContext* TParser2::Assign_partContext::yield_expr() {
  return getRuleContext<TParser2::Yield_exprContext>(0);
}

tree::TerminalNode* TParser2::Assign_partContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::TestContext* TParser2::Assign_partContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}

TParser2::TestlistContext* TParser2::Assign_partContext::testlist() {
  return getRuleContext<TParser2::TestlistContext>(0);
}

tree::TerminalNode* TParser2::Assign_partContext::ADD_ASSIGN() {
  return getToken(TParser2::ADD_ASSIGN, 0);
}

tree::TerminalNode* TParser2::Assign_partContext::SUB_ASSIGN() {
  return getToken(TParser2::SUB_ASSIGN, 0);
}

tree::TerminalNode* TParser2::Assign_partContext::MULT_ASSIGN() {
  return getToken(TParser2::MULT_ASSIGN, 0);
}

tree::TerminalNode* TParser2::Assign_partContext::AT_ASSIGN() {
  return getToken(TParser2::AT_ASSIGN, 0);
}

tree::TerminalNode* TParser2::Assign_partContext::DIV_ASSIGN() {
  return getToken(TParser2::DIV_ASSIGN, 0);
}

tree::TerminalNode* TParser2::Assign_partContext::MOD_ASSIGN() {
  return getToken(TParser2::MOD_ASSIGN, 0);
}

tree::TerminalNode* TParser2::Assign_partContext::AND_ASSIGN() {
  return getToken(TParser2::AND_ASSIGN, 0);
}

tree::TerminalNode* TParser2::Assign_partContext::OR_ASSIGN() {
  return getToken(TParser2::OR_ASSIGN, 0);
}

tree::TerminalNode* TParser2::Assign_partContext::XOR_ASSIGN() {
  return getToken(TParser2::XOR_ASSIGN, 0);
}

tree::TerminalNode* TParser2::Assign_partContext::LEFT_SHIFT_ASSIGN() {
  return getToken(TParser2::LEFT_SHIFT_ASSIGN, 0);
}

tree::TerminalNode* TParser2::Assign_partContext::RIGHT_SHIFT_ASSIGN() {
  return getToken(TParser2::RIGHT_SHIFT_ASSIGN, 0);
}

tree::TerminalNode* TParser2::Assign_partContext::POWER_ASSIGN() {
  return getToken(TParser2::POWER_ASSIGN, 0);
}

tree::TerminalNode* TParser2::Assign_partContext::IDIV_ASSIGN() {
  return getToken(TParser2::IDIV_ASSIGN, 0);
}


size_t TParser2::Assign_partContext::getRuleIndex() const {
  return TParser2::RuleAssign_part;
}

void TParser2::Assign_partContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterAssign_part(this);
}

void TParser2::Assign_partContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitAssign_part(this);
}


antlrcpp::Any TParser2::Assign_partContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitAssign_part(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Assign_partContext* TParser2::assign_part() {
  Assign_partContext *_localctx = _tracker.createInstance<Assign_partContext>(_ctx, getState());
  enterRule(_localctx, 50, TParser2::RuleAssign_part);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    setState(556);
    _errHandler->sync(this);
    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 75, _ctx)) {
    case 1: {
      enterOuterAlt(_localctx, 1);
      setState(526);
      match(TParser2::ASSIGN);
      setState(540);
      _errHandler->sync(this);
      switch (_input->LA(1)) {
        case TParser2::NONE:
        case TParser2::LAMBDA:
        case TParser2::NOT:
        case TParser2::AWAIT:
        case TParser2::PRINT:
        case TParser2::EXEC:
        case TParser2::TRUE:
        case TParser2::FALSE:
        case TParser2::ELLIPSIS:
        case TParser2::REVERSE_QUOTE:
        case TParser2::STAR:
        case TParser2::ADD:
        case TParser2::MINUS:
        case TParser2::NOT_OP:
        case TParser2::STRING:
        case TParser2::DECIMAL_INTEGER:
        case TParser2::OCT_INTEGER:
        case TParser2::HEX_INTEGER:
        case TParser2::BIN_INTEGER:
        case TParser2::IMAG_NUMBER:
        case TParser2::FLOAT_NUMBER:
        case TParser2::OPEN_PAREN:
        case TParser2::OPEN_BRACE:
        case TParser2::OPEN_BRACKET:
        case TParser2::NAME: {
          setState(527);
          testlist_star_expr();
          setState(532);
          _errHandler->sync(this);
          alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 70, _ctx);
          while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
            if (alt == 1) {
              setState(528);
              match(TParser2::ASSIGN);
              setState(529);
              testlist_star_expr(); 
            }
            setState(534);
            _errHandler->sync(this);
            alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 70, _ctx);
          }
          setState(537);
          _errHandler->sync(this);

          _la = _input->LA(1);
          if (_la == TParser2::ASSIGN) {
            setState(535);
            match(TParser2::ASSIGN);
            setState(536);
            yield_expr();
          }
          break;
        }

        case TParser2::YIELD: {
          setState(539);
          yield_expr();
          break;
        }

      default:
        { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "assign_part", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
      }
      break;
    }

    case 2: {
      enterOuterAlt(_localctx, 2);
      setState(542);

      if (!(this->CheckVersion(3))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "assign_part", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "this->CheckVersion(3)").what()).c_str(); }); return nullptr; }
      setState(543);
      match(TParser2::COLON);
      setState(544);
      test();
      setState(547);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::ASSIGN) {
        setState(545);
        match(TParser2::ASSIGN);
        setState(546);
        testlist();
      }
      this->SetVersion(3);
      break;
    }

    case 3: {
      enterOuterAlt(_localctx, 3);
      setState(551);
      dynamic_cast<Assign_partContext *>(_localctx)->op_token = _input->LT(1);
      _la = _input->LA(1);
      if (!(((((_la - 70) & ~ 0x3fULL) == 0) &&
        ((1ULL << (_la - 70)) & ((1ULL << (TParser2::ADD_ASSIGN - 70))
        | (1ULL << (TParser2::SUB_ASSIGN - 70))
        | (1ULL << (TParser2::MULT_ASSIGN - 70))
        | (1ULL << (TParser2::AT_ASSIGN - 70))
        | (1ULL << (TParser2::DIV_ASSIGN - 70))
        | (1ULL << (TParser2::MOD_ASSIGN - 70))
        | (1ULL << (TParser2::AND_ASSIGN - 70))
        | (1ULL << (TParser2::OR_ASSIGN - 70))
        | (1ULL << (TParser2::XOR_ASSIGN - 70))
        | (1ULL << (TParser2::LEFT_SHIFT_ASSIGN - 70))
        | (1ULL << (TParser2::RIGHT_SHIFT_ASSIGN - 70))
        | (1ULL << (TParser2::POWER_ASSIGN - 70))
        | (1ULL << (TParser2::IDIV_ASSIGN - 70)))) != 0))) {
        dynamic_cast<Assign_partContext *>(_localctx)->op_token = _errHandler->recoverInline(this);
      }
      else {
        _errHandler->reportMatch(this);
        consume();
      }
      setState(554);
      _errHandler->sync(this);
      switch (_input->LA(1)) {
        case TParser2::YIELD: {
          setState(552);
          yield_expr();
          break;
        }

        case TParser2::NONE:
        case TParser2::LAMBDA:
        case TParser2::NOT:
        case TParser2::AWAIT:
        case TParser2::PRINT:
        case TParser2::EXEC:
        case TParser2::TRUE:
        case TParser2::FALSE:
        case TParser2::ELLIPSIS:
        case TParser2::REVERSE_QUOTE:
        case TParser2::ADD:
        case TParser2::MINUS:
        case TParser2::NOT_OP:
        case TParser2::STRING:
        case TParser2::DECIMAL_INTEGER:
        case TParser2::OCT_INTEGER:
        case TParser2::HEX_INTEGER:
        case TParser2::BIN_INTEGER:
        case TParser2::IMAG_NUMBER:
        case TParser2::FLOAT_NUMBER:
        case TParser2::OPEN_PAREN:
        case TParser2::OPEN_BRACE:
        case TParser2::OPEN_BRACKET:
        case TParser2::NAME: {
          setState(553);
          testlist();
          break;
        }

      default:
        { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "assign_part", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
      }
      break;
    }

    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- ExprlistContext ------------------------------------------------------------------

TParser2::ExprlistContext::ExprlistContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::ExprContext *> TParser2::ExprlistContext::expr() {
  return getRuleContexts<TParser2::ExprContext>();
}

TParser2::ExprContext* TParser2::ExprlistContext::expr(size_t i) {
  return getRuleContext<TParser2::ExprContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::ExprlistContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::ExprlistContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}


size_t TParser2::ExprlistContext::getRuleIndex() const {
  return TParser2::RuleExprlist;
}

void TParser2::ExprlistContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterExprlist(this);
}

void TParser2::ExprlistContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitExprlist(this);
}


antlrcpp::Any TParser2::ExprlistContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitExprlist(this);
  else
    return visitor->visitChildren(this);
}

TParser2::ExprlistContext* TParser2::exprlist() {
  ExprlistContext *_localctx = _tracker.createInstance<ExprlistContext>(_ctx, getState());
  enterRule(_localctx, 52, TParser2::RuleExprlist);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(558);
    expr(0);
    setState(563);
    _errHandler->sync(this);
    alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 76, _ctx);
    while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
      if (alt == 1) {
        setState(559);
        match(TParser2::COMMA);
        setState(560);
        expr(0); 
      }
      setState(565);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 76, _ctx);
    }
    setState(567);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::COMMA) {
      setState(566);
      match(TParser2::COMMA);
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Import_as_namesContext ------------------------------------------------------------------

TParser2::Import_as_namesContext::Import_as_namesContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::Import_as_nameContext *> TParser2::Import_as_namesContext::import_as_name() {
  return getRuleContexts<TParser2::Import_as_nameContext>();
}

TParser2::Import_as_nameContext* TParser2::Import_as_namesContext::import_as_name(size_t i) {
  return getRuleContext<TParser2::Import_as_nameContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::Import_as_namesContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::Import_as_namesContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}


size_t TParser2::Import_as_namesContext::getRuleIndex() const {
  return TParser2::RuleImport_as_names;
}

void TParser2::Import_as_namesContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterImport_as_names(this);
}

void TParser2::Import_as_namesContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitImport_as_names(this);
}


antlrcpp::Any TParser2::Import_as_namesContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitImport_as_names(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Import_as_namesContext* TParser2::import_as_names() {
  Import_as_namesContext *_localctx = _tracker.createInstance<Import_as_namesContext>(_ctx, getState());
  enterRule(_localctx, 54, TParser2::RuleImport_as_names);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(569);
    import_as_name();
    setState(574);
    _errHandler->sync(this);
    alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 78, _ctx);
    while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
      if (alt == 1) {
        setState(570);
        match(TParser2::COMMA);
        setState(571);
        import_as_name(); 
      }
      setState(576);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 78, _ctx);
    }
    setState(578);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::COMMA) {
      setState(577);
      match(TParser2::COMMA);
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Import_as_nameContext ------------------------------------------------------------------

TParser2::Import_as_nameContext::Import_as_nameContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::NameContext *> TParser2::Import_as_nameContext::name() {
  return getRuleContexts<TParser2::NameContext>();
}

TParser2::NameContext* TParser2::Import_as_nameContext::name(size_t i) {
  return getRuleContext<TParser2::NameContext>(i);
}

tree::TerminalNode* TParser2::Import_as_nameContext::AS() {
  return getToken(TParser2::AS, 0);
}


size_t TParser2::Import_as_nameContext::getRuleIndex() const {
  return TParser2::RuleImport_as_name;
}

void TParser2::Import_as_nameContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterImport_as_name(this);
}

void TParser2::Import_as_nameContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitImport_as_name(this);
}


antlrcpp::Any TParser2::Import_as_nameContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitImport_as_name(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Import_as_nameContext* TParser2::import_as_name() {
  Import_as_nameContext *_localctx = _tracker.createInstance<Import_as_nameContext>(_ctx, getState());
  enterRule(_localctx, 56, TParser2::RuleImport_as_name);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(580);
    name();
    setState(583);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::AS) {
      setState(581);
      match(TParser2::AS);
      setState(582);
      name();
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Dotted_as_namesContext ------------------------------------------------------------------

TParser2::Dotted_as_namesContext::Dotted_as_namesContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::Dotted_as_nameContext *> TParser2::Dotted_as_namesContext::dotted_as_name() {
  return getRuleContexts<TParser2::Dotted_as_nameContext>();
}

TParser2::Dotted_as_nameContext* TParser2::Dotted_as_namesContext::dotted_as_name(size_t i) {
  return getRuleContext<TParser2::Dotted_as_nameContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::Dotted_as_namesContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::Dotted_as_namesContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}


size_t TParser2::Dotted_as_namesContext::getRuleIndex() const {
  return TParser2::RuleDotted_as_names;
}

void TParser2::Dotted_as_namesContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterDotted_as_names(this);
}

void TParser2::Dotted_as_namesContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitDotted_as_names(this);
}


antlrcpp::Any TParser2::Dotted_as_namesContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitDotted_as_names(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Dotted_as_namesContext* TParser2::dotted_as_names() {
  Dotted_as_namesContext *_localctx = _tracker.createInstance<Dotted_as_namesContext>(_ctx, getState());
  enterRule(_localctx, 58, TParser2::RuleDotted_as_names);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(585);
    dotted_as_name();
    setState(590);
    _errHandler->sync(this);
    _la = _input->LA(1);
    while (_la == TParser2::COMMA) {
      setState(586);
      match(TParser2::COMMA);
      setState(587);
      dotted_as_name();
      setState(592);
      _errHandler->sync(this);
      _la = _input->LA(1);
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Dotted_as_nameContext ------------------------------------------------------------------

TParser2::Dotted_as_nameContext::Dotted_as_nameContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::Dotted_nameContext* TParser2::Dotted_as_nameContext::dotted_name() {
  return getRuleContext<TParser2::Dotted_nameContext>(0);
}

tree::TerminalNode* TParser2::Dotted_as_nameContext::AS() {
  return getToken(TParser2::AS, 0);
}

TParser2::NameContext* TParser2::Dotted_as_nameContext::name() {
  return getRuleContext<TParser2::NameContext>(0);
}


size_t TParser2::Dotted_as_nameContext::getRuleIndex() const {
  return TParser2::RuleDotted_as_name;
}

void TParser2::Dotted_as_nameContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterDotted_as_name(this);
}

void TParser2::Dotted_as_nameContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitDotted_as_name(this);
}


antlrcpp::Any TParser2::Dotted_as_nameContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitDotted_as_name(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Dotted_as_nameContext* TParser2::dotted_as_name() {
  Dotted_as_nameContext *_localctx = _tracker.createInstance<Dotted_as_nameContext>(_ctx, getState());
  enterRule(_localctx, 60, TParser2::RuleDotted_as_name);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(593);
    dotted_name(0);
    setState(596);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::AS) {
      setState(594);
      match(TParser2::AS);
      setState(595);
      name();
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- TestContext ------------------------------------------------------------------

TParser2::TestContext::TestContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::Logical_testContext *> TParser2::TestContext::logical_test() {
  return getRuleContexts<TParser2::Logical_testContext>();
}

TParser2::Logical_testContext* TParser2::TestContext::logical_test(size_t i) {
  return getRuleContext<TParser2::Logical_testContext>(i);
}

tree::TerminalNode* TParser2::TestContext::IF() {
  return getToken(TParser2::IF, 0);
}

tree::TerminalNode* TParser2::TestContext::ELSE() {
  return getToken(TParser2::ELSE, 0);
}

TParser2::TestContext* TParser2::TestContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}

tree::TerminalNode* TParser2::TestContext::LAMBDA() {
  return getToken(TParser2::LAMBDA, 0);
}

tree::TerminalNode* TParser2::TestContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::VarargslistContext* TParser2::TestContext::varargslist() {
  return getRuleContext<TParser2::VarargslistContext>(0);
}


size_t TParser2::TestContext::getRuleIndex() const {
  return TParser2::RuleTest;
}

void TParser2::TestContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterTest(this);
}

void TParser2::TestContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitTest(this);
}


antlrcpp::Any TParser2::TestContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitTest(this);
  else
    return visitor->visitChildren(this);
}

TParser2::TestContext* TParser2::test() {
  TestContext *_localctx = _tracker.createInstance<TestContext>(_ctx, getState());
  enterRule(_localctx, 62, TParser2::RuleTest);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(612);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::NONE:
      case TParser2::NOT:
      case TParser2::AWAIT:
      case TParser2::PRINT:
      case TParser2::EXEC:
      case TParser2::TRUE:
      case TParser2::FALSE:
      case TParser2::ELLIPSIS:
      case TParser2::REVERSE_QUOTE:
      case TParser2::ADD:
      case TParser2::MINUS:
      case TParser2::NOT_OP:
      case TParser2::STRING:
      case TParser2::DECIMAL_INTEGER:
      case TParser2::OCT_INTEGER:
      case TParser2::HEX_INTEGER:
      case TParser2::BIN_INTEGER:
      case TParser2::IMAG_NUMBER:
      case TParser2::FLOAT_NUMBER:
      case TParser2::OPEN_PAREN:
      case TParser2::OPEN_BRACE:
      case TParser2::OPEN_BRACKET:
      case TParser2::NAME: {
        enterOuterAlt(_localctx, 1);
        setState(598);
        logical_test(0);
        setState(604);
        _errHandler->sync(this);

        switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 83, _ctx)) {
        case 1: {
          setState(599);
          match(TParser2::IF);
          setState(600);
          logical_test(0);
          setState(601);
          match(TParser2::ELSE);
          setState(602);
          test();
          break;
        }

        }
        break;
      }

      case TParser2::LAMBDA: {
        enterOuterAlt(_localctx, 2);
        setState(606);
        match(TParser2::LAMBDA);
        setState(608);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if (((((_la - 39) & ~ 0x3fULL) == 0) &&
          ((1ULL << (_la - 39)) & ((1ULL << (TParser2::TRUE - 39))
          | (1ULL << (TParser2::FALSE - 39))
          | (1ULL << (TParser2::STAR - 39))
          | (1ULL << (TParser2::POWER - 39))
          | (1ULL << (TParser2::NAME - 39)))) != 0)) {
          setState(607);
          varargslist();
        }
        setState(610);
        match(TParser2::COLON);
        setState(611);
        test();
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "test", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- VarargslistContext ------------------------------------------------------------------

TParser2::VarargslistContext::VarargslistContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::VarargsContext* TParser2::VarargslistContext::varargs() {
  return getRuleContext<TParser2::VarargsContext>(0);
}

TParser2::VarkwargsContext* TParser2::VarargslistContext::varkwargs() {
  return getRuleContext<TParser2::VarkwargsContext>(0);
}

std::vector<TParser2::Vardef_parametersContext *> TParser2::VarargslistContext::vardef_parameters() {
  return getRuleContexts<TParser2::Vardef_parametersContext>();
}

TParser2::Vardef_parametersContext* TParser2::VarargslistContext::vardef_parameters(size_t i) {
  return getRuleContext<TParser2::Vardef_parametersContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::VarargslistContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::VarargslistContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}


size_t TParser2::VarargslistContext::getRuleIndex() const {
  return TParser2::RuleVarargslist;
}

void TParser2::VarargslistContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterVarargslist(this);
}

void TParser2::VarargslistContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitVarargslist(this);
}


antlrcpp::Any TParser2::VarargslistContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitVarargslist(this);
  else
    return visitor->visitChildren(this);
}

TParser2::VarargslistContext* TParser2::varargslist() {
  VarargslistContext *_localctx = _tracker.createInstance<VarargslistContext>(_ctx, getState());
  enterRule(_localctx, 64, TParser2::RuleVarargslist);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(638);
    _errHandler->sync(this);
    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 92, _ctx)) {
    case 1: {
      enterOuterAlt(_localctx, 1);
      setState(617);
      _errHandler->sync(this);

      switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 86, _ctx)) {
      case 1: {
        setState(614);
        vardef_parameters();
        setState(615);
        match(TParser2::COMMA);
        break;
      }

      }
      setState(629);
      _errHandler->sync(this);
      switch (_input->LA(1)) {
        case TParser2::STAR: {
          setState(619);
          varargs();
          setState(622);
          _errHandler->sync(this);

          switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 87, _ctx)) {
          case 1: {
            setState(620);
            match(TParser2::COMMA);
            setState(621);
            vardef_parameters();
            break;
          }

          }
          setState(626);
          _errHandler->sync(this);

          switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 88, _ctx)) {
          case 1: {
            setState(624);
            match(TParser2::COMMA);
            setState(625);
            varkwargs();
            break;
          }

          }
          break;
        }

        case TParser2::POWER: {
          setState(628);
          varkwargs();
          break;
        }

      default:
        { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "varargslist", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
      }
      setState(632);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::COMMA) {
        setState(631);
        match(TParser2::COMMA);
      }
      break;
    }

    case 2: {
      enterOuterAlt(_localctx, 2);
      setState(634);
      vardef_parameters();
      setState(636);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::COMMA) {
        setState(635);
        match(TParser2::COMMA);
      }
      break;
    }

    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Vardef_parametersContext ------------------------------------------------------------------

TParser2::Vardef_parametersContext::Vardef_parametersContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::Vardef_parameterContext *> TParser2::Vardef_parametersContext::vardef_parameter() {
  return getRuleContexts<TParser2::Vardef_parameterContext>();
}

TParser2::Vardef_parameterContext* TParser2::Vardef_parametersContext::vardef_parameter(size_t i) {
  return getRuleContext<TParser2::Vardef_parameterContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::Vardef_parametersContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::Vardef_parametersContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}


size_t TParser2::Vardef_parametersContext::getRuleIndex() const {
  return TParser2::RuleVardef_parameters;
}

void TParser2::Vardef_parametersContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterVardef_parameters(this);
}

void TParser2::Vardef_parametersContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitVardef_parameters(this);
}


antlrcpp::Any TParser2::Vardef_parametersContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitVardef_parameters(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Vardef_parametersContext* TParser2::vardef_parameters() {
  Vardef_parametersContext *_localctx = _tracker.createInstance<Vardef_parametersContext>(_ctx, getState());
  enterRule(_localctx, 66, TParser2::RuleVardef_parameters);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(640);
    vardef_parameter();
    setState(645);
    _errHandler->sync(this);
    alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 93, _ctx);
    while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
      if (alt == 1) {
        setState(641);
        match(TParser2::COMMA);
        setState(642);
        vardef_parameter(); 
      }
      setState(647);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 93, _ctx);
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Vardef_parameterContext ------------------------------------------------------------------

TParser2::Vardef_parameterContext::Vardef_parameterContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::NameContext* TParser2::Vardef_parameterContext::name() {
  return getRuleContext<TParser2::NameContext>(0);
}

tree::TerminalNode* TParser2::Vardef_parameterContext::ASSIGN() {
  return getToken(TParser2::ASSIGN, 0);
}

TParser2::TestContext* TParser2::Vardef_parameterContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}

tree::TerminalNode* TParser2::Vardef_parameterContext::STAR() {
  return getToken(TParser2::STAR, 0);
}


size_t TParser2::Vardef_parameterContext::getRuleIndex() const {
  return TParser2::RuleVardef_parameter;
}

void TParser2::Vardef_parameterContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterVardef_parameter(this);
}

void TParser2::Vardef_parameterContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitVardef_parameter(this);
}


antlrcpp::Any TParser2::Vardef_parameterContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitVardef_parameter(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Vardef_parameterContext* TParser2::vardef_parameter() {
  Vardef_parameterContext *_localctx = _tracker.createInstance<Vardef_parameterContext>(_ctx, getState());
  enterRule(_localctx, 68, TParser2::RuleVardef_parameter);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(654);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::TRUE:
      case TParser2::FALSE:
      case TParser2::NAME: {
        enterOuterAlt(_localctx, 1);
        setState(648);
        name();
        setState(651);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if (_la == TParser2::ASSIGN) {
          setState(649);
          match(TParser2::ASSIGN);
          setState(650);
          test();
        }
        break;
      }

      case TParser2::STAR: {
        enterOuterAlt(_localctx, 2);
        setState(653);
        match(TParser2::STAR);
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "vardef_parameter", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- VarargsContext ------------------------------------------------------------------

TParser2::VarargsContext::VarargsContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::VarargsContext::STAR() {
  return getToken(TParser2::STAR, 0);
}

TParser2::NameContext* TParser2::VarargsContext::name() {
  return getRuleContext<TParser2::NameContext>(0);
}


size_t TParser2::VarargsContext::getRuleIndex() const {
  return TParser2::RuleVarargs;
}

void TParser2::VarargsContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterVarargs(this);
}

void TParser2::VarargsContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitVarargs(this);
}


antlrcpp::Any TParser2::VarargsContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitVarargs(this);
  else
    return visitor->visitChildren(this);
}

TParser2::VarargsContext* TParser2::varargs() {
  VarargsContext *_localctx = _tracker.createInstance<VarargsContext>(_ctx, getState());
  enterRule(_localctx, 70, TParser2::RuleVarargs);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(656);
    match(TParser2::STAR);
    setState(657);
    name();
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- VarkwargsContext ------------------------------------------------------------------

TParser2::VarkwargsContext::VarkwargsContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::VarkwargsContext::POWER() {
  return getToken(TParser2::POWER, 0);
}

TParser2::NameContext* TParser2::VarkwargsContext::name() {
  return getRuleContext<TParser2::NameContext>(0);
}


size_t TParser2::VarkwargsContext::getRuleIndex() const {
  return TParser2::RuleVarkwargs;
}

void TParser2::VarkwargsContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterVarkwargs(this);
}

void TParser2::VarkwargsContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitVarkwargs(this);
}


antlrcpp::Any TParser2::VarkwargsContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitVarkwargs(this);
  else
    return visitor->visitChildren(this);
}

TParser2::VarkwargsContext* TParser2::varkwargs() {
  VarkwargsContext *_localctx = _tracker.createInstance<VarkwargsContext>(_ctx, getState());
  enterRule(_localctx, 72, TParser2::RuleVarkwargs);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(659);
    match(TParser2::POWER);
    setState(660);
    name();
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Logical_testContext ------------------------------------------------------------------

TParser2::Logical_testContext::Logical_testContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::ComparisonContext* TParser2::Logical_testContext::comparison() {
  return getRuleContext<TParser2::ComparisonContext>(0);
}

tree::TerminalNode* TParser2::Logical_testContext::NOT() {
  return getToken(TParser2::NOT, 0);
}

std::vector<TParser2::Logical_testContext *> TParser2::Logical_testContext::logical_test() {
  return getRuleContexts<TParser2::Logical_testContext>();
}

TParser2::Logical_testContext* TParser2::Logical_testContext::logical_test(size_t i) {
  return getRuleContext<TParser2::Logical_testContext>(i);
}

tree::TerminalNode* TParser2::Logical_testContext::AND() {
  return getToken(TParser2::AND, 0);
}

tree::TerminalNode* TParser2::Logical_testContext::OR() {
  return getToken(TParser2::OR, 0);
}


size_t TParser2::Logical_testContext::getRuleIndex() const {
  return TParser2::RuleLogical_test;
}

void TParser2::Logical_testContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterLogical_test(this);
}

void TParser2::Logical_testContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitLogical_test(this);
}


antlrcpp::Any TParser2::Logical_testContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitLogical_test(this);
  else
    return visitor->visitChildren(this);
}


TParser2::Logical_testContext* TParser2::logical_test() {
   return logical_test(0);
}

TParser2::Logical_testContext* TParser2::logical_test(int precedence) {
  ParserRuleContext *parentContext = _ctx;
  size_t parentState = getState();
  TParser2::Logical_testContext *_localctx = _tracker.createInstance<Logical_testContext>(_ctx, parentState);
  TParser2::Logical_testContext *previousContext = _localctx;
  (void)previousContext; // Silence compiler, in case the context is not used by generated code.
  size_t startState = 74;
  enterRecursionRule(_localctx, 74, TParser2::RuleLogical_test, precedence);

    

  auto onExit = finally([=, this] {
    unroll_recursion_contexts(parentContext);
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(666);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::NONE:
      case TParser2::AWAIT:
      case TParser2::PRINT:
      case TParser2::EXEC:
      case TParser2::TRUE:
      case TParser2::FALSE:
      case TParser2::ELLIPSIS:
      case TParser2::REVERSE_QUOTE:
      case TParser2::ADD:
      case TParser2::MINUS:
      case TParser2::NOT_OP:
      case TParser2::STRING:
      case TParser2::DECIMAL_INTEGER:
      case TParser2::OCT_INTEGER:
      case TParser2::HEX_INTEGER:
      case TParser2::BIN_INTEGER:
      case TParser2::IMAG_NUMBER:
      case TParser2::FLOAT_NUMBER:
      case TParser2::OPEN_PAREN:
      case TParser2::OPEN_BRACE:
      case TParser2::OPEN_BRACKET:
      case TParser2::NAME: {
        setState(663);
        comparison(0);
        break;
      }

      case TParser2::NOT: {
        setState(664);
        match(TParser2::NOT);
        setState(665);
        logical_test(3);
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "logical_test", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
    _ctx->stop = _input->LT(-1);
    setState(676);
    _errHandler->sync(this);
    alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 98, _ctx);
    while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
      if (alt == 1) {
        if (!_parseListeners.empty())
          triggerExitRuleEvent();
        previousContext = _localctx;
        setState(674);
        _errHandler->sync(this);
        switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 97, _ctx)) {
        case 1: {
          _localctx = _tracker.createInstance<Logical_testContext>(parentContext, parentState);
          pushNewRecursionContext(_localctx, startState, RuleLogical_test);
          setState(668);

          if (!(precpred(_ctx, 2))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "logical_test", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "precpred(_ctx, 2)").what()).c_str(); }); return nullptr; }
          setState(669);
          dynamic_cast<Logical_testContext *>(_localctx)->op_token = match(TParser2::AND);
          setState(670);
          logical_test(3);
          break;
        }

        case 2: {
          _localctx = _tracker.createInstance<Logical_testContext>(parentContext, parentState);
          pushNewRecursionContext(_localctx, startState, RuleLogical_test);
          setState(671);

          if (!(precpred(_ctx, 1))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "logical_test", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "precpred(_ctx, 1)").what()).c_str(); }); return nullptr; }
          setState(672);
          dynamic_cast<Logical_testContext *>(_localctx)->op_token = match(TParser2::OR);
          setState(673);
          logical_test(2);
          break;
        }

        } 
      }
      setState(678);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 98, _ctx);
    }
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }
  return _localctx;
}

//----------------- ComparisonContext ------------------------------------------------------------------

TParser2::ComparisonContext::ComparisonContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::ExprContext* TParser2::ComparisonContext::expr() {
  return getRuleContext<TParser2::ExprContext>(0);
}

std::vector<TParser2::ComparisonContext *> TParser2::ComparisonContext::comparison() {
  return getRuleContexts<TParser2::ComparisonContext>();
}

TParser2::ComparisonContext* TParser2::ComparisonContext::comparison(size_t i) {
  return getRuleContext<TParser2::ComparisonContext>(i);
}

tree::TerminalNode* TParser2::ComparisonContext::LESS_THAN() {
  return getToken(TParser2::LESS_THAN, 0);
}

tree::TerminalNode* TParser2::ComparisonContext::GREATER_THAN() {
  return getToken(TParser2::GREATER_THAN, 0);
}

tree::TerminalNode* TParser2::ComparisonContext::EQUALS() {
  return getToken(TParser2::EQUALS, 0);
}

tree::TerminalNode* TParser2::ComparisonContext::GT_EQ() {
  return getToken(TParser2::GT_EQ, 0);
}

tree::TerminalNode* TParser2::ComparisonContext::LT_EQ() {
  return getToken(TParser2::LT_EQ, 0);
}

tree::TerminalNode* TParser2::ComparisonContext::NOT_EQ_1() {
  return getToken(TParser2::NOT_EQ_1, 0);
}

tree::TerminalNode* TParser2::ComparisonContext::NOT_EQ_2() {
  return getToken(TParser2::NOT_EQ_2, 0);
}

tree::TerminalNode* TParser2::ComparisonContext::IN() {
  return getToken(TParser2::IN, 0);
}

tree::TerminalNode* TParser2::ComparisonContext::IS() {
  return getToken(TParser2::IS, 0);
}

tree::TerminalNode* TParser2::ComparisonContext::NOT() {
  return getToken(TParser2::NOT, 0);
}


size_t TParser2::ComparisonContext::getRuleIndex() const {
  return TParser2::RuleComparison;
}

void TParser2::ComparisonContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterComparison(this);
}

void TParser2::ComparisonContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitComparison(this);
}


antlrcpp::Any TParser2::ComparisonContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitComparison(this);
  else
    return visitor->visitChildren(this);
}


TParser2::ComparisonContext* TParser2::comparison() {
   return comparison(0);
}

TParser2::ComparisonContext* TParser2::comparison(int precedence) {
  ParserRuleContext *parentContext = _ctx;
  size_t parentState = getState();
  TParser2::ComparisonContext *_localctx = _tracker.createInstance<ComparisonContext>(_ctx, parentState);
  TParser2::ComparisonContext *previousContext = _localctx;
  (void)previousContext; // Silence compiler, in case the context is not used by generated code.
  size_t startState = 76;
  enterRecursionRule(_localctx, 76, TParser2::RuleComparison, precedence);

    size_t _la = 0;

  auto onExit = finally([=, this] {
    unroll_recursion_contexts(parentContext);
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(680);
    expr(0);
    _ctx->stop = _input->LT(-1);
    setState(703);
    _errHandler->sync(this);
    alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 102, _ctx);
    while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
      if (alt == 1) {
        if (!_parseListeners.empty())
          triggerExitRuleEvent();
        previousContext = _localctx;
        _localctx = _tracker.createInstance<ComparisonContext>(parentContext, parentState);
        pushNewRecursionContext(_localctx, startState, RuleComparison);
        setState(682);

        if (!(precpred(_ctx, 2))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "comparison", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "precpred(_ctx, 2)").what()).c_str(); }); return nullptr; }
        setState(698);
        _errHandler->sync(this);
        switch (_input->LA(1)) {
          case TParser2::LESS_THAN: {
            setState(683);
            match(TParser2::LESS_THAN);
            break;
          }

          case TParser2::GREATER_THAN: {
            setState(684);
            match(TParser2::GREATER_THAN);
            break;
          }

          case TParser2::EQUALS: {
            setState(685);
            match(TParser2::EQUALS);
            break;
          }

          case TParser2::GT_EQ: {
            setState(686);
            match(TParser2::GT_EQ);
            break;
          }

          case TParser2::LT_EQ: {
            setState(687);
            match(TParser2::LT_EQ);
            break;
          }

          case TParser2::NOT_EQ_1: {
            setState(688);
            match(TParser2::NOT_EQ_1);
            break;
          }

          case TParser2::NOT_EQ_2: {
            setState(689);
            match(TParser2::NOT_EQ_2);
            break;
          }

          case TParser2::IN:
          case TParser2::NOT: {
            setState(691);
            _errHandler->sync(this);

            _la = _input->LA(1);
            if (_la == TParser2::NOT) {
              setState(690);
              dynamic_cast<ComparisonContext *>(_localctx)->not_token = match(TParser2::NOT);
            }
            setState(693);
            match(TParser2::IN);
            break;
          }

          case TParser2::IS: {
            setState(694);
            match(TParser2::IS);
            setState(696);
            _errHandler->sync(this);

            _la = _input->LA(1);
            if (_la == TParser2::NOT) {
              setState(695);
              dynamic_cast<ComparisonContext *>(_localctx)->not_token = match(TParser2::NOT);
            }
            break;
          }

        default:
          { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "comparison", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
        }
        setState(700);
        comparison(3); 
      }
      setState(705);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 102, _ctx);
    }
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }
  return _localctx;
}

//----------------- ExprContext ------------------------------------------------------------------

TParser2::ExprContext::ExprContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::AtomContext* TParser2::ExprContext::atom() {
  return getRuleContext<TParser2::AtomContext>(0);
}

tree::TerminalNode* TParser2::ExprContext::AWAIT() {
  return getToken(TParser2::AWAIT, 0);
}

std::vector<TParser2::TrailerContext *> TParser2::ExprContext::trailer() {
  return getRuleContexts<TParser2::TrailerContext>();
}

TParser2::TrailerContext* TParser2::ExprContext::trailer(size_t i) {
  return getRuleContext<TParser2::TrailerContext>(i);
}

std::vector<TParser2::ExprContext *> TParser2::ExprContext::expr() {
  return getRuleContexts<TParser2::ExprContext>();
}

TParser2::ExprContext* TParser2::ExprContext::expr(size_t i) {
  return getRuleContext<TParser2::ExprContext>(i);
}

tree::TerminalNode* TParser2::ExprContext::ADD() {
  return getToken(TParser2::ADD, 0);
}

tree::TerminalNode* TParser2::ExprContext::MINUS() {
  return getToken(TParser2::MINUS, 0);
}

tree::TerminalNode* TParser2::ExprContext::NOT_OP() {
  return getToken(TParser2::NOT_OP, 0);
}

tree::TerminalNode* TParser2::ExprContext::POWER() {
  return getToken(TParser2::POWER, 0);
}

tree::TerminalNode* TParser2::ExprContext::STAR() {
  return getToken(TParser2::STAR, 0);
}

tree::TerminalNode* TParser2::ExprContext::DIV() {
  return getToken(TParser2::DIV, 0);
}

tree::TerminalNode* TParser2::ExprContext::MOD() {
  return getToken(TParser2::MOD, 0);
}

tree::TerminalNode* TParser2::ExprContext::IDIV() {
  return getToken(TParser2::IDIV, 0);
}

tree::TerminalNode* TParser2::ExprContext::AT() {
  return getToken(TParser2::AT, 0);
}

tree::TerminalNode* TParser2::ExprContext::LEFT_SHIFT() {
  return getToken(TParser2::LEFT_SHIFT, 0);
}

tree::TerminalNode* TParser2::ExprContext::RIGHT_SHIFT() {
  return getToken(TParser2::RIGHT_SHIFT, 0);
}

tree::TerminalNode* TParser2::ExprContext::AND_OP() {
  return getToken(TParser2::AND_OP, 0);
}

tree::TerminalNode* TParser2::ExprContext::XOR() {
  return getToken(TParser2::XOR, 0);
}

tree::TerminalNode* TParser2::ExprContext::OR_OP() {
  return getToken(TParser2::OR_OP, 0);
}


size_t TParser2::ExprContext::getRuleIndex() const {
  return TParser2::RuleExpr;
}

void TParser2::ExprContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterExpr(this);
}

void TParser2::ExprContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitExpr(this);
}


antlrcpp::Any TParser2::ExprContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitExpr(this);
  else
    return visitor->visitChildren(this);
}


TParser2::ExprContext* TParser2::expr() {
   return expr(0);
}

TParser2::ExprContext* TParser2::expr(int precedence) {
  ParserRuleContext *parentContext = _ctx;
  size_t parentState = getState();
  TParser2::ExprContext *_localctx = _tracker.createInstance<ExprContext>(_ctx, parentState);
  TParser2::ExprContext *previousContext = _localctx;
  (void)previousContext; // Silence compiler, in case the context is not used by generated code.
  size_t startState = 78;
  enterRecursionRule(_localctx, 78, TParser2::RuleExpr, precedence);

    size_t _la = 0;

  auto onExit = finally([=, this] {
    unroll_recursion_contexts(parentContext);
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(719);
    _errHandler->sync(this);
    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 105, _ctx)) {
    case 1: {
      setState(708);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::AWAIT) {
        setState(707);
        match(TParser2::AWAIT);
      }
      setState(710);
      atom();
      setState(714);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 104, _ctx);
      while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
        if (alt == 1) {
          setState(711);
          trailer(); 
        }
        setState(716);
        _errHandler->sync(this);
        alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 104, _ctx);
      }
      break;
    }

    case 2: {
      setState(717);
      dynamic_cast<ExprContext *>(_localctx)->op_token = _input->LT(1);
      _la = _input->LA(1);
      if (!((((_la & ~ 0x3fULL) == 0) &&
        ((1ULL << _la) & ((1ULL << TParser2::ADD)
        | (1ULL << TParser2::MINUS)
        | (1ULL << TParser2::NOT_OP))) != 0))) {
        dynamic_cast<ExprContext *>(_localctx)->op_token = _errHandler->recoverInline(this);
      }
      else {
        _errHandler->reportMatch(this);
        consume();
      }
      setState(718);
      expr(7);
      break;
    }

    }
    _ctx->stop = _input->LT(-1);
    setState(744);
    _errHandler->sync(this);
    alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 107, _ctx);
    while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
      if (alt == 1) {
        if (!_parseListeners.empty())
          triggerExitRuleEvent();
        previousContext = _localctx;
        setState(742);
        _errHandler->sync(this);
        switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 106, _ctx)) {
        case 1: {
          _localctx = _tracker.createInstance<ExprContext>(parentContext, parentState);
          pushNewRecursionContext(_localctx, startState, RuleExpr);
          setState(721);

          if (!(precpred(_ctx, 8))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "expr", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "precpred(_ctx, 8)").what()).c_str(); }); return nullptr; }
          setState(722);
          dynamic_cast<ExprContext *>(_localctx)->op_token = match(TParser2::POWER);
          setState(723);
          expr(8);
          break;
        }

        case 2: {
          _localctx = _tracker.createInstance<ExprContext>(parentContext, parentState);
          pushNewRecursionContext(_localctx, startState, RuleExpr);
          setState(724);

          if (!(precpred(_ctx, 6))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "expr", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "precpred(_ctx, 6)").what()).c_str(); }); return nullptr; }
          setState(725);
          dynamic_cast<ExprContext *>(_localctx)->op_token = _input->LT(1);
          _la = _input->LA(1);
          if (!(((((_la - 44) & ~ 0x3fULL) == 0) &&
            ((1ULL << (_la - 44)) & ((1ULL << (TParser2::STAR - 44))
            | (1ULL << (TParser2::DIV - 44))
            | (1ULL << (TParser2::MOD - 44))
            | (1ULL << (TParser2::IDIV - 44))
            | (1ULL << (TParser2::AT - 44)))) != 0))) {
            dynamic_cast<ExprContext *>(_localctx)->op_token = _errHandler->recoverInline(this);
          }
          else {
            _errHandler->reportMatch(this);
            consume();
          }
          setState(726);
          expr(7);
          break;
        }

        case 3: {
          _localctx = _tracker.createInstance<ExprContext>(parentContext, parentState);
          pushNewRecursionContext(_localctx, startState, RuleExpr);
          setState(727);

          if (!(precpred(_ctx, 5))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "expr", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "precpred(_ctx, 5)").what()).c_str(); }); return nullptr; }
          setState(728);
          dynamic_cast<ExprContext *>(_localctx)->op_token = _input->LT(1);
          _la = _input->LA(1);
          if (!(_la == TParser2::ADD

          || _la == TParser2::MINUS)) {
            dynamic_cast<ExprContext *>(_localctx)->op_token = _errHandler->recoverInline(this);
          }
          else {
            _errHandler->reportMatch(this);
            consume();
          }
          setState(729);
          expr(6);
          break;
        }

        case 4: {
          _localctx = _tracker.createInstance<ExprContext>(parentContext, parentState);
          pushNewRecursionContext(_localctx, startState, RuleExpr);
          setState(730);

          if (!(precpred(_ctx, 4))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "expr", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "precpred(_ctx, 4)").what()).c_str(); }); return nullptr; }
          setState(731);
          dynamic_cast<ExprContext *>(_localctx)->op_token = _input->LT(1);
          _la = _input->LA(1);
          if (!(_la == TParser2::LEFT_SHIFT

          || _la == TParser2::RIGHT_SHIFT)) {
            dynamic_cast<ExprContext *>(_localctx)->op_token = _errHandler->recoverInline(this);
          }
          else {
            _errHandler->reportMatch(this);
            consume();
          }
          setState(732);
          expr(5);
          break;
        }

        case 5: {
          _localctx = _tracker.createInstance<ExprContext>(parentContext, parentState);
          pushNewRecursionContext(_localctx, startState, RuleExpr);
          setState(733);

          if (!(precpred(_ctx, 3))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "expr", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "precpred(_ctx, 3)").what()).c_str(); }); return nullptr; }
          setState(734);
          dynamic_cast<ExprContext *>(_localctx)->op_token = match(TParser2::AND_OP);
          setState(735);
          expr(4);
          break;
        }

        case 6: {
          _localctx = _tracker.createInstance<ExprContext>(parentContext, parentState);
          pushNewRecursionContext(_localctx, startState, RuleExpr);
          setState(736);

          if (!(precpred(_ctx, 2))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "expr", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "precpred(_ctx, 2)").what()).c_str(); }); return nullptr; }
          setState(737);
          dynamic_cast<ExprContext *>(_localctx)->op_token = match(TParser2::XOR);
          setState(738);
          expr(3);
          break;
        }

        case 7: {
          _localctx = _tracker.createInstance<ExprContext>(parentContext, parentState);
          pushNewRecursionContext(_localctx, startState, RuleExpr);
          setState(739);

          if (!(precpred(_ctx, 1))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "expr", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "precpred(_ctx, 1)").what()).c_str(); }); return nullptr; }
          setState(740);
          dynamic_cast<ExprContext *>(_localctx)->op_token = match(TParser2::OR_OP);
          setState(741);
          expr(2);
          break;
        }

        } 
      }
      setState(746);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 107, _ctx);
    }
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }
  return _localctx;
}

//----------------- AtomContext ------------------------------------------------------------------

TParser2::AtomContext::AtomContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::AtomContext::OPEN_PAREN() {
  return getToken(TParser2::OPEN_PAREN, 0);
}

tree::TerminalNode* TParser2::AtomContext::CLOSE_PAREN() {
  return getToken(TParser2::CLOSE_PAREN, 0);
}

TParser2::Yield_exprContext* TParser2::AtomContext::yield_expr() {
  return getRuleContext<TParser2::Yield_exprContext>(0);
}

TParser2::Testlist_compContext* TParser2::AtomContext::testlist_comp() {
  return getRuleContext<TParser2::Testlist_compContext>(0);
}

tree::TerminalNode* TParser2::AtomContext::OPEN_BRACKET() {
  return getToken(TParser2::OPEN_BRACKET, 0);
}

tree::TerminalNode* TParser2::AtomContext::CLOSE_BRACKET() {
  return getToken(TParser2::CLOSE_BRACKET, 0);
}

tree::TerminalNode* TParser2::AtomContext::OPEN_BRACE() {
  return getToken(TParser2::OPEN_BRACE, 0);
}

tree::TerminalNode* TParser2::AtomContext::CLOSE_BRACE() {
  return getToken(TParser2::CLOSE_BRACE, 0);
}

TParser2::DictorsetmakerContext* TParser2::AtomContext::dictorsetmaker() {
  return getRuleContext<TParser2::DictorsetmakerContext>(0);
}

std::vector<tree::TerminalNode *> TParser2::AtomContext::REVERSE_QUOTE() {
  return getTokens(TParser2::REVERSE_QUOTE);
}

tree::TerminalNode* TParser2::AtomContext::REVERSE_QUOTE(size_t i) {
  return getToken(TParser2::REVERSE_QUOTE, i);
}

TParser2::TestlistContext* TParser2::AtomContext::testlist() {
  return getRuleContext<TParser2::TestlistContext>(0);
}

tree::TerminalNode* TParser2::AtomContext::COMMA() {
  return getToken(TParser2::COMMA, 0);
}

tree::TerminalNode* TParser2::AtomContext::ELLIPSIS() {
  return getToken(TParser2::ELLIPSIS, 0);
}

TParser2::NameContext* TParser2::AtomContext::name() {
  return getRuleContext<TParser2::NameContext>(0);
}

tree::TerminalNode* TParser2::AtomContext::PRINT() {
  return getToken(TParser2::PRINT, 0);
}

tree::TerminalNode* TParser2::AtomContext::EXEC() {
  return getToken(TParser2::EXEC, 0);
}

TParser2::NumberContext* TParser2::AtomContext::number() {
  return getRuleContext<TParser2::NumberContext>(0);
}

tree::TerminalNode* TParser2::AtomContext::MINUS() {
  return getToken(TParser2::MINUS, 0);
}

tree::TerminalNode* TParser2::AtomContext::NONE() {
  return getToken(TParser2::NONE, 0);
}

std::vector<tree::TerminalNode *> TParser2::AtomContext::STRING() {
  return getTokens(TParser2::STRING);
}

tree::TerminalNode* TParser2::AtomContext::STRING(size_t i) {
  return getToken(TParser2::STRING, i);
}


size_t TParser2::AtomContext::getRuleIndex() const {
  return TParser2::RuleAtom;
}

void TParser2::AtomContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterAtom(this);
}

void TParser2::AtomContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitAtom(this);
}


antlrcpp::Any TParser2::AtomContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitAtom(this);
  else
    return visitor->visitChildren(this);
}

TParser2::AtomContext* TParser2::atom() {
  AtomContext *_localctx = _tracker.createInstance<AtomContext>(_ctx, getState());
  enterRule(_localctx, 80, TParser2::RuleAtom);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    setState(784);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::OPEN_PAREN: {
        enterOuterAlt(_localctx, 1);
        setState(747);
        match(TParser2::OPEN_PAREN);
        setState(750);
        _errHandler->sync(this);
        switch (_input->LA(1)) {
          case TParser2::YIELD: {
            setState(748);
            yield_expr();
            break;
          }

          case TParser2::NONE:
          case TParser2::LAMBDA:
          case TParser2::NOT:
          case TParser2::AWAIT:
          case TParser2::PRINT:
          case TParser2::EXEC:
          case TParser2::TRUE:
          case TParser2::FALSE:
          case TParser2::ELLIPSIS:
          case TParser2::REVERSE_QUOTE:
          case TParser2::STAR:
          case TParser2::ADD:
          case TParser2::MINUS:
          case TParser2::NOT_OP:
          case TParser2::STRING:
          case TParser2::DECIMAL_INTEGER:
          case TParser2::OCT_INTEGER:
          case TParser2::HEX_INTEGER:
          case TParser2::BIN_INTEGER:
          case TParser2::IMAG_NUMBER:
          case TParser2::FLOAT_NUMBER:
          case TParser2::OPEN_PAREN:
          case TParser2::OPEN_BRACE:
          case TParser2::OPEN_BRACKET:
          case TParser2::NAME: {
            setState(749);
            testlist_comp();
            break;
          }

          case TParser2::CLOSE_PAREN: {
            break;
          }

        default:
          break;
        }
        setState(752);
        match(TParser2::CLOSE_PAREN);
        break;
      }

      case TParser2::OPEN_BRACKET: {
        enterOuterAlt(_localctx, 2);
        setState(753);
        match(TParser2::OPEN_BRACKET);
        setState(755);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if ((((_la & ~ 0x3fULL) == 0) &&
          ((1ULL << _la) & ((1ULL << TParser2::NONE)
          | (1ULL << TParser2::LAMBDA)
          | (1ULL << TParser2::NOT)
          | (1ULL << TParser2::AWAIT)
          | (1ULL << TParser2::PRINT)
          | (1ULL << TParser2::EXEC)
          | (1ULL << TParser2::TRUE)
          | (1ULL << TParser2::FALSE)
          | (1ULL << TParser2::ELLIPSIS)
          | (1ULL << TParser2::REVERSE_QUOTE)
          | (1ULL << TParser2::STAR)
          | (1ULL << TParser2::ADD)
          | (1ULL << TParser2::MINUS)
          | (1ULL << TParser2::NOT_OP))) != 0) || ((((_la - 83) & ~ 0x3fULL) == 0) &&
          ((1ULL << (_la - 83)) & ((1ULL << (TParser2::STRING - 83))
          | (1ULL << (TParser2::DECIMAL_INTEGER - 83))
          | (1ULL << (TParser2::OCT_INTEGER - 83))
          | (1ULL << (TParser2::HEX_INTEGER - 83))
          | (1ULL << (TParser2::BIN_INTEGER - 83))
          | (1ULL << (TParser2::IMAG_NUMBER - 83))
          | (1ULL << (TParser2::FLOAT_NUMBER - 83))
          | (1ULL << (TParser2::OPEN_PAREN - 83))
          | (1ULL << (TParser2::OPEN_BRACE - 83))
          | (1ULL << (TParser2::OPEN_BRACKET - 83))
          | (1ULL << (TParser2::NAME - 83)))) != 0)) {
          setState(754);
          testlist_comp();
        }
        setState(757);
        match(TParser2::CLOSE_BRACKET);
        break;
      }

      case TParser2::OPEN_BRACE: {
        enterOuterAlt(_localctx, 3);
        setState(758);
        match(TParser2::OPEN_BRACE);
        setState(760);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if ((((_la & ~ 0x3fULL) == 0) &&
          ((1ULL << _la) & ((1ULL << TParser2::NONE)
          | (1ULL << TParser2::LAMBDA)
          | (1ULL << TParser2::NOT)
          | (1ULL << TParser2::AWAIT)
          | (1ULL << TParser2::PRINT)
          | (1ULL << TParser2::EXEC)
          | (1ULL << TParser2::TRUE)
          | (1ULL << TParser2::FALSE)
          | (1ULL << TParser2::ELLIPSIS)
          | (1ULL << TParser2::REVERSE_QUOTE)
          | (1ULL << TParser2::STAR)
          | (1ULL << TParser2::POWER)
          | (1ULL << TParser2::ADD)
          | (1ULL << TParser2::MINUS)
          | (1ULL << TParser2::NOT_OP))) != 0) || ((((_la - 83) & ~ 0x3fULL) == 0) &&
          ((1ULL << (_la - 83)) & ((1ULL << (TParser2::STRING - 83))
          | (1ULL << (TParser2::DECIMAL_INTEGER - 83))
          | (1ULL << (TParser2::OCT_INTEGER - 83))
          | (1ULL << (TParser2::HEX_INTEGER - 83))
          | (1ULL << (TParser2::BIN_INTEGER - 83))
          | (1ULL << (TParser2::IMAG_NUMBER - 83))
          | (1ULL << (TParser2::FLOAT_NUMBER - 83))
          | (1ULL << (TParser2::OPEN_PAREN - 83))
          | (1ULL << (TParser2::OPEN_BRACE - 83))
          | (1ULL << (TParser2::OPEN_BRACKET - 83))
          | (1ULL << (TParser2::NAME - 83)))) != 0)) {
          setState(759);
          dictorsetmaker();
        }
        setState(762);
        match(TParser2::CLOSE_BRACE);
        break;
      }

      case TParser2::REVERSE_QUOTE: {
        enterOuterAlt(_localctx, 4);
        setState(763);
        match(TParser2::REVERSE_QUOTE);
        setState(764);
        testlist();
        setState(766);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if (_la == TParser2::COMMA) {
          setState(765);
          match(TParser2::COMMA);
        }
        setState(768);
        match(TParser2::REVERSE_QUOTE);
        break;
      }

      case TParser2::ELLIPSIS: {
        enterOuterAlt(_localctx, 5);
        setState(770);
        match(TParser2::ELLIPSIS);
        break;
      }

      case TParser2::TRUE:
      case TParser2::FALSE:
      case TParser2::NAME: {
        enterOuterAlt(_localctx, 6);
        setState(771);
        name();
        break;
      }

      case TParser2::PRINT: {
        enterOuterAlt(_localctx, 7);
        setState(772);
        match(TParser2::PRINT);
        break;
      }

      case TParser2::EXEC: {
        enterOuterAlt(_localctx, 8);
        setState(773);
        match(TParser2::EXEC);
        break;
      }

      case TParser2::MINUS:
      case TParser2::DECIMAL_INTEGER:
      case TParser2::OCT_INTEGER:
      case TParser2::HEX_INTEGER:
      case TParser2::BIN_INTEGER:
      case TParser2::IMAG_NUMBER:
      case TParser2::FLOAT_NUMBER: {
        enterOuterAlt(_localctx, 9);
        setState(775);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if (_la == TParser2::MINUS) {
          setState(774);
          match(TParser2::MINUS);
        }
        setState(777);
        number();
        break;
      }

      case TParser2::NONE: {
        enterOuterAlt(_localctx, 10);
        setState(778);
        match(TParser2::NONE);
        break;
      }

      case TParser2::STRING: {
        enterOuterAlt(_localctx, 11);
        setState(780); 
        _errHandler->sync(this);
        alt = 1;
        do {
          switch (alt) {
            case 1: {
                  setState(779);
                  match(TParser2::STRING);
                  break;
                }

          default:
            { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "atom", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
          }
          setState(782); 
          _errHandler->sync(this);
          alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 113, _ctx);
        } while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER);
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "atom", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- DictorsetmakerContext ------------------------------------------------------------------

TParser2::DictorsetmakerContext::DictorsetmakerContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::TestContext *> TParser2::DictorsetmakerContext::test() {
  return getRuleContexts<TParser2::TestContext>();
}

TParser2::TestContext* TParser2::DictorsetmakerContext::test(size_t i) {
  return getRuleContext<TParser2::TestContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::DictorsetmakerContext::COLON() {
  return getTokens(TParser2::COLON);
}

tree::TerminalNode* TParser2::DictorsetmakerContext::COLON(size_t i) {
  return getToken(TParser2::COLON, i);
}

std::vector<tree::TerminalNode *> TParser2::DictorsetmakerContext::POWER() {
  return getTokens(TParser2::POWER);
}

tree::TerminalNode* TParser2::DictorsetmakerContext::POWER(size_t i) {
  return getToken(TParser2::POWER, i);
}

std::vector<TParser2::ExprContext *> TParser2::DictorsetmakerContext::expr() {
  return getRuleContexts<TParser2::ExprContext>();
}

TParser2::ExprContext* TParser2::DictorsetmakerContext::expr(size_t i) {
  return getRuleContext<TParser2::ExprContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::DictorsetmakerContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::DictorsetmakerContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}

TParser2::Comp_forContext* TParser2::DictorsetmakerContext::comp_for() {
  return getRuleContext<TParser2::Comp_forContext>(0);
}

TParser2::Testlist_compContext* TParser2::DictorsetmakerContext::testlist_comp() {
  return getRuleContext<TParser2::Testlist_compContext>(0);
}


size_t TParser2::DictorsetmakerContext::getRuleIndex() const {
  return TParser2::RuleDictorsetmaker;
}

void TParser2::DictorsetmakerContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterDictorsetmaker(this);
}

void TParser2::DictorsetmakerContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitDictorsetmaker(this);
}


antlrcpp::Any TParser2::DictorsetmakerContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitDictorsetmaker(this);
  else
    return visitor->visitChildren(this);
}

TParser2::DictorsetmakerContext* TParser2::dictorsetmaker() {
  DictorsetmakerContext *_localctx = _tracker.createInstance<DictorsetmakerContext>(_ctx, getState());
  enterRule(_localctx, 82, TParser2::RuleDictorsetmaker);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    setState(817);
    _errHandler->sync(this);
    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 119, _ctx)) {
    case 1: {
      enterOuterAlt(_localctx, 1);
      setState(792);
      _errHandler->sync(this);
      switch (_input->LA(1)) {
        case TParser2::NONE:
        case TParser2::LAMBDA:
        case TParser2::NOT:
        case TParser2::AWAIT:
        case TParser2::PRINT:
        case TParser2::EXEC:
        case TParser2::TRUE:
        case TParser2::FALSE:
        case TParser2::ELLIPSIS:
        case TParser2::REVERSE_QUOTE:
        case TParser2::ADD:
        case TParser2::MINUS:
        case TParser2::NOT_OP:
        case TParser2::STRING:
        case TParser2::DECIMAL_INTEGER:
        case TParser2::OCT_INTEGER:
        case TParser2::HEX_INTEGER:
        case TParser2::BIN_INTEGER:
        case TParser2::IMAG_NUMBER:
        case TParser2::FLOAT_NUMBER:
        case TParser2::OPEN_PAREN:
        case TParser2::OPEN_BRACE:
        case TParser2::OPEN_BRACKET:
        case TParser2::NAME: {
          setState(786);
          test();
          setState(787);
          match(TParser2::COLON);
          setState(788);
          test();
          break;
        }

        case TParser2::POWER: {
          setState(790);
          match(TParser2::POWER);
          setState(791);
          expr(0);
          break;
        }

      default:
        { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "dictorsetmaker", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
      }
      setState(805);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 117, _ctx);
      while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
        if (alt == 1) {
          setState(794);
          match(TParser2::COMMA);
          setState(801);
          _errHandler->sync(this);
          switch (_input->LA(1)) {
            case TParser2::NONE:
            case TParser2::LAMBDA:
            case TParser2::NOT:
            case TParser2::AWAIT:
            case TParser2::PRINT:
            case TParser2::EXEC:
            case TParser2::TRUE:
            case TParser2::FALSE:
            case TParser2::ELLIPSIS:
            case TParser2::REVERSE_QUOTE:
            case TParser2::ADD:
            case TParser2::MINUS:
            case TParser2::NOT_OP:
            case TParser2::STRING:
            case TParser2::DECIMAL_INTEGER:
            case TParser2::OCT_INTEGER:
            case TParser2::HEX_INTEGER:
            case TParser2::BIN_INTEGER:
            case TParser2::IMAG_NUMBER:
            case TParser2::FLOAT_NUMBER:
            case TParser2::OPEN_PAREN:
            case TParser2::OPEN_BRACE:
            case TParser2::OPEN_BRACKET:
            case TParser2::NAME: {
              setState(795);
              test();
              setState(796);
              match(TParser2::COLON);
              setState(797);
              test();
              break;
            }

            case TParser2::POWER: {
              setState(799);
              match(TParser2::POWER);
              setState(800);
              expr(0);
              break;
            }

          default:
            { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "dictorsetmaker", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
          } 
        }
        setState(807);
        _errHandler->sync(this);
        alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 117, _ctx);
      }
      setState(809);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::COMMA) {
        setState(808);
        match(TParser2::COMMA);
      }
      break;
    }

    case 2: {
      enterOuterAlt(_localctx, 2);
      setState(811);
      test();
      setState(812);
      match(TParser2::COLON);
      setState(813);
      test();
      setState(814);
      comp_for();
      break;
    }

    case 3: {
      enterOuterAlt(_localctx, 3);
      setState(816);
      testlist_comp();
      break;
    }

    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Testlist_compContext ------------------------------------------------------------------

TParser2::Testlist_compContext::Testlist_compContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::TestContext *> TParser2::Testlist_compContext::test() {
  return getRuleContexts<TParser2::TestContext>();
}

TParser2::TestContext* TParser2::Testlist_compContext::test(size_t i) {
  return getRuleContext<TParser2::TestContext>(i);
}

std::vector<TParser2::Star_exprContext *> TParser2::Testlist_compContext::star_expr() {
  return getRuleContexts<TParser2::Star_exprContext>();
}

TParser2::Star_exprContext* TParser2::Testlist_compContext::star_expr(size_t i) {
  return getRuleContext<TParser2::Star_exprContext>(i);
}

TParser2::Comp_forContext* TParser2::Testlist_compContext::comp_for() {
  return getRuleContext<TParser2::Comp_forContext>(0);
}

std::vector<tree::TerminalNode *> TParser2::Testlist_compContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::Testlist_compContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}


size_t TParser2::Testlist_compContext::getRuleIndex() const {
  return TParser2::RuleTestlist_comp;
}

void TParser2::Testlist_compContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterTestlist_comp(this);
}

void TParser2::Testlist_compContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitTestlist_comp(this);
}


antlrcpp::Any TParser2::Testlist_compContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitTestlist_comp(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Testlist_compContext* TParser2::testlist_comp() {
  Testlist_compContext *_localctx = _tracker.createInstance<Testlist_compContext>(_ctx, getState());
  enterRule(_localctx, 84, TParser2::RuleTestlist_comp);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(821);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::NONE:
      case TParser2::LAMBDA:
      case TParser2::NOT:
      case TParser2::AWAIT:
      case TParser2::PRINT:
      case TParser2::EXEC:
      case TParser2::TRUE:
      case TParser2::FALSE:
      case TParser2::ELLIPSIS:
      case TParser2::REVERSE_QUOTE:
      case TParser2::ADD:
      case TParser2::MINUS:
      case TParser2::NOT_OP:
      case TParser2::STRING:
      case TParser2::DECIMAL_INTEGER:
      case TParser2::OCT_INTEGER:
      case TParser2::HEX_INTEGER:
      case TParser2::BIN_INTEGER:
      case TParser2::IMAG_NUMBER:
      case TParser2::FLOAT_NUMBER:
      case TParser2::OPEN_PAREN:
      case TParser2::OPEN_BRACE:
      case TParser2::OPEN_BRACKET:
      case TParser2::NAME: {
        setState(819);
        test();
        break;
      }

      case TParser2::STAR: {
        setState(820);
        star_expr();
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "testlist_comp", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
    setState(837);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::FOR: {
        setState(823);
        comp_for();
        break;
      }

      case TParser2::COMMA:
      case TParser2::CLOSE_PAREN:
      case TParser2::CLOSE_BRACE:
      case TParser2::CLOSE_BRACKET: {
        setState(831);
        _errHandler->sync(this);
        alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 122, _ctx);
        while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
          if (alt == 1) {
            setState(824);
            match(TParser2::COMMA);
            setState(827);
            _errHandler->sync(this);
            switch (_input->LA(1)) {
              case TParser2::NONE:
              case TParser2::LAMBDA:
              case TParser2::NOT:
              case TParser2::AWAIT:
              case TParser2::PRINT:
              case TParser2::EXEC:
              case TParser2::TRUE:
              case TParser2::FALSE:
              case TParser2::ELLIPSIS:
              case TParser2::REVERSE_QUOTE:
              case TParser2::ADD:
              case TParser2::MINUS:
              case TParser2::NOT_OP:
              case TParser2::STRING:
              case TParser2::DECIMAL_INTEGER:
              case TParser2::OCT_INTEGER:
              case TParser2::HEX_INTEGER:
              case TParser2::BIN_INTEGER:
              case TParser2::IMAG_NUMBER:
              case TParser2::FLOAT_NUMBER:
              case TParser2::OPEN_PAREN:
              case TParser2::OPEN_BRACE:
              case TParser2::OPEN_BRACKET:
              case TParser2::NAME: {
                setState(825);
                test();
                break;
              }

              case TParser2::STAR: {
                setState(826);
                star_expr();
                break;
              }

            default:
              { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "testlist_comp", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
            } 
          }
          setState(833);
          _errHandler->sync(this);
          alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 122, _ctx);
        }
        setState(835);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if (_la == TParser2::COMMA) {
          setState(834);
          match(TParser2::COMMA);
        }
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "testlist_comp", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- TestlistContext ------------------------------------------------------------------

TParser2::TestlistContext::TestlistContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::TestContext *> TParser2::TestlistContext::test() {
  return getRuleContexts<TParser2::TestContext>();
}

TParser2::TestContext* TParser2::TestlistContext::test(size_t i) {
  return getRuleContext<TParser2::TestContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::TestlistContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::TestlistContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}


size_t TParser2::TestlistContext::getRuleIndex() const {
  return TParser2::RuleTestlist;
}

void TParser2::TestlistContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterTestlist(this);
}

void TParser2::TestlistContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitTestlist(this);
}


antlrcpp::Any TParser2::TestlistContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitTestlist(this);
  else
    return visitor->visitChildren(this);
}

TParser2::TestlistContext* TParser2::testlist() {
  TestlistContext *_localctx = _tracker.createInstance<TestlistContext>(_ctx, getState());
  enterRule(_localctx, 86, TParser2::RuleTestlist);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(839);
    test();
    setState(844);
    _errHandler->sync(this);
    alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 125, _ctx);
    while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
      if (alt == 1) {
        setState(840);
        match(TParser2::COMMA);
        setState(841);
        test(); 
      }
      setState(846);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 125, _ctx);
    }
    setState(848);
    _errHandler->sync(this);

    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 126, _ctx)) {
    case 1: {
      setState(847);
      match(TParser2::COMMA);
      break;
    }

    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Dotted_nameContext ------------------------------------------------------------------

TParser2::Dotted_nameContext::Dotted_nameContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::NameContext* TParser2::Dotted_nameContext::name() {
  return getRuleContext<TParser2::NameContext>(0);
}

TParser2::Dotted_nameContext* TParser2::Dotted_nameContext::dotted_name() {
  return getRuleContext<TParser2::Dotted_nameContext>(0);
}

tree::TerminalNode* TParser2::Dotted_nameContext::DOT() {
  return getToken(TParser2::DOT, 0);
}


size_t TParser2::Dotted_nameContext::getRuleIndex() const {
  return TParser2::RuleDotted_name;
}

void TParser2::Dotted_nameContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterDotted_name(this);
}

void TParser2::Dotted_nameContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitDotted_name(this);
}


antlrcpp::Any TParser2::Dotted_nameContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitDotted_name(this);
  else
    return visitor->visitChildren(this);
}


TParser2::Dotted_nameContext* TParser2::dotted_name() {
   return dotted_name(0);
}

TParser2::Dotted_nameContext* TParser2::dotted_name(int precedence) {
  ParserRuleContext *parentContext = _ctx;
  size_t parentState = getState();
  TParser2::Dotted_nameContext *_localctx = _tracker.createInstance<Dotted_nameContext>(_ctx, parentState);
  TParser2::Dotted_nameContext *previousContext = _localctx;
  (void)previousContext; // Silence compiler, in case the context is not used by generated code.
  size_t startState = 88;
  enterRecursionRule(_localctx, 88, TParser2::RuleDotted_name, precedence);

    

  auto onExit = finally([=, this] {
    unroll_recursion_contexts(parentContext);
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(851);
    name();
    _ctx->stop = _input->LT(-1);
    setState(858);
    _errHandler->sync(this);
    alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 127, _ctx);
    while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
      if (alt == 1) {
        if (!_parseListeners.empty())
          triggerExitRuleEvent();
        previousContext = _localctx;
        _localctx = _tracker.createInstance<Dotted_nameContext>(parentContext, parentState);
        pushNewRecursionContext(_localctx, startState, RuleDotted_name);
        setState(853);

        if (!(precpred(_ctx, 2))) { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "dotted_name", __LINE__, [this] { return zt::ssb("FailedPredicateException: %s", FailedPredicateException(this, "precpred(_ctx, 2)").what()).c_str(); }); return nullptr; }
        setState(854);
        match(TParser2::DOT);
        setState(855);
        name(); 
      }
      setState(860);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 127, _ctx);
    }
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }
  return _localctx;
}

//----------------- NameContext ------------------------------------------------------------------

TParser2::NameContext::NameContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::NameContext::NAME() {
  return getToken(TParser2::NAME, 0);
}

tree::TerminalNode* TParser2::NameContext::TRUE() {
  return getToken(TParser2::TRUE, 0);
}

tree::TerminalNode* TParser2::NameContext::FALSE() {
  return getToken(TParser2::FALSE, 0);
}


size_t TParser2::NameContext::getRuleIndex() const {
  return TParser2::RuleName;
}

void TParser2::NameContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterName(this);
}

void TParser2::NameContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitName(this);
}


antlrcpp::Any TParser2::NameContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitName(this);
  else
    return visitor->visitChildren(this);
}

TParser2::NameContext* TParser2::name() {
  NameContext *_localctx = _tracker.createInstance<NameContext>(_ctx, getState());
  enterRule(_localctx, 90, TParser2::RuleName);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(861);
    _la = _input->LA(1);
    if (!(((((_la - 39) & ~ 0x3fULL) == 0) &&
      ((1ULL << (_la - 39)) & ((1ULL << (TParser2::TRUE - 39))
      | (1ULL << (TParser2::FALSE - 39))
      | (1ULL << (TParser2::NAME - 39)))) != 0))) {
    _errHandler->recoverInline(this);
    }
    else {
      _errHandler->reportMatch(this);
      consume();
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- NumberContext ------------------------------------------------------------------

TParser2::NumberContext::NumberContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::IntegerContext* TParser2::NumberContext::integer() {
  return getRuleContext<TParser2::IntegerContext>(0);
}

tree::TerminalNode* TParser2::NumberContext::IMAG_NUMBER() {
  return getToken(TParser2::IMAG_NUMBER, 0);
}

tree::TerminalNode* TParser2::NumberContext::FLOAT_NUMBER() {
  return getToken(TParser2::FLOAT_NUMBER, 0);
}


size_t TParser2::NumberContext::getRuleIndex() const {
  return TParser2::RuleNumber;
}

void TParser2::NumberContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterNumber(this);
}

void TParser2::NumberContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitNumber(this);
}


antlrcpp::Any TParser2::NumberContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitNumber(this);
  else
    return visitor->visitChildren(this);
}

TParser2::NumberContext* TParser2::number() {
  NumberContext *_localctx = _tracker.createInstance<NumberContext>(_ctx, getState());
  enterRule(_localctx, 92, TParser2::RuleNumber);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(866);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::DECIMAL_INTEGER:
      case TParser2::OCT_INTEGER:
      case TParser2::HEX_INTEGER:
      case TParser2::BIN_INTEGER: {
        enterOuterAlt(_localctx, 1);
        setState(863);
        integer();
        break;
      }

      case TParser2::IMAG_NUMBER: {
        enterOuterAlt(_localctx, 2);
        setState(864);
        match(TParser2::IMAG_NUMBER);
        break;
      }

      case TParser2::FLOAT_NUMBER: {
        enterOuterAlt(_localctx, 3);
        setState(865);
        match(TParser2::FLOAT_NUMBER);
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "number", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- IntegerContext ------------------------------------------------------------------

TParser2::IntegerContext::IntegerContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::IntegerContext::DECIMAL_INTEGER() {
  return getToken(TParser2::DECIMAL_INTEGER, 0);
}

tree::TerminalNode* TParser2::IntegerContext::OCT_INTEGER() {
  return getToken(TParser2::OCT_INTEGER, 0);
}

tree::TerminalNode* TParser2::IntegerContext::HEX_INTEGER() {
  return getToken(TParser2::HEX_INTEGER, 0);
}

tree::TerminalNode* TParser2::IntegerContext::BIN_INTEGER() {
  return getToken(TParser2::BIN_INTEGER, 0);
}


size_t TParser2::IntegerContext::getRuleIndex() const {
  return TParser2::RuleInteger;
}

void TParser2::IntegerContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterInteger(this);
}

void TParser2::IntegerContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitInteger(this);
}


antlrcpp::Any TParser2::IntegerContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitInteger(this);
  else
    return visitor->visitChildren(this);
}

TParser2::IntegerContext* TParser2::integer() {
  IntegerContext *_localctx = _tracker.createInstance<IntegerContext>(_ctx, getState());
  enterRule(_localctx, 94, TParser2::RuleInteger);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(868);
    _la = _input->LA(1);
    if (!(((((_la - 84) & ~ 0x3fULL) == 0) &&
      ((1ULL << (_la - 84)) & ((1ULL << (TParser2::DECIMAL_INTEGER - 84))
      | (1ULL << (TParser2::OCT_INTEGER - 84))
      | (1ULL << (TParser2::HEX_INTEGER - 84))
      | (1ULL << (TParser2::BIN_INTEGER - 84)))) != 0))) {
    _errHandler->recoverInline(this);
    }
    else {
      _errHandler->reportMatch(this);
      consume();
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Yield_exprContext ------------------------------------------------------------------

TParser2::Yield_exprContext::Yield_exprContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::Yield_exprContext::YIELD() {
  return getToken(TParser2::YIELD, 0);
}

TParser2::Yield_argContext* TParser2::Yield_exprContext::yield_arg() {
  return getRuleContext<TParser2::Yield_argContext>(0);
}


size_t TParser2::Yield_exprContext::getRuleIndex() const {
  return TParser2::RuleYield_expr;
}

void TParser2::Yield_exprContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterYield_expr(this);
}

void TParser2::Yield_exprContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitYield_expr(this);
}


antlrcpp::Any TParser2::Yield_exprContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitYield_expr(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Yield_exprContext* TParser2::yield_expr() {
  Yield_exprContext *_localctx = _tracker.createInstance<Yield_exprContext>(_ctx, getState());
  enterRule(_localctx, 96, TParser2::RuleYield_expr);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(870);
    match(TParser2::YIELD);
    setState(872);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if ((((_la & ~ 0x3fULL) == 0) &&
      ((1ULL << _la) & ((1ULL << TParser2::FROM)
      | (1ULL << TParser2::NONE)
      | (1ULL << TParser2::LAMBDA)
      | (1ULL << TParser2::NOT)
      | (1ULL << TParser2::AWAIT)
      | (1ULL << TParser2::PRINT)
      | (1ULL << TParser2::EXEC)
      | (1ULL << TParser2::TRUE)
      | (1ULL << TParser2::FALSE)
      | (1ULL << TParser2::ELLIPSIS)
      | (1ULL << TParser2::REVERSE_QUOTE)
      | (1ULL << TParser2::ADD)
      | (1ULL << TParser2::MINUS)
      | (1ULL << TParser2::NOT_OP))) != 0) || ((((_la - 83) & ~ 0x3fULL) == 0) &&
      ((1ULL << (_la - 83)) & ((1ULL << (TParser2::STRING - 83))
      | (1ULL << (TParser2::DECIMAL_INTEGER - 83))
      | (1ULL << (TParser2::OCT_INTEGER - 83))
      | (1ULL << (TParser2::HEX_INTEGER - 83))
      | (1ULL << (TParser2::BIN_INTEGER - 83))
      | (1ULL << (TParser2::IMAG_NUMBER - 83))
      | (1ULL << (TParser2::FLOAT_NUMBER - 83))
      | (1ULL << (TParser2::OPEN_PAREN - 83))
      | (1ULL << (TParser2::OPEN_BRACE - 83))
      | (1ULL << (TParser2::OPEN_BRACKET - 83))
      | (1ULL << (TParser2::NAME - 83)))) != 0)) {
      setState(871);
      yield_arg();
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Yield_argContext ------------------------------------------------------------------

TParser2::Yield_argContext::Yield_argContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::Yield_argContext::FROM() {
  return getToken(TParser2::FROM, 0);
}

TParser2::TestContext* TParser2::Yield_argContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}

TParser2::TestlistContext* TParser2::Yield_argContext::testlist() {
  return getRuleContext<TParser2::TestlistContext>(0);
}


size_t TParser2::Yield_argContext::getRuleIndex() const {
  return TParser2::RuleYield_arg;
}

void TParser2::Yield_argContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterYield_arg(this);
}

void TParser2::Yield_argContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitYield_arg(this);
}


antlrcpp::Any TParser2::Yield_argContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitYield_arg(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Yield_argContext* TParser2::yield_arg() {
  Yield_argContext *_localctx = _tracker.createInstance<Yield_argContext>(_ctx, getState());
  enterRule(_localctx, 98, TParser2::RuleYield_arg);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(877);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::FROM: {
        enterOuterAlt(_localctx, 1);
        setState(874);
        match(TParser2::FROM);
        setState(875);
        test();
        break;
      }

      case TParser2::NONE:
      case TParser2::LAMBDA:
      case TParser2::NOT:
      case TParser2::AWAIT:
      case TParser2::PRINT:
      case TParser2::EXEC:
      case TParser2::TRUE:
      case TParser2::FALSE:
      case TParser2::ELLIPSIS:
      case TParser2::REVERSE_QUOTE:
      case TParser2::ADD:
      case TParser2::MINUS:
      case TParser2::NOT_OP:
      case TParser2::STRING:
      case TParser2::DECIMAL_INTEGER:
      case TParser2::OCT_INTEGER:
      case TParser2::HEX_INTEGER:
      case TParser2::BIN_INTEGER:
      case TParser2::IMAG_NUMBER:
      case TParser2::FLOAT_NUMBER:
      case TParser2::OPEN_PAREN:
      case TParser2::OPEN_BRACE:
      case TParser2::OPEN_BRACKET:
      case TParser2::NAME: {
        enterOuterAlt(_localctx, 2);
        setState(876);
        testlist();
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "yield_arg", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- TrailerContext ------------------------------------------------------------------

TParser2::TrailerContext::TrailerContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::TrailerContext::DOT() {
  return getToken(TParser2::DOT, 0);
}

TParser2::NameContext* TParser2::TrailerContext::name() {
  return getRuleContext<TParser2::NameContext>(0);
}

TParser2::ArgumentsContext* TParser2::TrailerContext::arguments() {
  return getRuleContext<TParser2::ArgumentsContext>(0);
}


size_t TParser2::TrailerContext::getRuleIndex() const {
  return TParser2::RuleTrailer;
}

void TParser2::TrailerContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterTrailer(this);
}

void TParser2::TrailerContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitTrailer(this);
}


antlrcpp::Any TParser2::TrailerContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitTrailer(this);
  else
    return visitor->visitChildren(this);
}

TParser2::TrailerContext* TParser2::trailer() {
  TrailerContext *_localctx = _tracker.createInstance<TrailerContext>(_ctx, getState());
  enterRule(_localctx, 100, TParser2::RuleTrailer);

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(885);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::DOT: {
        enterOuterAlt(_localctx, 1);
        setState(879);
        match(TParser2::DOT);
        setState(880);
        name();
        setState(882);
        _errHandler->sync(this);

        switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 131, _ctx)) {
        case 1: {
          setState(881);
          arguments();
          break;
        }

        }
        break;
      }

      case TParser2::OPEN_PAREN:
      case TParser2::OPEN_BRACKET: {
        enterOuterAlt(_localctx, 2);
        setState(884);
        arguments();
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "trailer", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- ArgumentsContext ------------------------------------------------------------------

TParser2::ArgumentsContext::ArgumentsContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::ArgumentsContext::OPEN_PAREN() {
  return getToken(TParser2::OPEN_PAREN, 0);
}

tree::TerminalNode* TParser2::ArgumentsContext::CLOSE_PAREN() {
  return getToken(TParser2::CLOSE_PAREN, 0);
}

TParser2::ArglistContext* TParser2::ArgumentsContext::arglist() {
  return getRuleContext<TParser2::ArglistContext>(0);
}

tree::TerminalNode* TParser2::ArgumentsContext::OPEN_BRACKET() {
  return getToken(TParser2::OPEN_BRACKET, 0);
}

TParser2::SubscriptlistContext* TParser2::ArgumentsContext::subscriptlist() {
  return getRuleContext<TParser2::SubscriptlistContext>(0);
}

tree::TerminalNode* TParser2::ArgumentsContext::CLOSE_BRACKET() {
  return getToken(TParser2::CLOSE_BRACKET, 0);
}


size_t TParser2::ArgumentsContext::getRuleIndex() const {
  return TParser2::RuleArguments;
}

void TParser2::ArgumentsContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterArguments(this);
}

void TParser2::ArgumentsContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitArguments(this);
}


antlrcpp::Any TParser2::ArgumentsContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitArguments(this);
  else
    return visitor->visitChildren(this);
}

TParser2::ArgumentsContext* TParser2::arguments() {
  ArgumentsContext *_localctx = _tracker.createInstance<ArgumentsContext>(_ctx, getState());
  enterRule(_localctx, 102, TParser2::RuleArguments);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(896);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::OPEN_PAREN: {
        enterOuterAlt(_localctx, 1);
        setState(887);
        match(TParser2::OPEN_PAREN);
        setState(889);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if ((((_la & ~ 0x3fULL) == 0) &&
          ((1ULL << _la) & ((1ULL << TParser2::NONE)
          | (1ULL << TParser2::LAMBDA)
          | (1ULL << TParser2::NOT)
          | (1ULL << TParser2::AWAIT)
          | (1ULL << TParser2::PRINT)
          | (1ULL << TParser2::EXEC)
          | (1ULL << TParser2::TRUE)
          | (1ULL << TParser2::FALSE)
          | (1ULL << TParser2::ELLIPSIS)
          | (1ULL << TParser2::REVERSE_QUOTE)
          | (1ULL << TParser2::STAR)
          | (1ULL << TParser2::POWER)
          | (1ULL << TParser2::ADD)
          | (1ULL << TParser2::MINUS)
          | (1ULL << TParser2::NOT_OP))) != 0) || ((((_la - 83) & ~ 0x3fULL) == 0) &&
          ((1ULL << (_la - 83)) & ((1ULL << (TParser2::STRING - 83))
          | (1ULL << (TParser2::DECIMAL_INTEGER - 83))
          | (1ULL << (TParser2::OCT_INTEGER - 83))
          | (1ULL << (TParser2::HEX_INTEGER - 83))
          | (1ULL << (TParser2::BIN_INTEGER - 83))
          | (1ULL << (TParser2::IMAG_NUMBER - 83))
          | (1ULL << (TParser2::FLOAT_NUMBER - 83))
          | (1ULL << (TParser2::OPEN_PAREN - 83))
          | (1ULL << (TParser2::OPEN_BRACE - 83))
          | (1ULL << (TParser2::OPEN_BRACKET - 83))
          | (1ULL << (TParser2::NAME - 83)))) != 0)) {
          setState(888);
          arglist();
        }
        setState(891);
        match(TParser2::CLOSE_PAREN);
        break;
      }

      case TParser2::OPEN_BRACKET: {
        enterOuterAlt(_localctx, 2);
        setState(892);
        match(TParser2::OPEN_BRACKET);
        setState(893);
        subscriptlist();
        setState(894);
        match(TParser2::CLOSE_BRACKET);
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "arguments", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- ArglistContext ------------------------------------------------------------------

TParser2::ArglistContext::ArglistContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::ArgumentContext *> TParser2::ArglistContext::argument() {
  return getRuleContexts<TParser2::ArgumentContext>();
}

TParser2::ArgumentContext* TParser2::ArglistContext::argument(size_t i) {
  return getRuleContext<TParser2::ArgumentContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::ArglistContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::ArglistContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}


size_t TParser2::ArglistContext::getRuleIndex() const {
  return TParser2::RuleArglist;
}

void TParser2::ArglistContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterArglist(this);
}

void TParser2::ArglistContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitArglist(this);
}


antlrcpp::Any TParser2::ArglistContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitArglist(this);
  else
    return visitor->visitChildren(this);
}

TParser2::ArglistContext* TParser2::arglist() {
  ArglistContext *_localctx = _tracker.createInstance<ArglistContext>(_ctx, getState());
  enterRule(_localctx, 104, TParser2::RuleArglist);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(898);
    argument();
    setState(903);
    _errHandler->sync(this);
    alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 135, _ctx);
    while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
      if (alt == 1) {
        setState(899);
        match(TParser2::COMMA);
        setState(900);
        argument(); 
      }
      setState(905);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 135, _ctx);
    }
    setState(907);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::COMMA) {
      setState(906);
      match(TParser2::COMMA);
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- ArgumentContext ------------------------------------------------------------------

TParser2::ArgumentContext::ArgumentContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::TestContext *> TParser2::ArgumentContext::test() {
  return getRuleContexts<TParser2::TestContext>();
}

TParser2::TestContext* TParser2::ArgumentContext::test(size_t i) {
  return getRuleContext<TParser2::TestContext>(i);
}

TParser2::Comp_forContext* TParser2::ArgumentContext::comp_for() {
  return getRuleContext<TParser2::Comp_forContext>(0);
}

tree::TerminalNode* TParser2::ArgumentContext::ASSIGN() {
  return getToken(TParser2::ASSIGN, 0);
}

tree::TerminalNode* TParser2::ArgumentContext::STAR() {
  return getToken(TParser2::STAR, 0);
}

tree::TerminalNode* TParser2::ArgumentContext::POWER() {
  return getToken(TParser2::POWER, 0);
}


size_t TParser2::ArgumentContext::getRuleIndex() const {
  return TParser2::RuleArgument;
}

void TParser2::ArgumentContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterArgument(this);
}

void TParser2::ArgumentContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitArgument(this);
}


antlrcpp::Any TParser2::ArgumentContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitArgument(this);
  else
    return visitor->visitChildren(this);
}

TParser2::ArgumentContext* TParser2::argument() {
  ArgumentContext *_localctx = _tracker.createInstance<ArgumentContext>(_ctx, getState());
  enterRule(_localctx, 106, TParser2::RuleArgument);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(917);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::NONE:
      case TParser2::LAMBDA:
      case TParser2::NOT:
      case TParser2::AWAIT:
      case TParser2::PRINT:
      case TParser2::EXEC:
      case TParser2::TRUE:
      case TParser2::FALSE:
      case TParser2::ELLIPSIS:
      case TParser2::REVERSE_QUOTE:
      case TParser2::ADD:
      case TParser2::MINUS:
      case TParser2::NOT_OP:
      case TParser2::STRING:
      case TParser2::DECIMAL_INTEGER:
      case TParser2::OCT_INTEGER:
      case TParser2::HEX_INTEGER:
      case TParser2::BIN_INTEGER:
      case TParser2::IMAG_NUMBER:
      case TParser2::FLOAT_NUMBER:
      case TParser2::OPEN_PAREN:
      case TParser2::OPEN_BRACE:
      case TParser2::OPEN_BRACKET:
      case TParser2::NAME: {
        enterOuterAlt(_localctx, 1);
        setState(909);
        test();
        setState(913);
        _errHandler->sync(this);
        switch (_input->LA(1)) {
          case TParser2::FOR: {
            setState(910);
            comp_for();
            break;
          }

          case TParser2::ASSIGN: {
            setState(911);
            match(TParser2::ASSIGN);
            setState(912);
            test();
            break;
          }

          case TParser2::COMMA:
          case TParser2::CLOSE_PAREN: {
            break;
          }

        default:
          break;
        }
        break;
      }

      case TParser2::STAR:
      case TParser2::POWER: {
        enterOuterAlt(_localctx, 2);
        setState(915);
        _la = _input->LA(1);
        if (!(_la == TParser2::STAR

        || _la == TParser2::POWER)) {
        _errHandler->recoverInline(this);
        }
        else {
          _errHandler->reportMatch(this);
          consume();
        }
        setState(916);
        test();
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "argument", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- SubscriptlistContext ------------------------------------------------------------------

TParser2::SubscriptlistContext::SubscriptlistContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

std::vector<TParser2::SubscriptContext *> TParser2::SubscriptlistContext::subscript() {
  return getRuleContexts<TParser2::SubscriptContext>();
}

TParser2::SubscriptContext* TParser2::SubscriptlistContext::subscript(size_t i) {
  return getRuleContext<TParser2::SubscriptContext>(i);
}

std::vector<tree::TerminalNode *> TParser2::SubscriptlistContext::COMMA() {
  return getTokens(TParser2::COMMA);
}

tree::TerminalNode* TParser2::SubscriptlistContext::COMMA(size_t i) {
  return getToken(TParser2::COMMA, i);
}


size_t TParser2::SubscriptlistContext::getRuleIndex() const {
  return TParser2::RuleSubscriptlist;
}

void TParser2::SubscriptlistContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterSubscriptlist(this);
}

void TParser2::SubscriptlistContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitSubscriptlist(this);
}


antlrcpp::Any TParser2::SubscriptlistContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitSubscriptlist(this);
  else
    return visitor->visitChildren(this);
}

TParser2::SubscriptlistContext* TParser2::subscriptlist() {
  SubscriptlistContext *_localctx = _tracker.createInstance<SubscriptlistContext>(_ctx, getState());
  enterRule(_localctx, 108, TParser2::RuleSubscriptlist);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    size_t alt;
    enterOuterAlt(_localctx, 1);
    setState(919);
    subscript();
    setState(924);
    _errHandler->sync(this);
    alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 139, _ctx);
    while (alt != 2 && alt != atn::ATN::INVALID_ALT_NUMBER) {
      if (alt == 1) {
        setState(920);
        match(TParser2::COMMA);
        setState(921);
        subscript(); 
      }
      setState(926);
      _errHandler->sync(this);
      alt = getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 139, _ctx);
    }
    setState(928);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::COMMA) {
      setState(927);
      match(TParser2::COMMA);
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- SubscriptContext ------------------------------------------------------------------

TParser2::SubscriptContext::SubscriptContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::SubscriptContext::ELLIPSIS() {
  return getToken(TParser2::ELLIPSIS, 0);
}

std::vector<TParser2::TestContext *> TParser2::SubscriptContext::test() {
  return getRuleContexts<TParser2::TestContext>();
}

TParser2::TestContext* TParser2::SubscriptContext::test(size_t i) {
  return getRuleContext<TParser2::TestContext>(i);
}

tree::TerminalNode* TParser2::SubscriptContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::SliceopContext* TParser2::SubscriptContext::sliceop() {
  return getRuleContext<TParser2::SliceopContext>(0);
}


size_t TParser2::SubscriptContext::getRuleIndex() const {
  return TParser2::RuleSubscript;
}

void TParser2::SubscriptContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterSubscript(this);
}

void TParser2::SubscriptContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitSubscript(this);
}


antlrcpp::Any TParser2::SubscriptContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitSubscript(this);
  else
    return visitor->visitChildren(this);
}

TParser2::SubscriptContext* TParser2::subscript() {
  SubscriptContext *_localctx = _tracker.createInstance<SubscriptContext>(_ctx, getState());
  enterRule(_localctx, 110, TParser2::RuleSubscript);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(948);
    _errHandler->sync(this);
    switch (getInterpreter<atn::ParserATNSimulator>()->adaptivePredict(_input, 146, _ctx)) {
    case 1: {
      enterOuterAlt(_localctx, 1);
      setState(930);
      match(TParser2::ELLIPSIS);
      break;
    }

    case 2: {
      enterOuterAlt(_localctx, 2);
      setState(931);
      test();
      setState(939);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::COLON) {
        setState(932);
        match(TParser2::COLON);
        setState(934);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if ((((_la & ~ 0x3fULL) == 0) &&
          ((1ULL << _la) & ((1ULL << TParser2::NONE)
          | (1ULL << TParser2::LAMBDA)
          | (1ULL << TParser2::NOT)
          | (1ULL << TParser2::AWAIT)
          | (1ULL << TParser2::PRINT)
          | (1ULL << TParser2::EXEC)
          | (1ULL << TParser2::TRUE)
          | (1ULL << TParser2::FALSE)
          | (1ULL << TParser2::ELLIPSIS)
          | (1ULL << TParser2::REVERSE_QUOTE)
          | (1ULL << TParser2::ADD)
          | (1ULL << TParser2::MINUS)
          | (1ULL << TParser2::NOT_OP))) != 0) || ((((_la - 83) & ~ 0x3fULL) == 0) &&
          ((1ULL << (_la - 83)) & ((1ULL << (TParser2::STRING - 83))
          | (1ULL << (TParser2::DECIMAL_INTEGER - 83))
          | (1ULL << (TParser2::OCT_INTEGER - 83))
          | (1ULL << (TParser2::HEX_INTEGER - 83))
          | (1ULL << (TParser2::BIN_INTEGER - 83))
          | (1ULL << (TParser2::IMAG_NUMBER - 83))
          | (1ULL << (TParser2::FLOAT_NUMBER - 83))
          | (1ULL << (TParser2::OPEN_PAREN - 83))
          | (1ULL << (TParser2::OPEN_BRACE - 83))
          | (1ULL << (TParser2::OPEN_BRACKET - 83))
          | (1ULL << (TParser2::NAME - 83)))) != 0)) {
          setState(933);
          test();
        }
        setState(937);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if (_la == TParser2::COLON) {
          setState(936);
          sliceop();
        }
      }
      break;
    }

    case 3: {
      enterOuterAlt(_localctx, 3);
      setState(941);
      match(TParser2::COLON);
      setState(943);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if ((((_la & ~ 0x3fULL) == 0) &&
        ((1ULL << _la) & ((1ULL << TParser2::NONE)
        | (1ULL << TParser2::LAMBDA)
        | (1ULL << TParser2::NOT)
        | (1ULL << TParser2::AWAIT)
        | (1ULL << TParser2::PRINT)
        | (1ULL << TParser2::EXEC)
        | (1ULL << TParser2::TRUE)
        | (1ULL << TParser2::FALSE)
        | (1ULL << TParser2::ELLIPSIS)
        | (1ULL << TParser2::REVERSE_QUOTE)
        | (1ULL << TParser2::ADD)
        | (1ULL << TParser2::MINUS)
        | (1ULL << TParser2::NOT_OP))) != 0) || ((((_la - 83) & ~ 0x3fULL) == 0) &&
        ((1ULL << (_la - 83)) & ((1ULL << (TParser2::STRING - 83))
        | (1ULL << (TParser2::DECIMAL_INTEGER - 83))
        | (1ULL << (TParser2::OCT_INTEGER - 83))
        | (1ULL << (TParser2::HEX_INTEGER - 83))
        | (1ULL << (TParser2::BIN_INTEGER - 83))
        | (1ULL << (TParser2::IMAG_NUMBER - 83))
        | (1ULL << (TParser2::FLOAT_NUMBER - 83))
        | (1ULL << (TParser2::OPEN_PAREN - 83))
        | (1ULL << (TParser2::OPEN_BRACE - 83))
        | (1ULL << (TParser2::OPEN_BRACKET - 83))
        | (1ULL << (TParser2::NAME - 83)))) != 0)) {
        setState(942);
        test();
      }
      setState(946);
      _errHandler->sync(this);

      _la = _input->LA(1);
      if (_la == TParser2::COLON) {
        setState(945);
        sliceop();
      }
      break;
    }

    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- SliceopContext ------------------------------------------------------------------

TParser2::SliceopContext::SliceopContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::SliceopContext::COLON() {
  return getToken(TParser2::COLON, 0);
}

TParser2::TestContext* TParser2::SliceopContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}


size_t TParser2::SliceopContext::getRuleIndex() const {
  return TParser2::RuleSliceop;
}

void TParser2::SliceopContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterSliceop(this);
}

void TParser2::SliceopContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitSliceop(this);
}


antlrcpp::Any TParser2::SliceopContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitSliceop(this);
  else
    return visitor->visitChildren(this);
}

TParser2::SliceopContext* TParser2::sliceop() {
  SliceopContext *_localctx = _tracker.createInstance<SliceopContext>(_ctx, getState());
  enterRule(_localctx, 112, TParser2::RuleSliceop);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(950);
    match(TParser2::COLON);
    setState(952);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if ((((_la & ~ 0x3fULL) == 0) &&
      ((1ULL << _la) & ((1ULL << TParser2::NONE)
      | (1ULL << TParser2::LAMBDA)
      | (1ULL << TParser2::NOT)
      | (1ULL << TParser2::AWAIT)
      | (1ULL << TParser2::PRINT)
      | (1ULL << TParser2::EXEC)
      | (1ULL << TParser2::TRUE)
      | (1ULL << TParser2::FALSE)
      | (1ULL << TParser2::ELLIPSIS)
      | (1ULL << TParser2::REVERSE_QUOTE)
      | (1ULL << TParser2::ADD)
      | (1ULL << TParser2::MINUS)
      | (1ULL << TParser2::NOT_OP))) != 0) || ((((_la - 83) & ~ 0x3fULL) == 0) &&
      ((1ULL << (_la - 83)) & ((1ULL << (TParser2::STRING - 83))
      | (1ULL << (TParser2::DECIMAL_INTEGER - 83))
      | (1ULL << (TParser2::OCT_INTEGER - 83))
      | (1ULL << (TParser2::HEX_INTEGER - 83))
      | (1ULL << (TParser2::BIN_INTEGER - 83))
      | (1ULL << (TParser2::IMAG_NUMBER - 83))
      | (1ULL << (TParser2::FLOAT_NUMBER - 83))
      | (1ULL << (TParser2::OPEN_PAREN - 83))
      | (1ULL << (TParser2::OPEN_BRACE - 83))
      | (1ULL << (TParser2::OPEN_BRACKET - 83))
      | (1ULL << (TParser2::NAME - 83)))) != 0)) {
      setState(951);
      test();
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Comp_forContext ------------------------------------------------------------------

TParser2::Comp_forContext::Comp_forContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

tree::TerminalNode* TParser2::Comp_forContext::FOR() {
  return getToken(TParser2::FOR, 0);
}

TParser2::ExprlistContext* TParser2::Comp_forContext::exprlist() {
  return getRuleContext<TParser2::ExprlistContext>(0);
}

tree::TerminalNode* TParser2::Comp_forContext::IN() {
  return getToken(TParser2::IN, 0);
}

TParser2::Logical_testContext* TParser2::Comp_forContext::logical_test() {
  return getRuleContext<TParser2::Logical_testContext>(0);
}

TParser2::Comp_iterContext* TParser2::Comp_forContext::comp_iter() {
  return getRuleContext<TParser2::Comp_iterContext>(0);
}


size_t TParser2::Comp_forContext::getRuleIndex() const {
  return TParser2::RuleComp_for;
}

void TParser2::Comp_forContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterComp_for(this);
}

void TParser2::Comp_forContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitComp_for(this);
}


antlrcpp::Any TParser2::Comp_forContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitComp_for(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Comp_forContext* TParser2::comp_for() {
  Comp_forContext *_localctx = _tracker.createInstance<Comp_forContext>(_ctx, getState());
  enterRule(_localctx, 114, TParser2::RuleComp_for);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    enterOuterAlt(_localctx, 1);
    setState(954);
    match(TParser2::FOR);
    setState(955);
    exprlist();
    setState(956);
    match(TParser2::IN);
    setState(957);
    logical_test(0);
    setState(959);
    _errHandler->sync(this);

    _la = _input->LA(1);
    if (_la == TParser2::IF

    || _la == TParser2::FOR) {
      setState(958);
      comp_iter();
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

//----------------- Comp_iterContext ------------------------------------------------------------------

TParser2::Comp_iterContext::Comp_iterContext(ParserRuleContext *parent, size_t invokingState)
  : ParserRuleContext(parent, invokingState) {
}

TParser2::Comp_forContext* TParser2::Comp_iterContext::comp_for() {
  return getRuleContext<TParser2::Comp_forContext>(0);
}

tree::TerminalNode* TParser2::Comp_iterContext::IF() {
  return getToken(TParser2::IF, 0);
}

TParser2::TestContext* TParser2::Comp_iterContext::test() {
  return getRuleContext<TParser2::TestContext>(0);
}

TParser2::Comp_iterContext* TParser2::Comp_iterContext::comp_iter() {
  return getRuleContext<TParser2::Comp_iterContext>(0);
}


size_t TParser2::Comp_iterContext::getRuleIndex() const {
  return TParser2::RuleComp_iter;
}

void TParser2::Comp_iterContext::enterRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->enterComp_iter(this);
}

void TParser2::Comp_iterContext::exitRule(tree::ParseTreeListener *listener) {
  auto parserListener = dynamic_cast<TParser2Listener *>(listener);
  if (parserListener != nullptr)
    parserListener->exitComp_iter(this);
}


antlrcpp::Any TParser2::Comp_iterContext::accept(tree::ParseTreeVisitor *visitor) {
  if (auto parserVisitor = dynamic_cast<TParser2Visitor*>(visitor))
    return parserVisitor->visitComp_iter(this);
  else
    return visitor->visitChildren(this);
}

TParser2::Comp_iterContext* TParser2::comp_iter() {
  Comp_iterContext *_localctx = _tracker.createInstance<Comp_iterContext>(_ctx, getState());
  enterRule(_localctx, 116, TParser2::RuleComp_iter);
  size_t _la = 0;

  auto onExit = finally([=, this] {
    exitRule();
  });
  try {
    setState(967);
    _errHandler->sync(this);
    switch (_input->LA(1)) {
      case TParser2::FOR: {
        enterOuterAlt(_localctx, 1);
        setState(961);
        comp_for();
        break;
      }

      case TParser2::IF: {
        enterOuterAlt(_localctx, 2);
        setState(962);
        match(TParser2::IF);
        setState(963);
        test();
        setState(965);
        _errHandler->sync(this);

        _la = _input->LA(1);
        if (_la == TParser2::IF

        || _la == TParser2::FOR) {
          setState(964);
          comp_iter();
        }
        break;
      }

    default:
      { if (_bailOut) throw ParseCancellationException(); zt::logs::print_log(zt::logs::error, zt::logs::encd, 0, "comp_iter", __LINE__, [this] { return zt::ssb("NoViableAltException: %s", NoViableAltException(this).what()).c_str(); }); return nullptr; }
    }
   
  }
  catch (RecognitionException &e) {
    _errHandler->reportError(this, e);
    _localctx->exception = std::current_exception();
    _errHandler->recover(this, _localctx->exception);
  }

  return _localctx;
}

bool TParser2::sempred(RuleContext *context, size_t ruleIndex, size_t predicateIndex) {
  switch (ruleIndex) {
    case 12: return except_clauseSempred(dynamic_cast<Except_clauseContext *>(context), predicateIndex);
    case 22: return small_stmtSempred(dynamic_cast<Small_stmtContext *>(context), predicateIndex);
    case 25: return assign_partSempred(dynamic_cast<Assign_partContext *>(context), predicateIndex);
    case 37: return logical_testSempred(dynamic_cast<Logical_testContext *>(context), predicateIndex);
    case 38: return comparisonSempred(dynamic_cast<ComparisonContext *>(context), predicateIndex);
    case 39: return exprSempred(dynamic_cast<ExprContext *>(context), predicateIndex);
    case 44: return dotted_nameSempred(dynamic_cast<Dotted_nameContext *>(context), predicateIndex);

  default:
    break;
  }
  return true;
}

bool TParser2::except_clauseSempred(Except_clauseContext *_localctx, size_t predicateIndex) {
  switch (predicateIndex) {
    case 0: return this->CheckVersion(2);
    case 1: return this->CheckVersion(3);

  default:
    break;
  }
  return true;
}

bool TParser2::small_stmtSempred(Small_stmtContext *_localctx, size_t predicateIndex) {
  switch (predicateIndex) {
    case 2: return this->CheckVersion(2);
    case 3: return this->CheckVersion(2);
    case 4: return this->CheckVersion(3);

  default:
    break;
  }
  return true;
}

bool TParser2::assign_partSempred(Assign_partContext *_localctx, size_t predicateIndex) {
  switch (predicateIndex) {
    case 5: return this->CheckVersion(3);

  default:
    break;
  }
  return true;
}

bool TParser2::logical_testSempred(Logical_testContext *_localctx, size_t predicateIndex) {
  switch (predicateIndex) {
    case 6: return precpred(_ctx, 2);
    case 7: return precpred(_ctx, 1);

  default:
    break;
  }
  return true;
}

bool TParser2::comparisonSempred(ComparisonContext *_localctx, size_t predicateIndex) {
  switch (predicateIndex) {
    case 8: return precpred(_ctx, 2);

  default:
    break;
  }
  return true;
}

bool TParser2::exprSempred(ExprContext *_localctx, size_t predicateIndex) {
  switch (predicateIndex) {
    case 9: return precpred(_ctx, 8);
    case 10: return precpred(_ctx, 6);
    case 11: return precpred(_ctx, 5);
    case 12: return precpred(_ctx, 4);
    case 13: return precpred(_ctx, 3);
    case 14: return precpred(_ctx, 2);
    case 15: return precpred(_ctx, 1);

  default:
    break;
  }
  return true;
}

bool TParser2::dotted_nameSempred(Dotted_nameContext *_localctx, size_t predicateIndex) {
  switch (predicateIndex) {
    case 16: return precpred(_ctx, 2);

  default:
    break;
  }
  return true;
}

namespace {

// A new set of tables, ATN and empty DFAs for TParser2.
std::shared_ptr<TParser2StaticData> build_static_data() {
  auto data = std::make_shared<TParser2StaticData>(
      to_strings(c_rule_names), to_strings(c_literal_names), to_strings(c_symbolic_names));
  data->serializedATN = c_serialized_ATN_Segment;
  data->serializedATNSize = 9070;
  atn::ATNDeserializer deserializer;
  data->atn = deserializer.deserialize(data->serialized_atn());
  const std::size_t count = data->atn.getNumberOfDecisions();
  data->decisionToDFA.reserve(count);
  for (std::size_t i = 0; i < count; i++) {
    data->decisionToDFA.emplace_back(data->atn.getDecisionState(i), i);
  }
  return data;
}

}  // namespace

bool TParser2::initialize_parser(bool private_tables) {
  if (private_tables) {
    _staticData = build_static_data();
  } else {
    // Built once, on first use, and never freed: recognizers on any thread may hold it until exit.
    static const std::shared_ptr<TParser2StaticData>* const shared =
        new std::shared_ptr<TParser2StaticData>(build_static_data());
    _staticData = *shared;
  }
  return _staticData != nullptr;
}
