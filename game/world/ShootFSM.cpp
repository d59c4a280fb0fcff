/*
 * Ends the wait for the throw animation: leaving this state runs ActualShoot on the Shooting found
 * on the animator's object or a parent.
 */
#include "game/world/ShootFSM.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/world/Shooting.h"

void ShootFSM::OnStateExit(engine::Animator& animator) {
  if (!animator.gameObject()) return;
  if (Shooting* shooting = animator.gameObject()->GetComponentInParent<Shooting>())
    shooting->ActualShoot();
}
