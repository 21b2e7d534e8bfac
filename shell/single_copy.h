// The single-copy check of start-up: a copy started while another runs shows the other's
// main window and ends without showing anything.
#pragma once

struct Program;

// True when another copy runs; its main window, when found, has then been restored (when
// minimised) or brought to the top. The settings are not loaded for this.
bool ActivateOtherCopy(Program& program);
