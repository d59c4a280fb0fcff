#pragma once
// A loaded scene, by value: its name and a handle. The objects of a scene are destroyed when
// another scene is activated, except those moved to the scene that survives loads.
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
  std::string name;
  int handle = 0;
  bool IsValid() const { return handle != 0; }
  std::vector<GameObject*> GetRootGameObjects() const;
  bool operator==(const Scene& o) const { return handle == o.handle; }
};

}  // namespace engine
