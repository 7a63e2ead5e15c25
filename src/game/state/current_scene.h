#pragma once
// Which of the two play scenes the game is in. Two questions, each read one way: the game in
// progress is the store's "sceneName" (it names the labels, the agents' falling and reach, and
// the next game's scene); the running scene is the scene manager's active one (the tutorial and
// the first-kill mark belong to "Main" itself). They differ only when a scene is opened directly.
namespace pitfolk {

class Platform;

// The store's "sceneName" is "Main" (so also while the key or the store is absent).
[[nodiscard]] bool StoredSceneIsMain(const Platform& platform);
// The active scene is "Main".
[[nodiscard]] bool ActiveSceneIsMain(const Platform& platform);

}  // namespace pitfolk
