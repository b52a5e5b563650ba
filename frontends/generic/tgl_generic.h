// The generic front-end layer: everything a TGL front-end does that does
// not depend on its platform. A front-end includes this header, fills a
// platform table (tgl_gf_platform.h) and goes through the life cycle with
// it (tgl_gf_lifecycle.h); the layer defines every hook of tgl.h.
//
// Each module's state belongs to that module and is written only through
// its functions: the options and run state (tgl_gf_options.h), the demo,
// the keys, the frame scheduling, the screen, the save memory, the sound,
// the GIF recording, keeping the game (tgl_gf_resume.h), the life cycle.
// The helpers (names, demo records, pictures, the sample player, text, the
// save-state format) keep no state that lasts and call no platform.
#ifndef TGL_GENERIC_H
#define TGL_GENERIC_H

#include "tgl.h"
#include "tgl_gf_audio.h"
#include "tgl_gf_demo.h"
#include "tgl_gf_frames.h"
#include "tgl_gf_gif.h"
#include "tgl_gf_input.h"
#include "tgl_gf_lifecycle.h"
#include "tgl_gf_names.h"
#include "tgl_gf_notice.h"
#include "tgl_gf_options.h"
#include "tgl_gf_platform.h"
#include "tgl_gf_resume.h"
#include "tgl_gf_save.h"
#include "tgl_gf_screen.h"
#include "tgl_gf_sound.h"
#include "tgl_gf_text.h"

#endif
