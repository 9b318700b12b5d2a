#pragma once

// Asks the window system to send a key held down as repeated presses alone,
// without a release before each repeat. Needs the window's GL context to be
// current (its X connection is the window's). False when it cannot; repeats
// then arrive as release/press pairs.
bool reportRepeatsAsPresses();
