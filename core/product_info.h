#pragma once
// Product name and version shared by talvex and hb_encoder.
namespace zt {
inline constexpr const char* product_version = "0.2.6.2293";
}
