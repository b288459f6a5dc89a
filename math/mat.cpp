#include "math/mat.h"

namespace zt::math {

template class mat_t<float>;
template class mat_t<double>;

}  // namespace zt::math
