#pragma once
// A fresh headless machine, the display in its mode and the pointer layer as at the start of
// a run (the display fixture resets it with the rest).
#include "display_fixture.h"
#include "input/input.h"

class InputTest : public DisplayTest {};
