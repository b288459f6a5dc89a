#pragma once
// Kept for existing includes; the definitions live in the core layer.
#include "core/input_data.h"
