#include "game/scene_loop.h"

int main() {
    return ProgramEntry(nullptr, nullptr, nullptr, 0);
}
