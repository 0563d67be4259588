#pragma once
int RunStageScene();
