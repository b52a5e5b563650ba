// Input: the button hook (keys by key character, plus a replay's buttons),
// the front-end keys' press detection, and the latch that makes a tap
// shorter than a frame count once.
#ifndef TGL_GF_INPUT_H
#define TGL_GF_INPUT_H

#include <stdint.h>

#include "tgl.h"

#ifdef __cplusplus
extern "C" {
#endif

// The state below belongs to this module: everyone reads it, and only the
// functions of this header write it.

// Bit n set while front-end key position n was down at its last check.
extern uint32_t TGL_FE_GF_keyStates;
// The buttons (bit i is button id i) that the hook has reported pressed in
// the frame being computed: what the frame used.
extern uint8_t TGL_FE_GF_frameButtons;

// The button hook (the layer's TGL_FE_buttonPressed): whether button (0..6)
// is pressed in the frame being computed, by the demo's buttons or a key
// held (four key characters per button: "wsadjkl", "UDLRyxc", then "z",
// "Y", "Z" and "X" for A, B and C). Notes it in TGL_FE_GF_frameButtons.
uint8_t TGL_FE_GF_buttonPressed(uint8_t button);
// The first key character of button (0..6): "wsadjkl"; 0 for any other id.
// A platform that reads buttons rather than keys (a pad) answers these.
uint8_t TGL_FE_GF_buttonKey(uint8_t button);
// The key characters of a button: column 0..3 of its four (0: none), as
// TGL_FE_GF_buttonPressed reads them.
#define TGL_FE_GF_KEY_COLUMNS 4
uint8_t TGL_FE_GF_buttonKeyAt(uint8_t button, uint8_t column);
// Before a frame: no button reported pressed yet.
void TGL_FE_GF_startFrameButtons(void);
// The platform reports a key character that went down (from its key or
// controller events). Until it is next read, the key counts as held, so a
// press and release between two frames is still seen once.
void TGL_FE_GF_keyWentDown(uint8_t keyChar);
// Held now (TGL_FE_GF_keyPressed) or gone down since it was last read,
// unless it is held back.
uint8_t TGL_FE_GF_keyDown(uint8_t keyChar);
// Forgets every key that went down: only later ones count.
void TGL_FE_GF_forgetTaps(void);
// 1 when any key character went down since the taps were last forgotten.
uint8_t TGL_FE_GF_anyKeyWentDown(void);
// Forgets the taps and holds back every key held now: it counts as up for
// the buttons, the front-end keys and Escape until it is released (or goes
// down again).
void TGL_FE_GF_holdBackKeys(void);
// Forgets the taps of the button keys: called after every iteration of the
// frame loop, so a tap counts in one frame only.
void TGL_FE_GF_clearButtonTaps(void);
// Whether Escape is down (held or tapped since the last check).
uint8_t TGL_FE_GF_escapePressed(void);
// 0 when the key is up (clears bit position of TGL_FE_GF_keyStates), 1 on a
// press (bit was clear, now set), 2 while held. Positions 0..7.
uint8_t TGL_FE_GF_handleKey(uint8_t key, uint8_t position);
// Back to program start: no key state, no taps, nothing held back.
void TGL_FE_GF_resetInput(void);

#ifdef __cplusplus
}
#endif

#endif
