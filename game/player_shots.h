/*
 * Fires a shot type's volley and moves the player's shots one step each call.
 */
#pragma once
void FirePlayerShot(int shotType);
void MovePlayerShots();
