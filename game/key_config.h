#pragma once
int RunKeyConfig();
