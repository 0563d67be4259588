/*
 * Copies the game, stage, character table and camera position into a snapshot and back, each as
 * one whole assignment.
 */
#include "game/world_snapshot.h"

#include "game/frame.h"

void SaveWorld(WorldSnapshot* s) {
    s->game = gGame;
    s->stage = gStage;
    s->characters = CharacterTable;
    s->cameraX = CameraX;
    s->cameraY = CameraY;
}

void RestoreWorld(const WorldSnapshot& s) {
    gGame = s.game;
    gStage = s.stage;
    CharacterTable = s.characters;
    CameraX = s.cameraX;
    CameraY = s.cameraY;
}
