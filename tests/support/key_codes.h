// The keyboard codes the game reads, as IsKeyDown and KitTestSetKey take them; for tests and benchmarks.
#pragma once

enum TestKey : int {
    kTestKeyEsc = 0x01,
    kTestKeyA = 0x1E,
    kTestKeyS = 0x1F,
    kTestKeyZ = 0x2C,
    kTestKeyX = 0x2D,
    kTestKeyC = 0x2E,
    kTestKeySpace = 0x39,
    kTestKeyUp = 0xC8,
    kTestKeyLeft = 0xCB,
    kTestKeyRight = 0xCD,
    kTestKeyDown = 0xD0,
};
