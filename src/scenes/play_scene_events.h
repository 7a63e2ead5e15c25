#pragma once
// Who hears what in a play scene: every event of game/events/game_events.h connected to its
// handlers, once the sections have built the scene.
namespace pitfolk {

struct PlaySceneObjects;

void ConnectPlaySceneEvents(const PlaySceneObjects& objects);

}  // namespace pitfolk
