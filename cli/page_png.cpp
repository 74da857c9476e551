#include "page_png.h"
namespace cli { bool WriteVisualPagePng(const std::string&, std::string&) { return false; } }
