// The one message of a pair that names every entry of its two directories the pair leaves
// out, and why, so that nothing is passed over in silence.
#pragma once

struct PairState;
struct ProcessFlags;

// Says it once per pair, when anything is left out; under /A on the run's output instead.
void ReportLeftOut(const PairState& pair, const ProcessFlags& flags);
