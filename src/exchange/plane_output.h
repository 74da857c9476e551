#pragma once
// Page 0 written as four plane files at a path the tools are given.
#include <string>

namespace exchange {

// BASE may name a folder and an extension: out/MORVIX.ART gives out/MORVIX0.ART ...
// out/MORVIX3.ART, and a BASE without one gets ".GRA". Picture files name no folder, so the
// files are written from BASE's folder and the current folder is entered again afterwards.
// False with `error` set ("cannot write BASE: why") when they cannot be written.
bool SavePlanesAs(const std::string& base, std::string& error);

}  // namespace exchange
