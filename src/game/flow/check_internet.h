#pragma once
// Gates play on internet access: checked on every finger release.
#include "platform/scene/component.h"

namespace pitfolk {

class MainSceneManager;

class CheckInternet : public Component {
 public:
  void OnFirstFrame() override;
  // Reachable: input unblocked, pop-up hidden. Not: input blocked, pop-up shown.
  void CheckInternetConnection();

 private:
  MainSceneManager* _mainSceneManager = nullptr;
};

}  // namespace pitfolk
