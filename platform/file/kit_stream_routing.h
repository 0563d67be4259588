// The routing switch of the kit's file layer: which set of twelve file operations the table holds. The
// default set follows the archives setting: the archive reader's set while archives are on, the plain
// set while they are off. A caller's own set stays installed until the caller changes it.
#pragma once
#include "platform/file/kit_file.h"

// The archive reader's set: every open looks for an archive covering the path first.
extern const StreamFunctionTable kArchiveStreamSet;

// A change of the archives-off flag (SetArchivesEnabled forwards here with off = (use == 0)): the table
// is judged while the old value still holds, the new value is stored, and the default set for it is
// installed if the table had held the default set. A caller's own set stays. Nothing happens when the
// value does not change. Needs no kit start-up: the table serves from process start. 0.
int ChangeArchivesOff(int off);

// Copies the given set into the table, or installs the default set for the archives setting. 0.
int SelectDefaultStreamSet(const StreamFunctionTable* table);
// The set the table holds now; the forwarders call through it.
const StreamFunctionTable& InstalledStreamSet();
// 1 when every slot of the table holds the default set's operation, else 0.
int IsDefaultStreamSet();
