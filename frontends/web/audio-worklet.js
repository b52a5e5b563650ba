// The page's sound output on the browser's audio thread: an AudioWorklet
// processor that plays the samples the page's main thread makes (the
// module's sample player, TGL_FE_WEB_fillSamples) and hands over in chunks
// through the node's MessagePort. No memory is shared with the page: static
// hosts do not send the headers that SharedArrayBuffer needs.
//
// The processor asks for samples (a message with a count) whenever fewer
// than QUEUE_SAMPLES are queued or asked for, in asks of at least
// ASK_SAMPLES; the page answers each ask with that many samples (an
// Int16Array). A sample the game starts is made by the next answer and
// heard after the samples queued before it: at most QUEUE_SAMPLES, 40 ms.
// Every sample is played once, in order; when none is queued (the page's
// main thread was held up) the output is silent until the next arrive.
//
// At 8000 samples per second the output is the samples themselves; at
// another rate each sample is held for its 1/8000 s (counted exactly, in
// whole output frames, with no filter), as the sound was always heard.

const SAMPLE_RATE = 8000;
const QUEUE_SAMPLES = 320;
const ASK_SAMPLES = 128;

class RampletSound extends AudioWorkletProcessor {
  constructor() {
    super();
    // The chunks received and not yet played, the read position in the
    // first, the samples they still hold and the samples asked for.
    this.chunks = [];
    this.readAt = 0;
    this.queued = 0;
    this.asked = 0;
    // The time gone towards the next sample, in 1/(8000 x sampleRate) s,
    // and the sample being held.
    this.phase = 0;
    this.held = 0;
    this.port.onmessage = (event) => {
      const chunk = event.data;
      if (!(chunk instanceof Int16Array)) return;
      this.asked = Math.max(0, this.asked - chunk.length);
      if (!chunk.length) return;
      this.chunks.push(chunk);
      this.queued += chunk.length;
    };
    this.ask();
  }

  ask() {
    const wanted = QUEUE_SAMPLES - this.queued - this.asked;
    if (wanted < ASK_SAMPLES) return;
    this.asked += wanted;
    this.port.postMessage(wanted);
  }

  // The next sample as the output's float, or silence when none is queued.
  next() {
    if (!this.chunks.length) return 0;
    const chunk = this.chunks[0];
    const sample = chunk[this.readAt++];
    this.queued--;
    if (this.readAt === chunk.length) {
      this.chunks.shift();
      this.readAt = 0;
    }
    return sample / 32768;
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    // At 8000 per second each output frame takes the next sample.
    if (out) {
      for (let i = 0; i < out.length; i++) {
        this.phase += SAMPLE_RATE;
        while (this.phase >= sampleRate) {
          this.phase -= sampleRate;
          this.held = this.next();
        }
        out[i] = this.held;
      }
    }
    this.ask();
    return true;
  }
}

registerProcessor('ramplet-sound', RampletSound);
