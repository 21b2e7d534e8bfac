// Profile writes held back: while held, every write to a profile (WIN.INI, the settings file,
// an option file) reports success and changes nothing, so that a preview leaves every file as
// it found it.
#pragma once

void HoldProfileWrites(bool held);
bool ProfileWritesHeld();
