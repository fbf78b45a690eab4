#pragma once

#include <QtGlobal>

class QProcess;

// Makes the child that `process` starts next the leader of a process group of
// its own. A child that is a shell pipeline (Apertium's is) can then be ended
// as a whole: killing only the shell would leave its stages running.
void StartInOwnProcessGroup(QProcess& process);

// Kills every process of the group that `leader` leads; false when there is
// no such group (yet: the child may not have formed it). A group id is not
// reused while any member lives, so this is safe after the leader has ended.
bool KillProcessGroup(qint64 leader);
