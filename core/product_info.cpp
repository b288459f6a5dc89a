#include "core/product_info.h"
