/*
 * Builds the list first, because FirstToggle can only switch listed children.
 */
#include "game/culling/StaticHideShowLOD.h"

void StaticHideShowLOD::Start() {
  intializeChildForList();
  FirstToggle();
  GeneralLODListCheck::Start();
}
