
#include "PythonParserBase.h"


// Generated from TParser2.g4 by ANTLR 4.7.2


#include "TParser2Visitor.h"


using namespace antlr_pp;

