// The generic layer's fuzzers run on a platform of the POSIX file calls.
#ifndef FUZZ_PLATFORM_H
#define FUZZ_PLATFORM_H

// Puts the layer and the POSIX calls back to program start and hands the
// layer the fuzzers' platform.
void TGL_FUZZ_startLayer(void);

#endif
