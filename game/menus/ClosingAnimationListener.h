#pragma once
// Told by a menu pop-up's animation when its closing clip has played to the end.
class ClosingAnimationListener {
 public:
  virtual void OnClosingAnimationEnd() = 0;

 protected:
  ~ClosingAnimationListener() = default;
};
