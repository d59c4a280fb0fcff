/*
 * Turns the end of an animation state into a CallExit call on the countdown component.
 */
#include "game/level/CountDownTimeFSM.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/level/GeneralTimeCD.h"

void CountDownTimeFSM::OnStateExit(engine::Animator& animator) {
  if (auto* countDown = animator.GetComponent<GeneralTimeCD>()) countDown->CallExit();
}
