// Test hooks of the profile functions: faults a test cannot provoke from outside.
#pragma once

// Makes the next rename of a profile's temporary file over the profile fail, as a crash or a
// full disk between writing and renaming would; the write then reports failure.
void FailNextProfileRename();
