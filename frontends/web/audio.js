// The page's sound output, its main-thread side: an audio context at 8000
// samples per second where the browser offers that rate (else its own
// rate, the worklet holding each sample for its 1/8000 s) and the worklet
// node of audio-worklet.js, which asks for samples through its MessagePort.
// Each ask is answered at once with that many samples of samples(count),
// the module's sample player on this thread, copied into a chunk of its own
// that is handed over (transferred) to the audio thread.

export const SAMPLE_RATE = 8000;
// The worklet's script, a file of the page beside this one.
const WORKLET_URL = new URL('audio-worklet.js', import.meta.url);
// The most samples one answer holds (the module's sample buffer; the
// worklet asks for far fewer).
const CHUNK_MAX = 4096;

// Starts the output in context (made by newAudioContext) once the worklet's
// script has loaded: { node }, or null where the browser has no AudioWorklet
// (a page that is not a secure context) or the script could not load; why
// goes to print.
export async function startSoundOutput(context, samples, print) {
  if (!context.audioWorklet) {
    print('no AudioWorklet in this browser or on this address: the game plays without sound');
    return null;
  }
  try {
    await context.audioWorklet.addModule(WORKLET_URL);
  } catch (error) {
    print(`couldn't load the sound output (${error.message}): the game plays without sound`);
    return null;
  }
  const node = new AudioWorkletNode(context, 'ramplet-sound', {
    numberOfInputs: 0,
    numberOfOutputs: 1,
    outputChannelCount: [1],
  });
  node.port.onmessage = (event) => {
    const count = event.data;
    if (!Number.isInteger(count) || count <= 0) return;
    const chunk = samples(Math.min(count, CHUNK_MAX)).slice();
    node.port.postMessage(chunk, [chunk.buffer]);
  };
  node.connect(context.destination);
  return { node };
}

// An audio context at 8000 samples per second, or at the browser's own rate
// where it does not offer that one; null without WebAudio.
export function newAudioContext() {
  const AudioContext = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!AudioContext) return null;
  try {
    return new AudioContext({ sampleRate: SAMPLE_RATE });
  } catch (error) {
    return new AudioContext();
  }
}
