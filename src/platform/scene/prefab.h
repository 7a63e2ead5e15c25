#pragma once
// A template to create objects from: a name and a builder that adds the
// components with their field values. Every pooled agent comes from one.
#include <functional>
#include <string>

namespace pitfolk {

class GameObject;

struct Prefab {
  std::string name;
  std::function<void(GameObject&)> build;
};

}  // namespace pitfolk
