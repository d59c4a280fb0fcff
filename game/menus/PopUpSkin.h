#pragma once
// The skin pop-up: a wallet pop-up with nothing added.
#include "game/menus/PopUpStart.h"

class PopUpSkin : public PopUpStart {};
