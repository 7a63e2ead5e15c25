#pragma once
// The names every scene is registered and loaded by. "Main" and "Main_Cats" are the two play
// scenes, the same game with other labels; the store's "sceneName" holds one of them.
namespace pitfolk::scene_names {

inline constexpr const char* kPreload = "Preload";
inline constexpr const char* kMain = "Main";
inline constexpr const char* kMainCats = "Main_Cats";
// The engine's own small demo, opened when no game scene is built.
inline constexpr const char* kDemo = "Demo";
inline constexpr const char* kLargeNumberDemo = "LargeNumberDemo";

}  // namespace pitfolk::scene_names
